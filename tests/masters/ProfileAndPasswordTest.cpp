// The station profile editor, the operator name and the password change, worked from the keyboard.
#include "MastersStation.h"

#include "platform/serial/Port.h"
#include "shell/PasswordStore.h"
#include "shell/ScreenNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <map>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

// A port control over a made-up machine: per device, whether it opens, is held by another program or is
// missing.
class MachinePort final : public serial::Port {
public:
    // The map is copied, so the port may outlive the temporary map a factory builds for it.
    explicit MachinePort(const std::map<QString, int>& devices) : m_devices(devices) {}
    bool portOpen() const override { return m_open; }

protected:
    // A device that is not in the map answers kInvalidPort, just like a missing one. A listed code
    // other than kNoError comes back unchanged and m_open stays as it was, so a port held by
    // another program never counts as open.
    serial::PortError doOpen(const QString& device, const serial::LineSettings&) override {
        const auto it = m_devices.find(device);
        const int code = it == m_devices.end() ? serial::kInvalidPort : it->second;
        if (code != serial::kNoError) return {code, QStringLiteral("cannot open")};
        m_open = true;
        return {};
    }
    void doClose() override { m_open = false; }
    // Accepts the bytes without keeping them; the answer depends only on whether doOpen succeeded
    // earlier.
    bool doWrite(const QByteArray&) override { return m_open; }

private:
    std::map<QString, int> m_devices;
    bool m_open = false;
};

// Fixture for the profile editor. SetUp seeds the state list, the customer row and the port
// factory; a test then calls openEditor, edits with retype or choose, and saves with pressOk,
// which also checks the prompts.
class Profile : public MastersStation {
protected:
    void SetUp() override {
        // The list is cut to the four states the tests use, so findText on the state box depends
        // on nothing else in the table.
        station.main().exec(u"DELETE FROM statecode"_s);
        for (const char* c : {"KA", "KL", "TN", "WB"})
            station.main().exec(u"INSERT INTO statecode VALUES (?)"_s, {QLatin1String(c)});
        // These values are picked to be recognised later: port 3 is not on the machine, OLDPASS is
        // plain text, the date format is entry 3 of the format list, and 6 and 12 are the
        // validities expected as preselected.
        station.setCustomer({{u"StationName"_s, u"GREEN PUC"_s},
                             {u"StateCode"_s, u"KL"_s},
                             {u"CommPort"_s, 3},
                             {u"Password"_s, u"OLDPASS"_s},
                             {u"DteFormat"_s, u"dd/MM/YYYY"_s},
                             {u"VALIDITYPERIOD"_s, 6},
                             {u"BSIV_VALIDITY"_s, 12}});
        // Port 1 free, 2 held by another program, 3 and 4 missing; the USB adapter of the settings free.
        ctx.settings.meterDevice = QStringLiteral("/dev/ttyUSB0");
        // Each call makes a fresh, closed port over the same devices. Ports 3 and 4 are simply
        // left out of the map, which doOpen turns into kInvalidPort.
        ctx.makeMeterPort = [] {
            return std::make_unique<MachinePort>(
                std::map<QString, int>{{serial::Port::systemPortName(1), 0},
                                       {serial::Port::systemPortName(2), serial::kPortInUse},
                                       {QStringLiteral("/dev/ttyUSB0"), 0}});
        };
    }
    // The state goes into the database before loadProfile, because the editor is opened on the
    // loaded profile; the service mode is also set before opening. A failed ASSERT here leaves
    // only this helper, not the calling test.
    void openEditor(ServiceMode serviceMode, const char* state = "KL") {
        station.setCustomer(u"StateCode"_s, QLatin1String(state));
        loadProfile();
        ctx.serviceMode = serviceMode;
        open(names::kClient, "CmdCustomer");
        ASSERT_EQ(topName(), QStringLiteral("Client"));
    }
    // Replaces the text through key events, so whatever the box does to typed characters takes
    // effect; setText would skip the keyboard path. The focus must be set first, since key and
    // type write to the focused widget.
    void retype(const char* box, const QString& text) {
        auto* b = child<QLineEdit>(box);
        b->setFocus();
        b->selectAll();
        key(Qt::Key_Backspace);
        type(text);
    }
    // Space on a focused radio button checks it, and pressing it on one already checked leaves it
    // checked, so the call can be repeated.
    void choose(const char* option) {
        child<QRadioButton>(option)->setFocus();
        key(Qt::Key_Space);
        EXPECT_TRUE(child<QRadioButton>(option)->isChecked()) << option;
    }
    // The answers are queued before the click because the prompts come up while the click is being
    // handled. With expectModify false nothing is queued, for a save that asks no question. The
    // final check catches a prompt that was expected but never shown.
    void pressOk(bool expectModify = true) {
        if (expectModify)
            prompter.expectQuestion(u"Do you want to modify?"_s, true).expectMessage(u"Record Updated"_s);
        QTest::mouseClick(child<QPushButton>("OKButton"), Qt::LeftButton);
        ASSERT_TRUE(prompter.allConsumed());
    }
};

