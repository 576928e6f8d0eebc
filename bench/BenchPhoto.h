// The photo the certificate benchmarks print: a 640 × 480 gradient, stored as the entry screen stores it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace fx::bench {

inline QByteArray photoJpeg() {
    QImage img(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 65);
    return jpeg;
}

} // namespace fx::bench
