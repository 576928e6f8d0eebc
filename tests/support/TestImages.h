// Pictures for tests: a JPEG of one colour, as a camera or the image store would hand it over.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace fx::test {

QByteArray jpegOf(const QColor& colour, QSize size = {80, 48});

} // namespace fx::test