TEST_F(Profile, FromTheMasterMenuThePasswordAndPortStayAsStored) {
    openEditor(ServiceMode::SpecialOptions);
    EXPECT_FALSE(child<QWidget>("FraPassword")->isVisible());
    EXPECT_FALSE(child<QWidget>("FraPort")->isVisible());
    EXPECT_FALSE(child<QWidget>("TxtAuthorisationNo")->isVisible());
    EXPECT_EQ(focusedName(), QStringLiteral("TxtName"));
    retype("TxtName", QStringLiteral("blue-sky 9 puc")); // letters and spaces only, in capitals
    // The hyphen and the 9 are dropped, but the spaces on both sides of the 9 stay. That is why
    // two spaces stand before PUC, here and in the stored name.
    EXPECT_EQ(child<QLineEdit>("TxtName")->text(), QStringLiteral("BLUESKY  PUC"));
    // The address keeps its digits, unlike the name; the outer spaces are gone and the letters are
    // capitals once it is stored.
    retype("TxtAddress", QStringLiteral("  12 mg road "));
    pressOk();
    EXPECT_EQ(customerAt(0).toString(), QStringLiteral("BLUESKY  PUC"));
    EXPECT_EQ(customerAt(1).toString(), QStringLiteral("12 MG ROAD"));
    // customerAt goes by column position: 0 is the station name, 1 the address, 3 the port and 9
    // the password. A change in the column order of customer breaks these checks.
    EXPECT_EQ(customerAt(9).toString(), QStringLiteral("OLDPASS"));
    EXPECT_EQ(customerAt(3).toInt(), 3);
    EXPECT_EQ(customer(u"PREVIOUSJOB"_s).toInt(), 0);
    EXPECT_EQ(ctx.profile.StationName, QStringLiteral("BLUESKY  PUC"));
    // Saving closes the editor and hands the focus back to the button that opened it.
    EXPECT_EQ(topName(), QStringLiteral("Opener"));
    EXPECT_EQ(focusedName(), QStringLiteral("CmdCustomer"));
}

TEST_F(Profile, PortListOffersPortsThatAreThereAndKeepsAMissingStoredPort) {
    openEditor(ServiceMode::ServiceConsole);
    auto* ports = child<QComboBox>("Combo1");
    QStringList offered;
    for (int i = 0; i < ports->count(); ++i)
        offered << ports->itemText(i);
    EXPECT_EQ(offered, (QStringList{u"1"_s, u"2"_s, u"/dev/ttyUSB0"_s})); // 2 is in use, still offered
    EXPECT_EQ(ports->currentIndex(), -1);                                 // stored port 3 is not there
    retype("TxtPassword", QStringLiteral("newpass"));
    pressOk();
    // With no port selected (index -1) saving must keep the stored 3 and not write an empty choice
    // over it.
    EXPECT_EQ(customerAt(3).toInt(), 3);
    // The stored text is a hash, so it cannot be compared directly. The password typed as
    // "newpass" has to match in capitals.
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("NEWPASS"), customerAt(9).toString(), QString()));
    EXPECT_TRUE(IsHashedPassword(customerAt(9).toString()));

    open(names::kClient, "CmdCustomer");
    EXPECT_TRUE(child<QLineEdit>("TxtPassword")->text().isEmpty()); // the stored one is never shown
    auto* again = child<QComboBox>("Combo1");
    // Had port 2 not been offered, findText would give -1, the stored 3 would remain and the check
    // below would fail.
    again->setCurrentIndex(again->findText(u"2"_s));
    pressOk();
    EXPECT_EQ(customerAt(3).toInt(), 2);
    EXPECT_EQ(ctx.profile.CommPort, 2);
    EXPECT_TRUE(IsHashedPassword(customerAt(9).toString())); // an empty box leaves the password
}

