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

} // namespace fx::test
