// The current test's picture files in the photo folder: the grabbed bitmap and its JPEG.
#pragma once

#include <QImage>
#include <QString>

namespace fx {

constexpr int kPhotoJpegQuality = 65;

struct PhotoPaths {
    QString bmp; // photo/<job>.bmp
    QString jpg; // photo/<job>.jpg
};
PhotoPaths PhotoPathsFor(const QString& photoDir, const QString& jobNo);

// Writes the frame to photo/<job>.bmp, then converts that bitmap to photo/<job>.jpg at quality 65.
// False when either file could not be written, and then neither file is there (a full disk leaves no partial
// picture): a test must not go on with a photo that is not there.
bool SaveFrameFiles(const QImage& frame, const QString& photoDir, const QString& jobNo);

// Deletes every .jpg and .bmp file in the photo folder; files that cannot be deleted are left.
void ClearPhotoFolder(const QString& photoDir);

} // namespace fx
