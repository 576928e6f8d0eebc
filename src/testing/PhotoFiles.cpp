#include "testing/PhotoFiles.h"

#include "platform/files/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace fx {

PhotoPaths PhotoPathsFor(const QString& photoDir, const QString& jobNo) {
    const QDir dir(photoDir);
    return {dir.filePath(jobNo + QStringLiteral(".bmp")), dir.filePath(jobNo + QStringLiteral(".jpg"))};
}

namespace {

// Writes the picture under a temporary name and renames it only once every byte is on disk: a full disk
// leaves no cut-off file behind that could pass for the photo.
bool writeWhole(const QImage& image, const QString& path, const char* format, int quality = -1) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, format);
    if (quality >= 0) writer.setQuality(quality);
    // commit() does not see a failure of the last buffered write (it happens while closing): flush first.
    if (!writer.write(image) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool SaveFrameFiles(const QImage& frame, const QString& photoDir, const QString& jobNo) {
    if (frame.isNull() || jobNo.isEmpty()) return false;
    if (!files::MakeOwnerOnlyPath(photoDir)) return false;
    const PhotoPaths p = PhotoPathsFor(photoDir, jobNo);
    // An older picture must not pass for this frame's.
    QFile::remove(p.jpg);
    QFile::remove(p.bmp);

    if (!writeWhole(frame, p.bmp, "bmp")) return false;
    QImageReader reader(p.bmp, "bmp");
    const QImage fromFile = reader.read();
    if (fromFile.isNull() || !writeWhole(fromFile, p.jpg, "jpeg", kPhotoJpegQuality)) {
        QFile::remove(p.bmp);
        return false;
    }
    // The number plate is the owner's data: the picture files are owner-only.
    return files::MakeOwnerOnly(p.bmp) && files::MakeOwnerOnly(p.jpg);
}

void ClearPhotoFolder(const QString& photoDir) {
    QDir dir(photoDir);
    const QStringList files = dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString& f : files)
        dir.remove(f);
}

} // namespace fx
