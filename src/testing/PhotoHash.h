// A perceptual hash of the number-plate photo: a photo taken again (or the same file used again) gives the
// same or a nearly the same hash, whatever its JPEG compression or a slight change of light.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace fx {

// The 64-bit difference hash: the picture in grey, averaged down to 9 × 8 cells; bit 8·row + column is set
// where a cell is brighter than the cell to its right. None for an empty picture.
std::optional<quint64> differenceHash(const QImage& picture);
// The same of a JPEG file; none when the file is missing or does not decode.
std::optional<quint64> photoFileHash(const QString& path);

// Bits in which two hashes differ.
int hammingDistance(quint64 a, quint64 b);

} // namespace fx
