// The camera's picture formats and resolutions, offered once after connecting from the camera selection.
#pragma once

#include "platform/camera/CaptureSource.h"

#include <QDialog>

#include <optional>

class QListWidget;

namespace fx {

class VideoFormatDialog final : public QDialog {
    Q_OBJECT
public:
    VideoFormatDialog(const QList<camera::VideoFormat>& formats, int current, QWidget* parent = nullptr);
    int chosen() const; // -1 when nothing is chosen

    // Shows the dialog modally; the chosen format, or nullopt when cancelled or there is nothing to choose.
    static std::optional<int> choose(QWidget* parent, const QList<camera::VideoFormat>& formats, int current);

private:
    QListWidget* m_list;
};

} // namespace fx
