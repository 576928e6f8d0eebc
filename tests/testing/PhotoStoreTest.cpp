// The grabbed frame's files, and the photo in the image database under the test's serial number.
#include "CameraFixture.h"

#include "testing/PhotoFiles.h"
#include "testing/PhotoStore.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/PhotoCapture.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

namespace fx::test {
namespace {

class PhotoStoreTest : public CameraFixture {
protected:
    QStringList pictureFiles() const {
        return QDir(station.folder().photoDir()).entryList({"*.jpg", "*.bmp"}, QDir::Files);
    }
    QByteArray readFile(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    QString writeJpg(const QString& job, const QByteArray& bytes) {
        QDir().mkpath(station.folder().photoDir());
        const QString path = PhotoPathsFor(station.folder().photoDir(), job).jpg;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    int imageRows() { return station.image().first("SELECT count(*) FROM image1").value(0).toInt(); }
};

TEST_F(PhotoStoreTest, GrabbedFrameIsStoredByteIdenticalAndThePictureFilesGo) {
    ctx.profile.StateCode = QStringLiteral("KL");
    auto* entry = own(new FrmEntry(ctx));
    entry->load();
    ASSERT_TRUE(ctx.cameraReady);
    clock.advance(500);

    ASSERT_EQ(entry->camera().TempImageSave(QStringLiteral(" 18 ")), 1);
    const PhotoPaths paths = PhotoPathsFor(station.folder().photoDir(), QStringLiteral("18"));
    QImageReader bmp(paths.bmp), jpg(paths.jpg);
    EXPECT_EQ(bmp.format(), "bmp");
    EXPECT_EQ(jpg.format(), "jpeg");
    EXPECT_EQ(jpg.size(), entry->camera().session()->imageSize());

    const QByteArray bytes = readFile(paths.jpg);
    ASSERT_TRUE(StorePhoto(station.image(), QStringLiteral("main"), paths.jpg, QStringLiteral("KL20240042")));
    EXPECT_EQ(LoadPhoto(station.image(), QStringLiteral("main"), QStringLiteral("KL20240042")), bytes);
    const db::Row row = station.image().first("SELECT Path, Jobno FROM image1");
    EXPECT_EQ(row.text("Path"), QFileInfo(paths.jpg).absoluteFilePath());
    EXPECT_EQ(row.text("Jobno"), QStringLiteral("KL20240042"));

    ClearPhotoFolder(station.folder().photoDir());
    EXPECT_TRUE(pictureFiles().isEmpty()) << pictureFiles().join(' ').toStdString();
}

// The storing step keeps the photo in the record's transaction, with the image database attached.
TEST_F(PhotoStoreTest, BinaryPhotosThroughTheAttachedImageDatabaseComeBackIdentical) {
    station.main().attach(station.folder().imageDb(), QStringLiteral("img"),
                          station.settings().databasePassword);
    const int sizes[] = {32768, 16384, 16385, 1, 70001};
    QHash<QString, QByteArray> written;
    {
        db::Transaction t(station.main());
        for (int size : sizes) {
            QByteArray bytes(size, Qt::Uninitialized);
            QRandomGenerator gen(static_cast<quint32>(size));
            for (char& c : bytes)
                c = static_cast<char>(gen.bounded(256));
            bytes[0] = '\0'; // binary through and through, zero bytes included
            const QString serial = QStringLiteral("S%1").arg(size);
            written.insert(serial, bytes);
            EXPECT_TRUE(StorePhoto(station.main(), QStringLiteral("img"), writeJpg(serial, bytes), serial));
        }
        t.commit();
    }
    station.main().detach(QStringLiteral("img"));
    for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
        const auto back = LoadPhoto(station.image(), QStringLiteral("main"), it.key());
        ASSERT_TRUE(back.has_value()) << it.key().toStdString();
        EXPECT_EQ(back->size(), it.value().size());
        EXPECT_TRUE(*back == it.value()) << it.key().toStdString();
    }
}

TEST_F(PhotoStoreTest, MissingOrEmptyPhotoStoresNothing) {
    const QString empty = writeJpg(QStringLiteral("7"), QByteArray());
    EXPECT_FALSE(StorePhoto(station.image(), QStringLiteral("main"), empty, QStringLiteral("S7")));
    EXPECT_FALSE(StorePhoto(station.image(), QStringLiteral("main"),
                            PhotoPathsFor(station.folder().photoDir(), QStringLiteral("8")).jpg,
                            QStringLiteral("S8")));
    EXPECT_EQ(imageRows(), 0);
    EXPECT_FALSE(LoadPhoto(station.image(), QStringLiteral("main"), QStringLiteral("S7")).has_value());
}

TEST_F(PhotoStoreTest, NoFrameMeansProblemSavingFrameAndNoFiles) {
    auto* entry = own(new FrmEntry(ctx));
    entry->setPhotoSizeTwips(4300, 2500);
    entry->load();
    entry->Disconnect_camera();
    EXPECT_FALSE(entry->findChild<QWidget*>(QStringLiteral("Frame2"))->isVisibleTo(entry));
    EXPECT_EQ(ctx.entryMode, 0);

    prompter.expectMessage(QStringLiteral("Problem saving frame"));
    EXPECT_EQ(entry->camera().TempImageSave(QStringLiteral("18")), 0);
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Information);
    EXPECT_TRUE(pictureFiles().isEmpty());
}

} // namespace
} // namespace fx::test