TEST_F(Profile, StateVariantsLabelTheirBoxesAndSaveThem) {
    struct Case {
        const char* state;
        const char* codeLabel;
        const char* authLabel; // nullptr: hidden
        bool rto, dataEntry;
    };
    // One row per layout. TN and WB show the authorisation box under different labels, TN alone
    // adds the RTO frame, KA alone the data entry frame, and KL has none of these.
    const Case cases[] = {
        {"TN", "CenterCode", "Authorisation Validity", true, false},
        {"WB", "Licence  Code", "Test Station Code", false, false},
        {"KA", "Licence  Code", nullptr, false, true},
        {"KL", "Licence  Code", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Clears what an earlier round saved: KA stores bmtc 1, and the KL round after it expects
        // 0. The column and the profile field are reset separately because loading the profile
        // does not refresh the field.
        station.setCustomer(u"bmtc"_s, 0);
        ctx.profile.BmtcAfterTest = 0; // read at start-up, not by the profile load
        openEditor(ServiceMode::SpecialOptions, c.state);
        EXPECT_EQ(child<QLabel>("LbCode")->text(), QLatin1String(c.codeLabel));
        EXPECT_EQ(child<QLineEdit>("TxtAuthorisationNo")->isVisible(), c.authLabel != nullptr);
        EXPECT_EQ(child<QLabel>("LbAuthorisation")->isVisible(), c.authLabel != nullptr);
        if (c.authLabel) {
            EXPECT_EQ(child<QLabel>("LbAuthorisation")->text(), QLatin1String(c.authLabel));
        }
        EXPECT_EQ(child<QWidget>("FraRto")->isVisible(), c.rto);
        EXPECT_EQ(child<QWidget>("FraDataEntry")->isVisible(), c.dataEntry);
        // Typed in mixed case, for example "ts-TN", and expected in the database as "TS-TN".
        if (c.authLabel) retype("TxtAuthorisationNo", QStringLiteral("ts-%1").arg(QLatin1String(c.state)));
        if (c.dataEntry) choose("OptYes2");
        pressOk();
        if (c.authLabel) {
            EXPECT_EQ(customer(u"authorisationno"_s).toString(),
                      QStringLiteral("TS-%1").arg(QLatin1String(c.state)));
        }
        // Only the KA round chooses OptYes2, so it alone ends with 1.
        EXPECT_EQ(customer(u"bmtc"_s).toInt(), c.dataEntry ? 1 : 0);
    }
}

TEST_F(Profile, ChoosingKarnatakaShowsItsDataEntryFrame) {
    openEditor(ServiceMode::SpecialOptions);
    auto* code = child<QComboBox>("CbCode");
    EXPECT_EQ(code->currentText(), QStringLiteral("KL"));
    EXPECT_FALSE(child<QWidget>("FraDataEntry")->isVisible());
    // The frame has to follow the selection at once; nothing has been saved and the stored state
    // is still KL.
    code->setCurrentIndex(code->findText(u"KA"_s));
    EXPECT_TRUE(child<QWidget>("FraDataEntry")->isVisible());
}

TEST_F(Profile, DateFormatsShowTodayAndTheStoredOneIsChosen) {
    openEditor(ServiceMode::SpecialOptions);
    auto* formats = child<QComboBox>("CbFormat");
    ASSERT_EQ(formats->count(), 22);
    // The entries are the clock's date, 31 January 2024, in each format. A day above 12 cannot be
    // mistaken for a month, so swapped parts would show up.
    EXPECT_EQ(formats->itemText(0), QStringLiteral("31/01/24"));
    EXPECT_EQ(formats->itemText(3), QStringLiteral("31/01/2024"));
    EXPECT_EQ(formats->itemText(16), QStringLiteral("31-Jan-2024"));
    EXPECT_EQ(formats->itemText(21), QStringLiteral("January 31,2024"));
    EXPECT_EQ(formats->currentIndex(), 3);
    // Entry 10 is shown as a date but saved as its pattern, dd.MMM.YYYY. Reordering the list would
    // change what this index stores.
    formats->setCurrentIndex(10);
    auto* bs3 = child<QComboBox>("CbValidity");
    EXPECT_EQ(bs3->currentText(), QStringLiteral("6"));
    EXPECT_EQ(child<QComboBox>("CmbBharatStage")->currentText(), QStringLiteral("12"));
    bs3->setCurrentIndex(bs3->findText(u"9"_s));
    pressOk();
    EXPECT_EQ(customer(u"DteFormat"_s).toString(), QStringLiteral("dd.MMM.YYYY"));
    EXPECT_EQ(customer(u"VALIDITYPERIOD"_s).toInt(), 9);
    EXPECT_EQ(ctx.profile.DateFormat, QStringLiteral("dd.MMM.YYYY"));
}

TEST_F(Profile, EnterWalksTheFieldsAndEscWalksBack) {
    // TN brings TxtAuthorisationNo into the walk, and the service console brings in Combo1 and
    // TxtPassword; another state or mode would give a shorter order.
    openEditor(ServiceMode::ServiceConsole, "TN");
    const QStringList order{u"TxtName"_s,    u"TxtAddress"_s,     u"TxtAddress1"_s, u"TxtState"_s,
                            u"CbCode"_s,     u"TxtPhoneno"_s,     u"TxtCode"_s,     u"TxtAuthorisationNo"_s,
                            u"CbValidity"_s, u"CmbBharatStage"_s, u"CbFormat"_s,    u"Textlicnum"_s,
                            u"TxtLicdate"_s, u"Combo1"_s,         u"TxtPassword"_s, u"OKButton"_s};
    // The list starts with the field that has the focus on opening, so 15 presses of Enter give
    // all 16 names. The last one stops on OKButton without pressing it.
    QStringList forward{focusedName()};
    for (int i = 1; i < order.size(); ++i) {
        enter();
        forward << focusedName();
    }
    EXPECT_EQ(forward, order);
    // Each name is put in front, so the walk back from OKButton ends up in the same order as the
    // walk forward and can be compared with the same list.
    QStringList back{focusedName()};
    for (int i = 1; i < order.size(); ++i) {
        key(Qt::Key_Escape);
        back.prepend(focusedName());
    }
    EXPECT_EQ(back, order);
    // Escape on the first field has nowhere to go back to, so it asks about leaving; the answer
    // must be queued before the key.
    prompter.expectQuestion(u"Do you want to exit?"_s, true);
    key(Qt::Key_Escape);
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(topName(), QStringLiteral("Opener"));
}

TEST_F(Profile, UnchangedTamilNaduProfileWritesOnlyTheRtoChoice) {
    // Written before openEditor, which loads the profile. A format that matches no list entry must
    // come through the save untouched.
    station.setCustomer(u"DteFormat"_s, u"none of the list"_s);
    openEditor(ServiceMode::SpecialOptions, "TN");
    choose("OptYes1");
    pressOk(false); // nothing else changed: no question
    EXPECT_EQ(customer(u"Madurai"_s).toInt(), 1);
    EXPECT_EQ(ctx.profile.MaduraiStatement, 1);
    EXPECT_EQ(customer(u"DteFormat"_s).toString(), QStringLiteral("none of the list"));
}

TEST_F(Profile, DatabaseErrorsAreShownAndNothingIsWritten) {
    loadProfile();
    // From here the triggers abort each write to customer, so all seeding has to be done by now.
    // This is also why the loop calls open directly: openEditor would first write the state.
    failWrites("customer");
    // Error messages are let through without being queued; the loop checks them afterwards in
    // shown().
    prompter.allowMessages(true);
    struct Case {
        const char* screen;
        std::function<void()> work;
    };
    const std::vector<Case> cases{
        {names::kClient,
         [&] {
             retype("TxtName", QStringLiteral("other"));
             prompter.expectQuestion(u"Do you want to modify?"_s, true);
             QTest::mouseClick(child<QPushButton>("OKButton"), Qt::LeftButton);
         }},
        {names::kTesterName,
         [&] {
             // The first Enter moves from the name to OKButton, the second presses it.
             retype("Txttestername", QStringLiteral("ravi"));
             enter();
             enter();
         }},
        {names::kPasswordSetting,
         [&] {
             // The screen opens with the focus in the old password box. The first three Enters go
             // through the boxes to the Ok button and the fourth presses it.
             type(QStringLiteral("oldpass"));
             enter();
             type(QStringLiteral("abc"));
             enter();
             type(QStringLiteral("abc"));
             enter();
             enter();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        open(c.screen);
        // Messages of earlier rounds stay in shown(), so the count proves that back() is a message
        // from this round.
        const size_t before = prompter.shown().size();
        c.work();
        ASSERT_TRUE(prompter.allConsumed());
        ASSERT_GT(prompter.shown().size(), before);
        EXPECT_TRUE(prompter.shown().back().text.contains(u"disk I/O error"_s));
        EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
        EXPECT_EQ(topName(), QLatin1String(c.screen)); // the screen stays for another try or Cancel
        // Closed by hand because the failed save left it on top; the next round starts from the
        // opener again.
        frame.closeScreen(frame.topScreen());
    }
    for (const char* done : {"Record Updated", "Operator name changed", "Password changed"})
        EXPECT_FALSE(prompter.shownTexts().contains(QLatin1String(done))) << done;
    EXPECT_EQ(customerAt(0).toString(), QStringLiteral("GREEN PUC"));
    EXPECT_EQ(customerAt(9).toString(), QStringLiteral("OLDPASS"));
    // The profile in memory must not run ahead of the database: after a failed change the old
    // password is still the one in force.
    EXPECT_EQ(ctx.profile.SpecialPassword, QStringLiteral("OLDPASS"));
}

using Operator = MastersStation;

TEST_F(Operator, NameOfSpacesIsRefusedAndANewNameIsStoredTrimmed) {
    station.setCustomer(u"TesterName"_s, u"ANIL"_s);
    loadProfile();
    open(names::kTesterName, "CmdTesterName");
    auto* box = child<QLineEdit>("Txttestername");
    EXPECT_EQ(box->text(), QStringLiteral("ANIL"));
    box->selectAll();
    type(QStringLiteral("   "));
    // Enter leaves the box even when it holds only spaces; the name is checked when OKButton is
    // pressed.
    enter();
    ASSERT_EQ(focusedName(), QStringLiteral("OKButton"));
    prompter.expectMessage(u"Please enter tester name"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_EQ(topName(), QStringLiteral("Frmtestername"));
    EXPECT_EQ(customerAt(8).toString(), QStringLiteral("ANIL"));

    box->selectAll();
    // type writes to whatever has the focus, so the text arriving in the box also shows that the
    // refusal gave the focus back. The dot and the 7 are dropped, and the trailing space stays
    // until the name is stored.
    type(QStringLiteral("ravi k.7umar "));
    EXPECT_EQ(box->text(), QStringLiteral("RAVI KUMAR "));
    enter();
    prompter.expectMessage(u"Operator name changed"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(customerAt(8).toString(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(ctx.profile.TesterName, QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(focusedName(), QStringLiteral("CmdTesterName"));
}

class Password : public MastersStation {
protected:
    // Each test starts with the password screen open and the focus in the old password box.
    void SetUp() override {
        station.setCustomer(u"Password"_s, u"OLDPASS"_s); // a plain value from an older station
        loadProfile();
        open(names::kPasswordSetting, "CmdPassword");
    }
    // Old, new and re-entered password, each followed by ENTER, then ENTER on "&Ok".
    void change(const QString& old, const QString& newPass, const QString& again) {
        // Boxes are found by focus, not by name, so the helper also checks that Enter moves on. It
        // types without clearing and needs empty boxes at the start.
        for (const QString& t : {old, newPass, again}) {
            auto* box = qobject_cast<QLineEdit*>(focused());
            ASSERT_NE(box, nullptr) << focusedName().toStdString();
            type(t);
            enter();
        }
        ASSERT_EQ(focusedName(), QStringLiteral("CmdOk"));
        enter();
    }
};

TEST_F(Password, OldPasswordOrServiceCodeLetTheChangeThrough) {
    for (const char* old : {"oldpass", "tek worp"}) {
        SCOPED_TRACE(old);
        // SetUp opened the screen for the first round; a successful change closes it, so the
        // second round has to open it again.
        if (topName() != QStringLiteral("FrmPasssetting")) open(names::kPasswordSetting, "CmdPassword");
        const QString stored = customerAt(9).toString();
        prompter.expectMessage(u"Password changed"_s);
        change(QLatin1String(old), QStringLiteral("fresh1"), QStringLiteral("fresh1"));
        ASSERT_TRUE(prompter.allConsumed());
        EXPECT_NE(customerAt(9).toString(), stored);
        EXPECT_TRUE(IsHashedPassword(customerAt(9).toString()));
        EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("FRESH1"), customerAt(9).toString(), QString()));
        // The profile holds the hash exactly as stored, not the password as typed.
        EXPECT_EQ(ctx.profile.SpecialPassword, customerAt(9).toString());
        EXPECT_EQ(topName(), QStringLiteral("Opener"));
        EXPECT_EQ(focusedName(), QStringLiteral("CmdPassword"));
        // Puts the plain password back in the database and the profile, so both rounds start from
        // the same state and not from the hash of FRESH1.
        station.setCustomer(u"Password"_s, u"OLDPASS"_s);
        loadProfile();
    }
}

TEST_F(Password, WrongOldPasswordAndMismatchStoreNothing) {
    prompter.expectMessage(u"Illegal Entry"_s);
    type(QStringLiteral("guess"));
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(focusedName(), QStringLiteral("TxtOldpass"));

    // Keys add to what the box holds, so the refused guess is cleared before the right password is
    // typed.
    child<QLineEdit>("TxtOldpass")->clear();
    type(QStringLiteral("oldpass"));
    enter();
    type(QStringLiteral("one"));
    enter();
    type(QStringLiteral("two"));
    enter();
    // Two different new passwords are noticed at the Ok button, not on leaving the second box.
    // Both new boxes are then emptied and the focus returns to the first of them.
    prompter.expectMessage(u"Password Mismatch"_s);
    enter();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_TRUE(child<QLineEdit>("TxtNewpass")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("TxtNewPass1")->text().isEmpty());
    EXPECT_EQ(focusedName(), QStringLiteral("TxtNewpass"));
    EXPECT_EQ(customerAt(9).toString(), QStringLiteral("OLDPASS"));

    // "&Ok" clicked straight after a wrong old password checks it again.
    auto* old = child<QLineEdit>("TxtOldpass");
    // setText sends no Enter, so the check made on leaving the old password box never runs and
    // only the button's own check can refuse. The new passwords are equal, which rules out a
    // mismatch as the cause.
    old->setText(QStringLiteral("GUESS"));
    child<QLineEdit>("TxtNewpass")->setText(QStringLiteral("X"));
    child<QLineEdit>("TxtNewPass1")->setText(QStringLiteral("X"));
    prompter.expectMessage(u"Illegal Entry"_s);
    child<QPushButton>("CmdOk")->click();
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(customerAt(9).toString(), QStringLiteral("OLDPASS"));
}

} // namespace
} // namespace fx::test
