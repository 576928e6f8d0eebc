// A full disk on demand: no file of this process grows past a few bytes while a FullDisk lives (the write
// that reaches the limit fails, as on a disk that has filled up), and a camera whose frames are tiny, so that
// its bitmap fits under the limit and its JPEG does not.
#pragma once

#include "platform/camera/CaptureSource.h"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

namespace fx::test {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_old{};
};

// An 8 × 8 frame of noise: its bitmap is 246 bytes, its JPEG several hundred (the JPEG's tables alone are
// larger than the bitmap).
inline QImage TinyNoiseFrame() {
    QImage img(8, 8, QImage::Format_RGB32);
    QRandomGenerator gen(3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, gen.generate() | 0xFF000000u);
    return img;
}
constexpr rlim_t kBetweenTinyBmpAndJpeg = 400;

// The drivers of `inner`, whose grabbed frames are TinyNoiseFrame().
class TinyFrameCameras final : public camera::CaptureSystem {
public:
    explicit TinyFrameCameras(std::unique_ptr<camera::CaptureSystem> inner) : m_inner(std::move(inner)) {}
    QStringList driverNames() override { return m_inner->driverNames(); }
    std::unique_ptr<camera::CaptureSession> connectDriver(int index, QWidget* window) override {
        auto s = m_inner->connectDriver(index, window);
        if (!s) return nullptr;
        return std::make_unique<Session>(std::move(s));
    }

private:
    class Session final : public camera::CaptureSession {
    public:
        explicit Session(std::unique_ptr<camera::CaptureSession> inner) : m_inner(std::move(inner)) {}
        QWidget* preview() const override { return m_inner->preview(); }
        void setPreviewRate(int ms) override { m_inner->setPreviewRate(ms); }
        void setPreview(bool on) override { m_inner->setPreview(on); }
        QSize imageSize() const override { return m_inner->imageSize(); }
        void grabFrame(FrameDone done) override { done(TinyNoiseFrame()); }
        QList<camera::VideoFormat> formats() const override { return m_inner->formats(); }
        int currentFormat() const override { return m_inner->currentFormat(); }
        bool setFormat(int index) override { return m_inner->setFormat(index); }

    private:
        std::unique_ptr<camera::CaptureSession> m_inner;
    };
    std::unique_ptr<camera::CaptureSystem> m_inner;
};

} // namespace fx::test
