/*
 * Paints test pictures in memory and encodes them as JPEG bytes.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QImage>

namespace fx::test {

QByteArray jpegOf(const QColor& colour, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return bytes;
}

QByteArray jpegOfHash(quint64 hash) {
    QImage img(640, 480, QImage::Format_RGB32);
    for (int row = 0; row < 8; ++row) {
        int grey[9];
        // Eight steps of 12 from 128 stay within 32 to 224, so no cell clips whichever bits are
        // set.
        grey[0] = 128;
        for (int col = 0; col < 8; ++col)
            grey[col + 1] = grey[col] + ((hash >> (row * 8 + col)) & 1 ? -12 : 12);
        for (int y = row * 60; y < row * 60 + 60; ++y)
            for (int x = 0; x < 640; ++x) {
                // 640 is no multiple of 9, so cells are 71 or 72 pixels wide: x = 71 is in cell 0,
                // x = 72 in cell 1.
                const int g = grey[x * 9 / 640];
                img.setPixel(x, y, qRgb(g, g, g));
            }
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return bytes;
}

} // namespace fx::test
