// A generated camera for demos and tests: a moving number-plate box, the date and time and a frame counter.
#pragma once

#include "platform/camera/CaptureSource.h"

#include <QDateTime>

namespace fx::camera {

class TestPatternSystem final : public CaptureSystem {
public:
    static QString defaultName() { return QStringLiteral("Fumetrix test pattern"); }
    // One driver per name.
    explicit TestPatternSystem(Clock& clock, QStringList names = {defaultName()});
    QStringList driverNames() override { return m_names; }
    std::unique_ptr<CaptureSession> connectDriver(int index, QWidget* window) override;

    // The picture the pattern shows at frame `frame`, time `now`, in `size`.
    static QImage renderFrame(QSize size, qint64 frame, const QDateTime& now, const QString& name);

private:
    Clock& m_clock;
    QStringList m_names;
};

} // namespace fx::camera
