/*
 * Drives the password gate and the special options menu through key presses and clicks on a whole
 * station, then checks which screen is on top. Two ways lead from the main screen to the gate: F1
 * for the options menu and Ctrl+Alt+W for the service console, each with its own secret. Screens
 * that a case needs behind the menu or the gate are put in with fake() before start(), and the
 * menu's buttons depend on which of them exist. The stations run on a clock that the tests advance
 * themselves, so the menu's wait passes only when a test says so.
 */
#include "ShellStation.h"

#include "shell/PasswordStore.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmWelcome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

using test::ShellStation;

const QString kInvalid = QStringLiteral("Invalid Password");

// Opens the gate from the main screen, types the text and presses ENTER.
void tryGate(ShellStation& s, ServiceMode serviceMode, const QString& typed) {
    // A gate still open after a wrong password is used again as it stands, and serviceMode then
    // has no effect. This lets a test call the helper several times in a row.
    if (s.topName() != QStringLiteral("FrmPassword")) {
        if (serviceMode == ServiceMode::SpecialOptions)
            QTest::keyClick(s.top(), Qt::Key_F1);
        else
            QTest::keyClick(s.top(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on, so callers check the
    // top screen themselves.
    ASSERT_EQ(s.topName(), QStringLiteral("FrmPassword"));
    // Typed where the keyboard is: the gate opens with the focus in its text box.
    QWidget* box = QApplication::focusWidget();
    ASSERT_EQ(box, s.control<QLineEdit>(QStringLiteral("Text1")));
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

TEST(PasswordGate, EachModeTakesOnlyItsOwnSecret) {
    struct Case {
        ServiceMode mode;
        const char* typed;
        const char* opens; // nullptr: "Invalid Password" and the gate stays
    };
    // Case doesn't matter but the rest does: "DOORKEEPE" is one letter short and "TEKWORP" lacks
    // the space, and both are refused.
    const Case cases[] = {
        {ServiceMode::SpecialOptions, "doorkeeper", "FrmMenu"}, // the default special password, in lower case
        {ServiceMode::SpecialOptions, "DOORKEEPER", "FrmMenu"},
        {ServiceMode::SpecialOptions, "tek worp", nullptr}, // the access code does not open the menu
        {ServiceMode::SpecialOptions, "DOORKEEPE", nullptr},
        {ServiceMode::ServiceConsole, "tek worp", "FrmService"},
        {ServiceMode::ServiceConsole, "TEK WORP", "FrmService"},
        {ServiceMode::ServiceConsole, "DOORKEEPER",
         nullptr}, // the special password does not open the service console
        {ServiceMode::ServiceConsole, "TEKWORP", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new station for each case, so that no screen or expected message of the case before
        // carries over.
        ShellStation s;
        // Without a console screen even the right access code would only lead back to the main
        // screen, and the FrmService cases would fail.
        s.fake(QString::fromLatin1(screens::kServiceConsole));
        s.start();
        if (!c.opens) s.prompter.expectMessage(kInvalid);
        tryGate(s, c.mode, QString::fromLatin1(c.typed));
        if (c.opens) {
            EXPECT_EQ(s.topName(), QString::fromLatin1(c.opens));
            // The main screen was hidden when the gate opened and must stay so when the gate gives
            // way to the next screen.
            EXPECT_TRUE(s.frame->find<FrmWelcome>()->isHidden());
        } else {
            EXPECT_EQ(s.topName(), QStringLiteral("FrmPassword"));
            EXPECT_TRUE(s.control<QLineEdit>(QStringLiteral("Text1"))->text().isEmpty());
        }
    }
}

TEST(PasswordGate, WrongPasswordAnyNumberOfTimesThenTheRightOne) {
    ShellStation s;
    s.start();
    for (int i = 0; i < 4; ++i) {
        s.prompter.expectMessage(kInvalid);
        // Only the first round presses F1; the later ones type into the gate that stayed open,
        // which works only if its text box was emptied.
        tryGate(s, ServiceMode::SpecialOptions, QStringLiteral("guess%1").arg(i));
        ASSERT_EQ(s.topName(), QStringLiteral("FrmPassword"));
        EXPECT_TRUE(s.control<QLineEdit>(QStringLiteral("Text1"))->text().isEmpty());
    }
    EXPECT_EQ(s.prompter.shown().back().icon, PromptIcon::Information);
    tryGate(s, ServiceMode::SpecialOptions, QStringLiteral("Doorkeeper"));
    EXPECT_EQ(s.topName(), QStringLiteral("FrmMenu"));
}

TEST(PasswordGate, StoredPasswordFormsAtTheGate) {
    struct Case {
        const char* stored; // "hash:X" stores the hash of X
        const char* right;
        const char* wrong;
    };
    const Case cases[] = {
        {"hash:Mech5", "MECH5", "DOORKEEPER"},
        {"oldplain", "OLDPLAIN", "DOORKEEPER"},
        {"", "doorkeeper", "oldplain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ShellStation s;
        const QString stored = QString::fromLatin1(c.stored);
        // The password column is found by its position, 9, and storedNow below reads the same
        // position from SELECT *. The two must change together if the customer table's columns do.
        const QString column = s.station.main().columns(QStringLiteral("customer"))[9];
        if (stored.startsWith(QLatin1String("hash:"))) {
            StationProfile p;
            // mid(5) cuts off the five characters of "hash:", so "hash:Mech5" stores the hash of
            // "Mech5". The right entry is then "MECH5", which shows that hashed passwords ignore
            // case too.
            SetSpecialPassword(s.station.main(), p, stored.mid(5), 1000);
        } else {
            s.station.setCustomer(column, stored);
        }
        const auto storedNow = [&] { return s.station.main().first(u"SELECT * FROM customer"_s).text(9); };
        const QString before = storedNow();
        s.start();
        s.prompter.expectMessage(kInvalid);
        // The wrong password goes first, while the column still holds its first value; a right
        // entry may replace that value and would hide a change made by the wrong one.
        tryGate(s, ServiceMode::SpecialOptions, QString::fromLatin1(c.wrong));
        EXPECT_EQ(s.topName(), QStringLiteral("FrmPassword"));
        EXPECT_EQ(storedNow(), before); // a wrong password changes nothing
        tryGate(s, ServiceMode::SpecialOptions, QString::fromLatin1(c.right));
        EXPECT_EQ(s.topName(), QStringLiteral("FrmMenu"));

        // The first entry with an old plain value replaces it by its salted hash; a hash and the empty
        // column (the default password) stay as they are.
        const QString after = storedNow();
        if (stored == QLatin1String("oldplain")) {
            EXPECT_TRUE(IsHashedPassword(after)) << after.toStdString();
            // Compared without regard to case, since the gate was given "OLDPLAIN" while the
            // column held "oldplain".
            EXPECT_FALSE(after.contains(stored, Qt::CaseInsensitive));
            // The profile in memory must follow the database, or the running program would go on
            // with the old plain value.
            EXPECT_EQ(s.ctx->profile.SpecialPassword, after);
        } else {
            EXPECT_EQ(after, before);
        }
        const QString def = s.ctx->settings.defaultSpecialPassword;
        // Checked once more against the value now stored: replacing the plain password by its hash
        // must not lock out those who know it.
        EXPECT_TRUE(SpecialPasswordMatches(QString::fromLatin1(c.right), after, def));
        EXPECT_FALSE(SpecialPasswordMatches(QString::fromLatin1(c.wrong), after, def));
    }
}

TEST(PasswordGate, EscapeAndTheButtonsReturnOrAct) {
    ShellStation s;
    s.start();
    QTest::keyClick(s.top(), Qt::Key_F1);
    s.control<QPushButton>(QStringLiteral("CmdCnl"))->click();
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    EXPECT_FALSE(s.top()->isHidden());

    // Without a service console the right access code leads back to the main screen, without a message.
    QTest::keyClick(s.top(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClicks(s.control(QStringLiteral("Text1")), QStringLiteral("tek worp"));
    s.control<QPushButton>(QStringLiteral("CmdOk"))->click();
    EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    EXPECT_TRUE(s.prompter.shown().empty());
}

TEST(SpecialOptions, ButtonsFollowTheScreensThatExistAndReportPicksTheMenuByState) {
    struct Case {
        const char* state;
        const char* menu;
    };
    const Case cases[] = {{"DL", "FrmDelhiReport"},
                          {"KA", "FrmDelhiReport"},
                          {"TN", "FrmReport"},
                          {"KL", "FrmReport"},
                          // The code as it may stand in the database (typed, or padded to its column): still
                          // Delhi's menu, as Delhi's statements behind it take it.
                          {"dl ", "FrmDelhiReport"},
                          {" Ka", "FrmDelhiReport"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ShellStation s;
        s.fake(QString::fromLatin1(screens::kReportMenu));
        s.fake(QString::fromLatin1(screens::kDelhiReportMenu));
        s.fake(QString::fromLatin1(screens::kSettingMenu));
        s.station.setCustomer(QStringLiteral("StateCode"), QString::fromLatin1(c.state));
        s.start();
        tryGate(s, ServiceMode::SpecialOptions, QStringLiteral("DOORKEEPER"));
        ASSERT_EQ(s.topName(), QStringLiteral("FrmMenu"));
        // Kept in a variable because s.top() becomes the report menu after the click, while the
        // checks below still look at this menu.
        QWidget* menu = s.top();
        auto button = [&](const char* n) { return menu->findChild<QPushButton*>(QString::fromLatin1(n)); };
        // Only the two report menus and the settings menu were put in, so the buttons of the other
        // screens stay disabled.
        EXPECT_FALSE(button("CmdMaster")->isEnabled());
        EXPECT_FALSE(button("CmdPassword")->isEnabled());
        EXPECT_TRUE(button("CmdDefault")->isEnabled());
        EXPECT_TRUE(button("CmdExit")->isEnabled());
        ASSERT_TRUE(button("CmdReport")->isEnabled());

        button("CmdReport")->click();
        // The wait frame shows at once, but the report menu opens only when the clock moves on.
        EXPECT_FALSE(menu->findChild<QWidget*>(QStringLiteral("FrameWait"))->isHidden());
        s.clock.advance(50);
        // The whole list is compared, so opening both menus, or the right one twice, fails as
        // well.
        EXPECT_EQ(s.opened, QStringList{QString::fromLatin1(c.menu)});
        EXPECT_EQ(s.topName(), QString::fromLatin1(c.menu));
        EXPECT_FALSE(menu->isEnabled()); // the menu stays loaded behind its sub-screen
        EXPECT_TRUE(menu->findChild<QWidget*>(QStringLiteral("FrameWait"))->isHidden());
        s.frame->closeScreen(s.top());
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), button("CmdReport"));

        button("CmdExit")->click();
        EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
        EXPECT_FALSE(s.top()->isHidden());
    }
}

TEST(SpecialOptions, AMenuLeftInsideItsPleaseWaitOpensNoReportMenu) {
    ShellStation s;
    s.fake(QString::fromLatin1(screens::kReportMenu));
    s.station.setCustomer(QStringLiteral("StateCode"), QStringLiteral("TN"));
    s.start();
    tryGate(s, ServiceMode::SpecialOptions, QStringLiteral("DOORKEEPER"));
    ASSERT_EQ(s.topName(), QStringLiteral("FrmMenu"));
    QWidget* menu = s.top();
    menu->findChild<QPushButton*>(QStringLiteral("CmdReport"))->click();
    s.frame->closeScreen(menu);
    // No event loop runs here, so a menu waiting for its deferred deletion is deleted by this
    // call. The clock then passes the end of the wait with the menu gone, and the pending step
    // must neither open a screen nor touch the menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.clock.advance(500);
    EXPECT_TRUE(s.opened.isEmpty());
    EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
}

TEST(SpecialOptions, ReportStaysDisabledWithoutTheStatesMenu) {
    ShellStation s;
    // A report menu does exist here, but not the one that DL needs, so the button must not fall
    // back to it.
    s.fake(QString::fromLatin1(screens::kReportMenu));
    s.station.setCustomer(QStringLiteral("StateCode"), QStringLiteral("DL"));
    s.start();
    tryGate(s, ServiceMode::SpecialOptions, QStringLiteral("DOORKEEPER"));
    ASSERT_EQ(s.topName(), QStringLiteral("FrmMenu"));
    EXPECT_FALSE(s.control<QPushButton>(QStringLiteral("CmdReport"))->isEnabled());
}

} // namespace
} // namespace fx
