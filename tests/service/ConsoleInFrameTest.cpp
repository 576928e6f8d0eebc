// The console on the main frame: its tools open as screens on top of it and give it back when they close.
#include "ServiceStation.h"

#include "service/screens/FrmService.h"
#include "service/screens/RegisterServiceScreens.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace fx::test {
namespace {

TEST(ServiceConsoleOnTheFrame, AToolOpensOnTopAndGivesTheConsoleBackWithItsButtonFocused) {
    ServiceStation s;
    MDIForm1 frame(s.clock);
    s.ctx.frame = &frame;
    frame.resize(1024, 768);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    service::RegisterServiceScreens(s.ctx, frame);
    auto* main = new QWidget;
    frame.push(main);
    ASSERT_TRUE(frame.openScreen(QString::fromLatin1(screens::kServiceConsole), main));
    auto* console = frame.find<service::FrmService>();
    ASSERT_NE(console, nullptr);
    s.clock.advance(200);

    auto* cleanup = console->findChild<QPushButton*>(QStringLiteral("CmdCleanup"));
    auto* master = console->findChild<QPushButton*>(QStringLiteral("CmdAdd"));
    EXPECT_TRUE(cleanup->isEnabled());
    EXPECT_FALSE(master->isEnabled()); // its screen is not in this build
    cleanup->setFocus();
    cleanup->click();
    QWidget* tool = frame.topScreen();
    ASSERT_EQ(tool->objectName(), QStringLiteral("FrmCleanup"));
    EXPECT_FALSE(console->isEnabled());

    tool->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    s.clock.advance(10);
    EXPECT_EQ(frame.topScreen(), console);
    EXPECT_TRUE(console->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), cleanup);
}

} // namespace
} // namespace fx::test
