// The error screen of a failed database open: names the files and folders the program needs; any key ends it.
#pragma once

#include "shell/Screen.h"

namespace fx {

class FrmIniError : public Screen {
    Q_OBJECT
public:
    explicit FrmIniError(AppContext& ctx, QWidget* parent = nullptr);

protected:
    bool previewKey(QKeyEvent* e) override;
};

} // namespace fx
