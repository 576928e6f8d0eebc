#include "shell/MDIForm1.h"

#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace fx {
namespace {

struct FrameTest : ::testing::Test {
    VirtualClock clock;
    MDIForm1 frame{clock};

    void SetUp() override {
        frame.resize(800, 600);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    QWidget* screenWithButtons(const char* name) {
        auto* s = new QWidget;
        s->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < 2; ++i) {
            auto* b = new QPushButton(QStringLiteral("b%1").arg(i), s);
            b->setObjectName(QStringLiteral("Cmd%1").arg(i));
            b->move(0, 40 * i);
        }
        return s;
    }
};

TEST_F(FrameTest, StartsTheFirstScreenOneSecondAfterShowing) {
    int started = 0;
    frame.setStartStep([&] { ++started; });
    frame.start();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("SMOKE METER"));
    clock.advance(999);
    EXPECT_EQ(started, 0);
    clock.advance(1);
    EXPECT_EQ(started, 1);
    clock.advance(5000);
    EXPECT_EQ(started, 1);
}

TEST_F(FrameTest, OpenerIsDisabledOrHiddenAndGetsItsFocusBack) {
    QWidget* menu = screenWithButtons("Menu");
    frame.push(menu);
    auto* second = menu->findChild<QPushButton*>(QStringLiteral("Cmd1"));
    second->setFocus();

    QWidget* sub = screenWithButtons("Sub");
    frame.push(sub, menu);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(frame.topScreen(), sub);
    EXPECT_EQ(sub->geometry(), frame.centralWidget()->rect());
    frame.closeScreen(sub);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(frame.topScreen(), menu);

    QWidget* gate = screenWithButtons("Gate");
    frame.push(gate, menu, MDIForm1::OpenerMode::Hide);
    EXPECT_TRUE(menu->isHidden());
    // The gate gives way to the next screen, which returns to the gate's opener.
    QWidget* next = screenWithButtons("Next");
    frame.replace(gate, next);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(frame.openerOf(next), menu);
    frame.closeScreen(next);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(frame.screens(), QList<QWidget*>{menu});
}

TEST_F(FrameTest, NamedScreensOpenOnlyWhenRegistered) {
    QWidget* opener = nullptr;
    EXPECT_FALSE(frame.openScreen(QStringLiteral("FrmReport"), &frame));
    frame.registerScreen(QStringLiteral("FrmReport"), [&](QWidget* o) { opener = o; });
    EXPECT_TRUE(frame.hasScreen(QStringLiteral("FrmReport")));
    EXPECT_TRUE(frame.openScreen(QStringLiteral("FrmReport"), &frame));
    EXPECT_EQ(opener, &frame);
}

// A screen told what to show gets exactly the request it was opened with, its default when opened by name
// alone, and nothing when handed a request of another kind (nor does a screen that takes none).
TEST_F(FrameTest, NamedScreensGetTheRequestTheyTake) {
    struct Months {
        int count = 1;
    };
    std::vector<int> seen;
    frame.registerScreen<Months>(QStringLiteral("FrmDaily"),
                                 [&](const Months& m, QWidget*) { seen.push_back(m.count); });
    int plain = 0;
    frame.registerScreen(QStringLiteral("FrmReport"), [&](QWidget*) { ++plain; });
    EXPECT_TRUE(frame.openScreen(QStringLiteral("FrmDaily"), Months{12}, &frame));
    EXPECT_TRUE(frame.openScreen(QStringLiteral("FrmDaily"), &frame));
    EXPECT_FALSE(frame.openScreen(QStringLiteral("FrmDaily"), 12, &frame));
    EXPECT_EQ(seen, (std::vector<int>{12, 1}));
    EXPECT_FALSE(frame.openScreen(QStringLiteral("FrmReport"), Months{3}, &frame));
    EXPECT_EQ(plain, 0);
}

TEST_F(FrameTest, ExitItemClosesTheRegisteredReportWindow) {
    QAction* exit = frame.reportExitAction();
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(exit->isVisible());
    QWidget* owner = screenWithButtons("Menu");
    frame.push(owner);
    QPointer<QWidget> report = screenWithButtons("Report");
    frame.push(report, owner);
    frame.registerReportWindow(report);
    EXPECT_TRUE(exit->isVisible());
    exit->trigger();
    EXPECT_FALSE(exit->isVisible());
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_EQ(frame.topScreen(), owner);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());
    exit->trigger(); // nothing registered any more: nothing happens
    EXPECT_EQ(frame.topScreen(), owner);
}

// The report window is one of the frame's children and goes after the frame's own members: its going must not
// reach the half-destroyed frame (the program's end with a report window open).
TEST(FrameEnd, FrameDestroyedWithAReportWindowOpen) {
    VirtualClock clock;
    auto* frame = new MDIForm1(clock);
    auto* owner = new QWidget;
    frame->push(owner);
    auto* report = new QWidget;
    frame->push(report, owner);
    frame->registerReportWindow(report);
    QPointer<QWidget> gone = report;
    delete frame;
    EXPECT_TRUE(gone.isNull());
}

// Every test's screens are new; a picture kept for one of them is never drawn again, and Qt would keep its
// name for good (memory grew with every test).
TEST_F(FrameTest, KeepsNoPicturesOfClosedScreens) {
    QPixmap picture(16, 16);
    picture.fill(Qt::yellow);
    QPixmapCache::insert(QStringLiteral("fx-frame-test"), picture);
    QPixmap found;
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("fx-frame-test"), &found));
}

TEST_F(FrameTest, EndingTheProgramIsSignalledOnce) {
    QSignalSpy ended(&frame, &MDIForm1::programEnded);
    frame.close();
    frame.endProgram();
    EXPECT_EQ(ended.count(), 1);
}

} // namespace
} // namespace fx
