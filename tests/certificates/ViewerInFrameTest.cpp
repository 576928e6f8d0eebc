// The viewer as a screen of the main frame: opened by name, the certificate window on top of it, and back.
#include "ViewerStation.h"

#include "certificates/screens/OpenCertificateViewer.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

TEST(ViewerInFrameTest, OpensByNameShowsTheCertificateOnTopAndGivesTheOpenerBack) {
    ViewerStation s;
    MDIForm1 frame(s.clock);
    s.ctx.frame = &frame;
    cert::RegisterCertificateScreens(s.ctx, frame);
    frame.show();
    auto* opener = new QWidget;
    frame.push(opener);

    s.insertReading({{u"Serialno"_s, u"F1"_s}, {u"Result"_s, u"PASS"_s}});
    ASSERT_TRUE(frame.openScreen(QString::fromLatin1(screens::kViewer),
                                 ViewerRequest::justCompleted(QStringLiteral("F1")), opener));
    auto* viewer = qobject_cast<cert::FrmReportshow*>(frame.topScreen());
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(opener->isEnabled());
    auto* list = viewer->findChild<QListView*>(QStringLiteral("List1"));
    ASSERT_EQ(list->model()->rowCount(), 1);

    // P: the certificate's window is a screen on top, closed with the frame's Exit item.
    QTest::keyClick(list, Qt::Key_P);
    QWidget* report = frame.topScreen();
    ASSERT_NE(report, viewer);
    EXPECT_EQ(report->metaObject()->className(), std::string("fx::report::ReportViewer"));
    ASSERT_TRUE(frame.reportExitAction()->isVisible());
    frame.reportExitAction()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.topScreen(), viewer);
    EXPECT_FALSE(frame.reportExitAction()->isVisible());

    // The same from the keyboard alone, with keys going where the focus is and no active window (a station
    // without a window manager): P prints, ESC closes the window.
    QTemporaryDir printed;
    s.ctx.settings.printFolder = printed.path();
    QTest::keyClick(list, Qt::Key_P);
    ASSERT_NE(frame.topScreen(), viewer);
    QWidget* focus = frame.topScreen()->focusWidget();
    ASSERT_NE(focus, nullptr);
    s.prompter.allowMessages(true); // "no printer" or the printer's own report
    QTest::keyClick(focus, Qt::Key_P);
    EXPECT_EQ(QDir(printed.path()).entryList(QDir::Files).size(), 1);
    QTest::keyClick(focus, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.topScreen(), viewer);
    EXPECT_FALSE(frame.reportExitAction()->isVisible());
    s.prompter.allowMessages(false);

    // Esc: Timer1 closes the viewer and the opener works again.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(frame.topScreen(), viewer);
    s.clock.advance(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.topScreen(), opener);
    EXPECT_TRUE(opener->isEnabled());
}

} // namespace
} // namespace fx::test
