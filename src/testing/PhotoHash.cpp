#include "testing/PhotoHash.h"

#include <QImageReader>

#include <bit>
#include <vector>

namespace fx {

std::optional<quint64> differenceHash(const QImage& picture) {
    if (picture.isNull() || picture.width() < 9 || picture.height() < 8) return std::nullopt;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    constexpr int kCols = 9, kRows = 8;
    const int w = grey.width(), h = grey.height();
    // Each cell's mean over the pixels it covers (a box filter: the scaling of the picture library may
    // sample only some of them).
    std::vector<quint64> sum(kCols * kRows, 0), count(kCols * kRows, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* line = grey.constScanLine(y);
        const int row = y * kRows / h;
        for (int x = 0; x < w; ++x) {
            const int cell = row * kCols + x * kCols / w;
            sum[cell] += line[x];
            ++count[cell];
        }
    }
    quint64 hash = 0;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols - 1; ++col) {
            const int a = row * kCols + col, b = a + 1;
            // left mean > right mean, compared without division
            if (sum[a] * count[b] > sum[b] * count[a]) hash |= quint64(1) << (row * 8 + col);
        }
    return hash;
}

std::optional<quint64> photoFileHash(const QString& path) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return differenceHash(picture);
}

int hammingDistance(quint64 a, quint64 b) {
    return std::popcount(a ^ b);
}

} // namespace fx
