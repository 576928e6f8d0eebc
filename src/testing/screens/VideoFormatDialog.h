// The camera's picture formats and resolutions, offered once after connecting from the camera selection.
#pragma once

#include "platform/camera/CaptureSource.h"

#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;

namespace fx {

class VideoFormatDialog final : public QDialog {
    Q_OBJECT
public:
    VideoFormatDialog(const QList<camera::VideoFormat>& formats, int current, QWidget* parent = nullptr);
    int chosen() const; // -1 when nothing is chosen

    // Shows the dialog over its parent's window without waiting for it; done gets the chosen format, or
    // nullopt when cancelled (at once when there is nothing to choose). The dialog deletes itself.
    static void choose(QWidget* parent, const QList<camera::VideoFormat>& formats, int current,
                       std::function<void(std::optional<int>)> done);

private:
    QListWidget* m_list;
};

} // namespace fx
