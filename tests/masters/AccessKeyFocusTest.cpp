// A screen opened by its access key gives the focus back to the button pressed when it closes, from the
// special options and from the master menu.
#include "MastersStation.h"

#include "shell/screens/FrmMenu.h"

namespace fx::test {
namespace {

class AccessKeys : public MastersStation {
protected:
    // Alt+letter on whatever has the focus; the button clicks a moment later, on Qt's own timer.
    void altKey(Qt::Key k, const char* expectTop) {
        QTest::keyClick(focused(), k, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return topName() == QLatin1String(expectTop); })) << expectTop;
    }
};

TEST_F(AccessKeys, TheButtonPressedGetsTheFocusBack) {
    auto* menu = new FrmMenu(ctx);
    frame.push(menu, opener);
    QCoreApplication::processEvents();
    ASSERT_EQ(focusedName(), QStringLiteral("CmdMaster"));

    struct Step {
        Qt::Key open;
        const char* screen;
        Qt::Key close; // the access key that leaves it
        const char* back;
        const char* from; // the screen that opened it
    };
    const Step steps[] = {
        {Qt::Key_D, "FrmSetting", Qt::Key_X, "CmdDefault", "FrmMenu"},
        {Qt::Key_P, "FrmPasssetting", Qt::Key_C, "CmdPassword", "FrmMenu"},
        {Qt::Key_M, "FrmMasterOption", Qt::Key_O, "", ""}, // stays open for the next two
        {Qt::Key_O, "Frmtestername", Qt::Key_C, "CmdTesterName", "FrmMasterOption"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.screen);
        altKey(s.open, s.screen);
        if (!*s.back) continue;
        altKey(s.close, s.from);
        settle();
        EXPECT_EQ(focusedName(), QLatin1String(s.back));
    }
    // "&Customer History" shares its letter with "&Camera Setting": pressed without its focus, it still
    // gets the focus back.
    auto* add = child<QPushButton>("CmdAdd");
    add->setFocus();
    child<QPushButton>("CmdCustomer")->animateClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topName() == QLatin1String("Client"); }));
    altKey(Qt::Key_C, "FrmMasterOption");
    settle();
    EXPECT_EQ(focusedName(), QStringLiteral("CmdCustomer"));
}

} // namespace
} // namespace fx::test
