#include "platform/camera/TestPatternCamera.h"

#include "platform/clock/Clock.h"

#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace fx::camera {

namespace {

constexpr int kDefaultRateMs = 66;

class TestPatternSession;

// Paints the session's current frame over its whole area, like a capture window scaling its preview.
class TestPatternView final : public QWidget {
public:
    TestPatternView(TestPatternSession* s, QWidget* parent) : QWidget(parent), m_session(s) {
        setObjectName(QStringLiteral("TestPatternPreview"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void paintEvent(QPaintEvent*) override;

private:
    TestPatternSession* m_session;
};

class TestPatternSession final : public CaptureSession {
public:
    TestPatternSession(Clock& clock, QString name, QWidget* window)
        : m_clock(clock), m_name(std::move(name)), m_timer(clock.createTimer()) {
        m_formats = {
            {QSize(640, 480), QStringLiteral("RGB32"), 15, 15},
            {QSize(320, 240), QStringLiteral("RGB32"), 15, 15},
            {QSize(800, 600), QStringLiteral("RGB32"), 15, 15},
        };
        m_view = new TestPatternView(this, window);
        QLayout* layout = window->layout();
        if (!layout) {
            layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_view);
        m_view->show();
        // The picture moves whether or not it is shown, as a camera's does.
        m_timer->setCallback([this] {
            ++m_frame;
            if (m_previewOn && m_view) m_view->update();
        });
        m_timer->start(kDefaultRateMs);
    }
    ~TestPatternSession() override {
        m_timer->stop();
        delete m_view.data();
    }

    QWidget* preview() const override { return m_view; }
    void setPreviewRate(int ms) override { m_timer->start(ms > 0 ? ms : kDefaultRateMs); }
    void setPreview(bool on) override {
        m_previewOn = on;
        if (m_view) m_view->update();
    }
    QSize imageSize() const override { return m_formats[m_format].resolution; }
    void grabFrame(FrameDone done) override { done(currentFrame()); }
    QList<VideoFormat> formats() const override { return m_formats; }
    int currentFormat() const override { return m_format; }
    bool setFormat(int index) override {
        if (index < 0 || index >= m_formats.size()) return false;
        m_format = index;
        if (m_view) m_view->update();
        return true;
    }

    QImage currentFrame() const {
        return TestPatternSystem::renderFrame(imageSize(), m_frame, m_clock.now(), m_name);
    }
    bool previewOn() const { return m_previewOn; }

private:
    Clock& m_clock;
    QString m_name;
    std::unique_ptr<ClockTimer> m_timer;
    QPointer<TestPatternView> m_view;
    QList<VideoFormat> m_formats;
    int m_format = 0;
    qint64 m_frame = 0;
    bool m_previewOn = false;
};

void TestPatternView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_session->previewOn()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_session->currentFrame());
}

} // namespace

TestPatternSystem::TestPatternSystem(Clock& clock, QStringList names)
    : m_clock(clock), m_names(std::move(names)) {}

std::unique_ptr<CaptureSession> TestPatternSystem::connectDriver(int index, QWidget* window) {
    if (index < 0 || index >= m_names.size() || !window) return nullptr;
    return std::make_unique<TestPatternSession>(m_clock, m_names[index], window);
}

QImage TestPatternSystem::renderFrame(QSize size, qint64 frame, const QDateTime& now, const QString& name) {
    QImage img(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 90, 110));
    sky.setColorAt(1, QColor(30, 35, 40));
    p.fillRect(img.rect(), sky);

    // The plate drifts from side to side so a frozen preview is easy to see.
    const int plateW = w * 2 / 5, plateH = h / 8;
    const int travel = std::max(1, w - plateW - 20);
    const int step = static_cast<int>((frame * 4) % (2 * travel));
    const int x = 10 + (step < travel ? step : 2 * travel - step);
    const QRect plate(x, h / 2 - plateH / 2, plateW, plateH);
    p.setPen(QPen(Qt::black, std::max(2, h / 120)));
    p.setBrush(Qt::white);
    p.drawRoundedRect(plate, plateH / 8.0, plateH / 8.0);
    QFont plateFont(QStringLiteral("DejaVu Sans Mono"));
    plateFont.setBold(true);
    plateFont.setPixelSize(std::max(8, plateH * 3 / 5));
    p.setFont(plateFont);
    p.drawText(plate, Qt::AlignCenter, QStringLiteral("FX 01 TP 1234"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(std::max(8, h / 20));
    p.setFont(small);
    p.setPen(Qt::yellow);
    const int m = std::max(4, h / 60);
    p.drawText(QRect(m, m, w - 2 * m, h / 10), Qt::AlignLeft | Qt::AlignTop,
               now.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss")));
    p.drawText(QRect(m, h - h / 10 - m, w - 2 * m, h / 10), Qt::AlignLeft | Qt::AlignBottom, name);
    p.drawText(QRect(m, h - h / 10 - m, w - 2 * m, h / 10), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("frame %1").arg(frame));
    return img;
}

} // namespace fx::camera
