// Pictures for tests: a JPEG of one colour, as a camera or the image store would hand it over.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace fx::test {

QByteArray jpegOf(const QColor& colour, QSize size = {80, 48});
// A 640 × 480 JPEG whose difference hash is `hash`: 9 × 8 cells of grey, each brighter than the cell to its
// right where the hash's bit is set.
QByteArray jpegOfHash(quint64 hash);

} // namespace fx::test
