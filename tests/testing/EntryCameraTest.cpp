// The entry screen's camera: connecting, the preview size, the self-unload, the photo folder at load.
#include "CameraFixture.h"
#include "CameraGrab.h"

#include "platform/camera/CaptureSource.h"
#include "testing/CaptureWindow.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/PhotoCapture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace fx::test {
namespace {

// Loads entry screens under a virtual clock and checks how connecting the camera turns out. Mode,
// state, camera index and photo size are set before load(); the outcome is then read from
// ctx.cameraReady, the child named CaptureWindow, the prompter and the unloaded signal. A screen
// that gives up unloads itself only after kUnloadDelayMs, so the test has to advance the clock to
// see it. The last test stands apart and reads the driver offset from a settings file.
class EntryCameraTest : public CameraFixture {
protected:
    // Loads an entry screen and records whether it unloaded itself.
    FrmEntry* loadEntry(bool* unloaded = nullptr) {
        auto* entry = own(new FrmEntry(ctx));
        entry->setPhotoSizeTwips(4300, 2500);
        if (unloaded) QObject::connect(entry, &FrmEntry::unloaded, [unloaded] { *unloaded = true; });
        entry->load();
        return entry;
    }
};

TEST_F(EntryCameraTest, NoDriversAtAllUnloadsTheScreenAndALaterStartWithTheTestPatternConnects) {
    ctx.cameras = camera::createStationCaptureSystem(clock, /*testPattern=*/false);
    if (!ctx.cameras->driverNames().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    // Set to true beforehand, so that finding it false later proves that the failed load cleared
    // it.
    ctx.cameraReady = true;
    prompter.expectMessage(QStringLiteral("No capture hardware detected"));
    bool unloaded = false;
    QPointer<FrmEntry> entry = loadEntry(&unloaded);
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_FALSE(ctx.cameraReady);
    EXPECT_EQ(entry->findChild<QWidget*>(QStringLiteral("CaptureWindow")), nullptr);
    // One millisecond short of the delay the screen must still be there; the next one unloads it.
    clock.advance(FrmEntry::kUnloadDelayMs - 1);
    EXPECT_FALSE(unloaded);
    clock.advance(1);
    EXPECT_TRUE(unloaded);
    // The QPointer turns null only when the screen object itself is destroyed, which is more than
    // the unloaded signal says.
    flushDeletes();
    EXPECT_TRUE(entry.isNull());

    ctx.cameras = camera::createStationCaptureSystem(clock, /*testPattern=*/true);
    EXPECT_EQ(ctx.cameras->driverNames(), QStringList{camera::TestPatternSystem::defaultName()});
    FrmEntry* again = loadEntry();
    EXPECT_TRUE(ctx.cameraReady);
    ASSERT_NE(again->camera().session(), nullptr);
    EXPECT_TRUE(test::grabNow(*again->camera().session()).has_value());
}

TEST_F(EntryCameraTest, KeralaPreviewsAt265By190AndOtherStatesAtThePhotoSize) {
    // For the other states the expected sizes agree with width / 16 and height / 15, cut to whole
    // pixels: 4300 / 16 = 268.75 gives 268 and 2500 / 15 = 166.67 gives 166; 3685 and 1418 give
    // 230 and 94. The two KL rows have different photo sizes and the same result, so there the
    // photo size has no say.
    struct Case {
        const char* state;
        int widthTwips, heightTwips;
        QSize expected;
    } cases[] = {
        {"KL", 4300, 2500, QSize(265, 190)},
        {"KL", 3690, 2270, QSize(265, 190)},
        {"KA", 4300, 2500, QSize(268, 166)},
        {"DL", 3685, 1418, QSize(230, 94)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ctx.profile.StateCode = QString::fromLatin1(c.state);
        auto* entry = own(new FrmEntry(ctx));
        entry->setPhotoSizeTwips(c.widthTwips, c.heightTwips);
        entry->load();
        ASSERT_TRUE(ctx.cameraReady);
        QWidget* window = entry->findChild<QWidget*>(QStringLiteral("CaptureWindow"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), c.expected);
        EXPECT_EQ(window->pos(), PhotoCapture::kWindowOrigin);
        // Resizing the screen places the preview again; its size stays.
        entry->resize(1400, 900);
        entry->show();
        EXPECT_EQ(window->size(), c.expected);
        // Each case unloads its screen before the next one loads another with the same ctx.
        entry->unload();
    }
}

TEST_F(EntryCameraTest, ConnectFailures) {
    struct Case {
        const char* what;
        EntryMode entryMode;
        int cameraIndex;
        int photoWidthTwips;
        QString message; // empty: none
        bool unloads;
    } cases[] = {
        {"driver does not connect, test", EntryMode::NormalTest, 5, 4300, {}, true},
        {"driver does not connect, preview", EntryMode::CameraPreview, 5, 4300,
         QStringLiteral("Ensure that the camera is connected"), true},
        {"no capture window", EntryMode::NormalTest, 0, 0, QStringLiteral("could not create capture window"),
         false},
    };
    // The first two cases fail at the driver and differ only in the mode, which decides whether a
    // message appears. In the third the driver index is 0 but the photo width is 0, so no capture
    // window can be made; that screen stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.entryMode = c.entryMode;
        ctx.profile.CameraIndex = c.cameraIndex;
        ctx.videoFormatFlag = c.entryMode == EntryMode::CameraPreview;
        // Both flags start out set where the case allows it, so that the checks after load show
        // them being cleared.
        ctx.cameraReady = true;
        if (!c.message.isEmpty()) prompter.expectMessage(c.message);
        bool unloaded = false;
        auto* entry = own(new FrmEntry(ctx));
        entry->setPhotoSizeTwips(c.photoWidthTwips, 2500);
        QObject::connect(entry, &FrmEntry::unloaded, [&unloaded] { unloaded = true; });
        entry->load();
        EXPECT_TRUE(prompter.allConsumed());
        EXPECT_FALSE(ctx.cameraReady);
        EXPECT_FALSE(ctx.videoFormatFlag);
        // The screen is never shown here, so isVisible() would be false in all cases;
        // isVisibleTo(entry) tells whether the button would appear along with the screen. It is
        // hidden exactly when the screen is about to unload.
        EXPECT_EQ(entry->findChild<QPushButton*>(QStringLiteral("CmdSave"))->isVisibleTo(entry), !c.unloads);
        clock.advance(FrmEntry::kUnloadDelayMs);
        EXPECT_EQ(unloaded, c.unloads);
        // This matters for the preview case, which has to leave the mode as a normal test needs
        // it.
        if (unloaded) {
            EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);
        }
        flushDeletes();
    }
}

TEST_F(EntryCameraTest, LoadingForATestEmptiesThePhotoFolder) {
    const QDir photo(station.folder().photoDir());
    QDir().mkpath(photo.path());
    // OLD.JPG shows that the extension is matched whatever its case, and keep.txt that files other
    // than pictures are left alone.
    for (const char* name : {"17.jpg", "17.bmp", "OLD.JPG", "keep.txt"}) {
        QFile f(photo.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    loadEntry();
    ASSERT_TRUE(ctx.cameraReady);
    EXPECT_EQ(photo.entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(EntryCameraTest, PreviewModeHidesTheEntryFramesAndKeepsTheFocusOnExit) {
    ctx.entryMode = EntryMode::CameraPreview;
    FrmEntry* entry = loadEntry();
    // A child is never visible while its screen is hidden, so without show() the checks for hidden
    // frames would pass whatever the mode did.
    entry->show();
    entry->activateWindow();
    ASSERT_TRUE(ctx.cameraReady);
    EXPECT_FALSE(entry->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisible());
    EXPECT_FALSE(entry->findChild<QWidget*>(QStringLiteral("FrameAddress"))->isVisible());
    auto* exitButton = entry->findChild<QPushButton*>(QStringLiteral("CmdPreviewExit"));
    EXPECT_FALSE(exitButton->isVisible());
    // The exit button appears and takes the focus only after this delay, not at load.
    clock.advance(FrmEntry::kExitFocusMs);
    EXPECT_TRUE(exitButton->isVisible());
    EXPECT_TRUE(exitButton->hasFocus());
    const QWidget* window = entry->findChild<QWidget*>(QStringLiteral("CaptureWindow"));
    // bottom() is the last row inside the preview, so a greater y puts the button entirely below
    // it.
    EXPECT_GT(exitButton->y(), window->geometry().bottom());
}

TEST(DriverOffset, ReadFromThePerUserSettings) {
    QTemporaryDir dir;
    struct Case {
        QVariant stored; // invalid: key missing
        int expected;
    } cases[] = {
        {QVariant(), 0}, {QStringLiteral("2"), 2}, {QStringLiteral(" 1 "), 1}, {QStringLiteral("x"), 0}};
    for (const Case& c : cases) {
        QSettings s(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
        // The cases share one file, and QSettings writes it when it goes out of scope. Without
        // clear() a missing key placed after another case would find that case's value.
        s.clear();
        if (c.stored.isValid()) s.setValue(QStringLiteral("driver/index"), c.stored);
        EXPECT_EQ(ReadDriverOffset(s), c.expected) << c.stored.toString().toStdString();
    }
}

} // namespace
} // namespace fx::test
