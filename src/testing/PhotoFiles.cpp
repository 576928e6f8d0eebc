#include "testing/PhotoFiles.h"

#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace fx {

PhotoPaths PhotoPathsFor(const QString& photoDir, const QString& jobNo) {
    const QDir dir(photoDir);
    return {dir.filePath(jobNo + QStringLiteral(".bmp")), dir.filePath(jobNo + QStringLiteral(".jpg"))};
}

bool SaveFrameFiles(const QImage& frame, const QString& photoDir, const QString& jobNo) {
    if (frame.isNull() || jobNo.isEmpty()) return false;
    if (!files::MakeOwnerOnlyPath(photoDir)) return false;
    const PhotoPaths p = PhotoPathsFor(photoDir, jobNo);
    QFile::remove(p.jpg); // an older JPEG must not pass for this frame's

    QImageWriter bmp(p.bmp, "bmp");
    if (!bmp.write(frame)) return false;

    QImageReader reader(p.bmp, "bmp");
    const QImage fromFile = reader.read();
    if (fromFile.isNull()) return false;
    QImageWriter jpg(p.jpg, "jpeg");
    jpg.setQuality(kPhotoJpegQuality);
    // The number plate is the owner's data: the picture files are owner-only.
    return jpg.write(fromFile) && files::MakeOwnerOnly(p.bmp) && files::MakeOwnerOnly(p.jpg);
}

void ClearPhotoFolder(const QString& photoDir) {
    QDir dir(photoDir);
    const QStringList files = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString& f : files)
        dir.remove(f);
}

} // namespace fx
