// The initialising screen: its one-shot timer runs the start-up (databases, upgrade) and opens the main
// screen.
#pragma once

#include "shell/Screen.h"

#include <memory>

class QLabel;

namespace fx {

class ClockTimer;

class FrmBlack : public Screen {
    Q_OBJECT
public:
    explicit FrmBlack(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmBlack() override;

private:
    void runStartup();

    QLabel* m_caption;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace fx
