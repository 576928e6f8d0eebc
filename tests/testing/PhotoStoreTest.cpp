// The grabbed frame's files, and the photo in the image database under the test's serial number.
#include "CameraFixture.h"
#include "FileModes.h"
#include "FullDisk.h"
#include "TaskRun.h"

#include "testing/PhotoFiles.h"
#include "testing/PhotoStore.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/PhotoCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// The quality a JPEG was written with, read from its luminance quantisation table: the writer scales the
// standard table by the quality (libjpeg's rule); -1 when no quality 1..100 gives the table found.
int jpegQuality(const QByteArray& jpg) {
    // The standard table in row order, eight values to a line, as the comparison at the end needs
    // it.
    static const int kStandard[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                      14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                      18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                      49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Gives the place in row order for the k-th value of the file: the third value, k = 2, belongs
    // at 8, the start of the second row.
    static const int kNaturalOrder[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                          12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                          35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                          58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // Reading past the end gives 0, so a file cut short ends in a wrong table or none instead of a
    // read outside the array.
    const auto byte = [&](qsizetype i) { return i < jpg.size() ? int(uchar(jpg[i])) : 0; };
    int table[64] = {};
    bool found = false;
    // Starts behind the two bytes of the start marker and goes from segment to segment. It stops
    // at 0xDA, the start of scan, since the compressed data behind it is not divided into segments
    // with a length.
    for (qsizetype i = 2; i + 4 <= jpg.size() && byte(i) == 0xFF && byte(i + 1) != 0xDA;) {
        // The length is stored high byte first and counts its own two bytes but not the marker. A
        // segment with one table of 8-bit values has length 2 + 1 + 64 = 67, so the next marker is
        // at i + 69.
        const qsizetype end = i + 2 + (byte(i + 2) << 8 | byte(i + 3));
        if (byte(i + 1) == 0xDB) { // quantisation tables: precision and id, then 64 values in zigzag order
            // One segment may hold several tables, each with its own leading byte, so the loop
            // runs to the end of the segment.
            for (qsizetype p = i + 4; p < end;) {
                const int wide = byte(p) >> 4, id = byte(p) & 0x0F;
                ++p;
                // Tables with another id are stepped through as well, without being kept, so that
                // p arrives at the next table. Values take two bytes each when the high half of
                // the leading byte is not 0.
                for (int k = 0; k < 64; ++k, p += wide ? 2 : 1)
                    if (id == 0) table[kNaturalOrder[k]] = wide ? (byte(p) << 8 | byte(p + 1)) : byte(p);
                found = found || id == 0;
            }
        }
        i = end;
    }
    if (!found) return -1;
    for (int q = 1; q <= 100; ++q) {
        // Whole-number arithmetic throughout: quality 65 gives scale 70, and the first entry
        // becomes (16 * 70 + 50) / 100 = 11. At quality 100 the scale is 0 and the clamp lifts all
        // entries to 1; at quality 1 it is 5000, and 16 would become 800 but is held at 255.
        const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
        bool same = true;
        for (int k = 0; k < 64 && same; ++k)
            same = std::clamp((kStandard[k] * scale + 50) / 100, 1, 255) == table[k];
        if (same) return q;
    }
    return -1;
}

// Adds helpers that look at both places a photo can be, the station's photo folder and the image1
// table, so a test can check that one is filled and the other emptied.
class PhotoStoreTest : public CameraFixture {
protected:
    // QDir's name filters ignore case by default, so a leftover .JPG would be counted too.
    QStringList pictureFiles() const {
        return QDir(station.folder().photoDir()).entryList({u"*.jpg"_s, u"*.bmp"_s}, QDir::Files);
    }
    // EXPECT is used because gtest's ASSERT works only in functions returning void; after a failed
    // open the test goes on with an empty array.
    QByteArray readFile(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // Writes the bytes as they are, whether or not they form a JPEG, under the name the program
    // uses for that job. The file is closed when f goes out of scope, so the content is complete
    // before the caller passes the path on.
    QString writeJpg(const QString& job, const QByteArray& bytes) {
        QDir().mkpath(station.folder().photoDir());
        const QString path = PhotoPathsFor(station.folder().photoDir(), job).jpg;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    int imageRows() { return station.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(); }
};

TEST_F(PhotoStoreTest, GrabbedFrameIsStoredByteIdenticalAndThePictureFilesGo) {
    ctx.profile.StateCode = QStringLiteral("KL");
    auto* entry = own(new FrmEntry(ctx));
    entry->load();
    ASSERT_TRUE(ctx.cameraReady);
    clock.advance(500);

    // The job number comes with spaces around it, yet the files must be named after plain 18, as
    // the paths below expect.
    ASSERT_EQ(test::finish(clock, entry->camera().TempImageSave(QStringLiteral(" 18 "))), true);
    const PhotoPaths paths = PhotoPathsFor(station.folder().photoDir(), QStringLiteral("18"));
    QImageReader bmp(paths.bmp), jpg(paths.jpg);
    EXPECT_EQ(bmp.format(), "bmp");
    EXPECT_EQ(jpg.format(), "jpeg");
    EXPECT_EQ(jpg.size(), entry->camera().session()->imageSize());

    const QByteArray bytes = readFile(paths.jpg);
    EXPECT_EQ(jpegQuality(bytes), 65);
    // The folder is checked along with the files, since access to it matters as much as access to
    // the pictures.
    for (const QString& file : {paths.bmp, paths.jpg, station.folder().photoDir()})
        EXPECT_FALSE(OthersCanAccess(file)) << file.toStdString();
    ASSERT_TRUE(StorePhoto(station.image(), QStringLiteral("main"), paths.jpg, QStringLiteral("KL20240042")));
    EXPECT_EQ(LoadPhoto(station.image(), QStringLiteral("main"), QStringLiteral("KL20240042")), bytes);
    // Jobno holds the serial number given to StorePhoto, not the job number 18 that names the
    // files.
    const db::Row row = station.image().first(u"SELECT Path, Jobno FROM image1"_s);
    EXPECT_EQ(row.text(u"Path"_s), QFileInfo(paths.jpg).absoluteFilePath());
    EXPECT_EQ(row.text(u"Jobno"_s), QStringLiteral("KL20240042"));

    ClearPhotoFolder(station.folder().photoDir());
    EXPECT_TRUE(pictureFiles().isEmpty()) << pictureFiles().join(u' ').toStdString();
}

// The storing step keeps the photo in the record's transaction, with the image database attached.
TEST_F(PhotoStoreTest, BinaryPhotosThroughTheAttachedImageDatabaseComeBackIdentical) {
    // Attaching lets one transaction on the main database cover the photos too; there the image
    // database goes by the name img.
    station.main().attach(station.folder().imageDb(), QStringLiteral("img"),
                          station.settings().databasePassword);
    // 32768 is twice 16384, 16385 is one byte more than it, and 70001 is four times 16384 with
    // 4465 left over, so a copy made in blocks of that size would meet full, partial and
    // single-byte blocks.
    const int sizes[] = {32768, 16384, 16385, 1, 70001};
    QHash<QString, QByteArray> written;
    {
        db::Transaction t(station.main());
        for (int size : sizes) {
            QByteArray bytes(size, Qt::Uninitialized);
            // Seeded with the size, so that each run writes the same bytes and a failure can be
            // repeated.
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
        // Read through station.image(), where the same database is called main instead of img, so
        // the bytes must have reached the image database itself.
        const auto back = LoadPhoto(station.image(), QStringLiteral("main"), it.key());
        ASSERT_TRUE(back.has_value()) << it.key().toStdString();
        EXPECT_EQ(back->size(), it.value().size());
        // Compared inside EXPECT_TRUE, so that a mismatch prints the serial number and not up to
        // 70001 bytes.
        EXPECT_TRUE(*back == it.value()) << it.key().toStdString();
    }
}

TEST_F(PhotoStoreTest, MissingOrEmptyPhotoStoresNothing) {
    const QString empty = writeJpg(QStringLiteral("7"), QByteArray());
    // The file exists but has no bytes; the next call names a file that was never written. Both
    // must be refused without leaving a row behind.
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
    // Takes the session away from a screen that had loaded, so the save below finds no frame to
    // grab.
    entry->Disconnect_camera();
    EXPECT_FALSE(entry->findChild<QWidget*>(QStringLiteral("Frame2"))->isVisibleTo(entry));
    EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);

    prompter.expectMessage(QStringLiteral("Problem saving frame"));
    EXPECT_EQ(test::finish(clock, entry->camera().TempImageSave(QStringLiteral("18"))), false);
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Information);
    EXPECT_TRUE(pictureFiles().isEmpty());
}

TEST(PhotoFiles, AFullDiskLeavesNoPartOfEitherPicture) {
    QImage big(64, 64, QImage::Format_RGB32); // bitmap about 12 KB
    big.fill(QColor(10, 200, 30));
    // The first frame's bitmap, 64 * 64 * 3 bytes and a header, is far over 4000. The second
    // frame's bitmap of 246 bytes fits under 400 and only its JPEG fails, so there a bitmap that
    // is whole must not stay behind either.
    struct Case {
        const char* what;
        QImage frame;
        rlim_t limit;
    } const cases[] = {
        {"the bitmap is cut", big, 4000},
        {"the JPEG is cut", TinyNoiseFrame(), kBetweenTinyBmpAndJpeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        {
            // The limit holds for all files of the process, so it lives in a scope of its own and
            // is lifted before the folder is listed.
            FullDisk full(c.limit);
            EXPECT_FALSE(SaveFrameFiles(c.frame, dir.path(), QStringLiteral("12")));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
    // With room on the disk the tiny frame's JPEG is the larger file, as the second case needs.
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(TinyNoiseFrame(), dir.path(), QStringLiteral("12")));
    const PhotoPaths p = PhotoPathsFor(dir.path(), QStringLiteral("12"));
    EXPECT_LT(QFileInfo(p.bmp).size(), qint64(kBetweenTinyBmpAndJpeg));
    EXPECT_GT(QFileInfo(p.jpg).size(), qint64(kBetweenTinyBmpAndJpeg));
}

} // namespace
} // namespace fx::test
