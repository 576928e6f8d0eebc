// The camera selection, worked from the keyboard inside the main frame.
#include "CameraFixture.h"

#include "shell/MDIForm1.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmSelectCam.h"
#include "testing/screens/PhotoCapture.h"
#include "testing/screens/VideoFormatDialog.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

class FrmSelectCamTest : public CameraFixture {
protected:
    FrmSelectCamTest() {
        ctx.frame = &frame;
        ctx.serviceMode = ServiceMode::ServiceConsole;
        frame.resize(1024, 768);
        frame.setVisible(true);
        frame.activateWindow();
        // Widgets report hasFocus() only in the active window, so the focus checks of the tests
        // would fail without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        console = own(new QWidget);
        console->setObjectName(QStringLiteral("FrmService"));
        cameraButton = new QPushButton(QStringLiteral("&Camera Setting"), console);
        cameraButton->setObjectName(QStringLiteral("CmdCamera"));
        frame.push(console);
        cameraButton->setFocus();
    }
    // The destructor's body runs before the member frame is destroyed, so ctx is not left pointing
    // to a frame that no longer exists.
    ~FrmSelectCamTest() override { ctx.frame = nullptr; }

    // What the console does on "&Camera Setting".
    FrmSelectCam* openSelection() {
        // Disabled by hand, as the console would do it, so that the tests can see the selection
        // enable it again when it closes.
        cameraButton->setEnabled(false);
        auto* sel = own(new FrmSelectCam(ctx, console));
        sel->setPhotoSizeTwips(4300, 2500);
        frame.push(sel, console);
        sel->load();
        return sel;
    }
    // Read by position: 12 is the zero-based column of SELECT *, so the result depends on the
    // column order of the customer table.
    QVariant storedCameraIndex() { return station.main().first(u"SELECT * FROM customer"_s).value(12); }

    MDIForm1 frame{clock};
    QWidget* console = nullptr;
    QPushButton* cameraButton = nullptr;
};

TEST_F(FrmSelectCamTest, ChoosingTheSecondDriverStoresIndexOneAndOpensThePreview) {
    useTestPatterns({QStringLiteral("Pattern A"), QStringLiteral("Pattern B")});
    FrmSelectCam* sel = openSelection();
    auto* list = sel->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Pattern B"));
    EXPECT_TRUE(list->hasFocus());

    // Nothing chosen yet: "&Ok" sends the focus back to the list.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(list->hasFocus());
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    auto* ok = sel->findChild<QPushButton*>(QStringLiteral("CmdOk"));
    ASSERT_TRUE(ok->hasFocus());

    // The format dialog comes up once while the preview connects, over the preview: take 320 × 240.
    QTest::keyClick(ok, Qt::Key_Return);
    // The key click has already returned although the dialog is open, so the dialog must not run
    // an event loop of its own; if it did, the test would hang in the line above.
    auto* dialog = qobject_cast<VideoFormatDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* formats = dialog->findChild<QListWidget*>(QStringLiteral("LstFormats"));
    formats->setCurrentRow(1);
    QPointer<VideoFormatDialog> gone(dialog);
    dialog->accept();
    // deleteLater() only posts an event, and no event loop runs here to deliver it, so it is sent
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()); // the dialog deletes itself

    EXPECT_EQ(storedCameraIndex().toInt(), 1);
    EXPECT_EQ(ctx.profile.CameraIndex, 1);
    EXPECT_EQ(ctx.entryMode, EntryMode::CameraPreview);
    EXPECT_TRUE(ctx.cameraReady);
    EXPECT_FALSE(ctx.videoFormatFlag);
    FrmEntry* preview = sel->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(frame.topScreen(), preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisible());
    // The size of row 1 in the dialog has reached the session of the preview.
    EXPECT_EQ(preview->camera().session()->imageSize(), QSize(320, 240));

    // The exit button gets the focus only after this delay; an earlier ENTER would not reach it.
    clock.advance(FrmEntry::kExitFocusMs);
    auto* exitButton = preview->findChild<QPushButton*>(QStringLiteral("CmdPreviewExit"));
    ASSERT_TRUE(exitButton->hasFocus());
    // Taken before the key, because that one ENTER closes both the preview and the selection
    // beneath it.
    QPointer<FrmSelectCam> selGone = sel;
    QPointer<FrmEntry> previewGone = preview;
    QTest::keyClick(exitButton, Qt::Key_Return);
    flushDeletes();
    EXPECT_TRUE(selGone.isNull());
    EXPECT_TRUE(previewGone.isNull());
    EXPECT_EQ(ctx.entryMode, EntryMode::NormalTest);
    EXPECT_TRUE(console->isEnabled());
    EXPECT_TRUE(cameraButton->isEnabled());
    EXPECT_TRUE(cameraButton->hasFocus());
}

TEST_F(FrmSelectCamTest, NoDriversAndCancelReturnToTheConsole) {
    useTestPatterns({});
    prompter.expectMessage(QStringLiteral("No capture hardware detected"));
    QPointer<FrmSelectCam> sel = openSelection();
    // With no driver the selection stays open with an empty list and waits for the operator to
    // cancel.
    EXPECT_EQ(sel->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 0);
    EXPECT_FALSE(console->isEnabled());

    // A mnemonic presses its button a moment later, on Qt's own timer.
    QTest::keyClick(sel, Qt::Key_C, Qt::AltModifier);
    // The virtual clock has no hold on that timer, so real events are run, with flushDeletes() at
    // each try, until the screen is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        flushDeletes();
        return sel.isNull();
    }));
    // Cancelling has stored no other index.
    EXPECT_EQ(storedCameraIndex().toInt(), 0);
    EXPECT_TRUE(console->isEnabled());
    EXPECT_TRUE(cameraButton->isEnabled());
    EXPECT_TRUE(cameraButton->hasFocus());
}

} // namespace
} // namespace fx::test
