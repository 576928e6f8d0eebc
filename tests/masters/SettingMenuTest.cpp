// The special options lead to the master menu, the settings menu and the password change; the settings
// menu opens the setting screens this station program has.
#include "MastersStation.h"

#include "shell/ScreenNames.h"
#include "shell/screens/FrmMenu.h"

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

// Works the menus as the operator does. Each test opens a menu with a button named as its opener,
// moves the focus to a menu button and presses ENTER, checks by name which screen is on top,
// leaves it, and checks that the focus is on that same button again.
class SettingMenu : public MastersStation {
protected:
    // An empty screen under a name, for the setting screens other parts of the program bring.
    void fake(const char* name) {
        // The lambda keeps the bare pointer and not a copy of the text, so the string passed in
        // must live as long as the screen can still be opened.
        frame.registerScreen(QLatin1String(name), [this, name](QWidget* from) {
            auto* s = new QWidget;
            s->setObjectName(QLatin1String(name));
            frame.push(s, from);
        });
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
};

TEST_F(SettingMenu, SpecialOptionsOpenTheMastersScreensAndGetTheirButtonBack) {
    loadProfile();
    frame.push(new FrmMenu(ctx), opener);
    for (const char* b : {"CmdMaster", "CmdDefault", "CmdPassword"})
        EXPECT_TRUE(child<QPushButton>(b)->isEnabled()) << b;
    const struct {
        const char* button;
        const char* screen;
        const char* leave;
    } cases[] = {
        {"CmdMaster", names::kMasterMenu, "CmdExit"},
        {"CmdDefault", names::kSettingMenu, "CmdExit"},
        {"CmdPassword", names::kPasswordSetting, "CmdCnl"},
    };
    // The focus is set by hand before ENTER, so the button that opened the screen is known and the
    // last check can ask for exactly that one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        child<QPushButton>(c.button)->setFocus();
        enter();
        // A fatal check, because the leave button clicked next belongs to the expected screen
        // only: the password screen is left by CmdCnl, the two menus by CmdExit.
        ASSERT_EQ(topName(), QLatin1String(c.screen));
        click(c.leave);
        settle();
        EXPECT_EQ(topName(), QStringLiteral("FrmMenu"));
        EXPECT_EQ(focusedName(), QLatin1String(c.button));
    }
}

TEST_F(SettingMenu, ButtonsFollowTheScreensThereAreAndDelhiHasNoRejectionPositions) {
    struct Case {
        const char* state;
        bool rejEnabled;
    };
    // Registered before the menu opens. The rejection screen exists in both rounds, so the state
    // code alone explains why CmdRejPrinter is enabled for KL and disabled for DL.
    fake(names::kPassPrintSetting);
    fake(names::kRejPrintSetting);
    for (const Case& c : {Case{"KL", true}, Case{"DL", false}}) {
        SCOPED_TRACE(c.state);
        // The state code is written first and the profile loaded after it, so that the menu opened
        // next works with the new state.
        station.setCustomer(u"StateCode"_s, QLatin1String(c.state));
        loadProfile();
        open(names::kSettingMenu, "CmdDefault");
        EXPECT_FALSE(child<QPushButton>("CmdCertificate")->isEnabled()); // no format choice yet
        EXPECT_TRUE(child<QPushButton>("CmdSerialno")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("CmdPrinter")->isEnabled());
        EXPECT_EQ(child<QPushButton>("CmdRejPrinter")->isEnabled(), c.rejEnabled);
        EXPECT_TRUE(child<QPushButton>("CmdFee")->isEnabled());
        EXPECT_EQ(focusedName(), QStringLiteral("CmdSerialno"));
        click("CmdExit");
        EXPECT_EQ(focusedName(), QStringLiteral("CmdDefault"));
        settle();
    }
}

TEST_F(SettingMenu, SettingScreensGiveTheFocusBackToTheirButton) {
    loadProfile();
    open(names::kSettingMenu, "CmdDefault");
    // Kept as a pointer, so that the checks below prove the very same menu widget comes back, not
    // a second one of the same name.
    QWidget* menu = frame.topScreen();
    const struct {
        const char* button;
        const char* screen;
        const char* leave;
    } cases[] = {
        {"CmdSerialno", names::kSerialNo, "CmdCnl"},
        {"CmdFee", names::kVehicleType, "CmdExit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        child<QPushButton>(c.button)->setFocus();
        enter();
        ASSERT_EQ(topName(), QLatin1String(c.screen));
        // The menu stays open under the setting screen but must take no input until that screen is
        // left.
        EXPECT_FALSE(menu->isEnabled());
        click(c.leave);
        settle();
        EXPECT_EQ(frame.topScreen(), menu);
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_EQ(focusedName(), QLatin1String(c.button));
    }
}

TEST_F(SettingMenu, MasterMenuOpensTheProfileEditorOperatorAndCamera) {
    loadProfile();
    fake(names::kCameraChoice);
    open(names::kMasterMenu, "CmdMaster");
    for (const auto& [button, screen] :
         {std::pair{"CmdCustomer", names::kClient}, std::pair{"CmdTesterName", names::kTesterName},
          std::pair{"CmdCamera", names::kCameraChoice}}) {
        SCOPED_TRACE(button);
        child<QPushButton>(button)->setFocus();
        enter();
        ASSERT_EQ(topName(), QLatin1String(screen));
        QWidget* shown = frame.topScreen();
        // Closed through the frame, because the faked camera screen is a bare widget without any
        // button to leave by.
        frame.closeScreen(shown);
        settle();
        EXPECT_EQ(topName(), QStringLiteral("FrmMasterOption"));
        EXPECT_EQ(focusedName(), QLatin1String(button));
    }
}

} // namespace
} // namespace fx::test
