// The serial-number format and last-serial-number screens, worked from the keyboard as an operator does.
#include "ScriptedPrompter.h"
#include "TempStation.h"

#include "masters/screens/FrmLastSno.h"
#include "masters/screens/FrmSerialNo.h"
#include "station/AppContext.h"
#include "store/SerialFormat.h"
#include "store/StationProfile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Fixture that shows the two serial screens as windows of their own, without a main frame. The
// state KL, centre 123 and the year 2018 from the clock are the parts a prefix is built from, and
// each test begins with no test counted and no format row.
class SerialScreens : public ::testing::Test {
protected:
    SerialScreens() : ctx(station.folder(), station.settings(), clock, prompter) {
        ctx.mainDb = db::Connection::open(station.folder().mainDb(), station.settings().databasePassword);
        station.setCustomer({{u"StateCode"_s, u"KL"_s}, {u"CentreCode"_s, u"123"_s}, {u"testcount"_s, 0}});
        // The profile is filled by hand to agree with the customer row, since nothing here loads
        // it. A test that changes the state has to change both.
        ctx.profile.StateCode = QStringLiteral("KL");
        ctx.profile.CentreCode = QStringLiteral("123");
        station.main().exec(u"DELETE FROM serialno"_s);
    }
    template <class T> T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Reads the format row as text, so the flags 0 and 1 and the "-" of the pre-text format
    // compare in the same way.
    QStringList formatRow() {
        const db::Row r =
            station.main().first(u"SELECT ScodeFlag, CcodeFlag, YearFlag, Digits FROM serialno"_s);
        QStringList out;
        for (const QVariant& v : r.values())
            out << v.toString();
        return out;
    }
    // Sends Enter to the given widget, whether or not it has the focus; tests check the focus
    // separately.
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Focus moves only inside the active window.
    static void showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Members are built in the order they are declared, and ctx is made from station, clock and
    // prompter, so it has to stay below them.
    TempStation station;
    VirtualClock clock{QDateTime(QDate(2018, 6, 1), QTime(9, 0))};
    ScriptedPrompter prompter;
    AppContext ctx;
};

TEST_F(SerialScreens, FlagFormatIsSavedAndRebuildsThePrefix) {
    // State off, centre on, year off, three digits.
    station.main().exec(u"INSERT INTO serialno VALUES (0, 1, 0, 3)"_s);
    auto* w = new FrmSerialNo(ctx);
    showActive(w);
    QSignalSpy closed(w, &FrmSerialNo::closed);
    EXPECT_TRUE(child<QCheckBox>(*w, "ChkCcode")->isChecked());
    auto* combo = child<QComboBox>(*w, "Combo1");
    EXPECT_EQ(combo->currentText(), QStringLiteral("3"));

    const auto toggle = [](QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    auto* sno = child<QCheckBox>(*w, "ChkSno");
    toggle(sno);
    EXPECT_TRUE(sno->isChecked()); // the running number cannot be left out
    // Flips each of the three flags once: 0, 1, 0 becomes 1, 0, 1.
    toggle(child<QCheckBox>(*w, "ChkScode"));
    toggle(child<QCheckBox>(*w, "ChkCcode"));
    toggle(child<QCheckBox>(*w, "ChkYr"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("4")));
    combo->setFocus();
    enter(combo);
    auto* apply = child<QPushButton>(*w, "CmdApply");
    EXPECT_TRUE(apply->hasFocus());

    prompter.expectMessage(QStringLiteral("Data Saved"));
    enter(apply);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(formatRow(), (QStringList{u"1"_s, u"0"_s, u"1"_s, u"4"_s}));
    // State and year are on and the centre code is off, so KL and 2018 are joined and 123 is left
    // out.
    EXPECT_EQ(ctx.profile.SerialPrefix, QStringLiteral("KL2018"));
    EXPECT_EQ(ctx.profile.SerialDigits, 4);
    EXPECT_EQ(closed.count(), 1);
    // The number 8 is padded to the four digits just chosen and put after the prefix.
    EXPECT_EQ(SerialNumberFor(ctx.profile, 8), QStringLiteral("KL20180008"));
}

TEST_F(SerialScreens, ApplyBuildsThePrefixTheNextStartBuilds) {
    struct Case {
        bool state, centre, year;
        QVariant stored; // customer.serialno
        const char* prefix;
    };
    // Without the state code, the text stored in customer.serialno comes first, followed by the
    // chosen parts: "-", 123 and 2018 give "-1232018", and a null text gives just "123". With the
    // state code on, KL stands in its place, so the "-" is absent from the last result.
    const Case cases[] = {
        {false, true, true, QStringLiteral("-"), "-1232018"}, // an upgraded station's "-" stays in front
        {false, false, false, QStringLiteral("KX"), "KX"},
        {false, true, false, QVariant(), "123"},
        {true, true, false, QStringLiteral("-"), "KL123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        station.setCustomer(u"serialno"_s, c.stored);
        station.main().exec(u"DELETE FROM serialno"_s);
        // A value no case can produce, so the check fails if Apply leaves the old prefix or adds
        // to it.
        ctx.profile.SerialPrefix = QStringLiteral("stale");
        FrmSerialNo w(ctx);
        showActive(&w);
        child<QCheckBox>(w, "ChkScode")->setChecked(c.state);
        child<QCheckBox>(w, "ChkCcode")->setChecked(c.centre);
        child<QCheckBox>(w, "ChkYr")->setChecked(c.year);
        prompter.expectMessage(QStringLiteral("Data Saved"));
        QTest::mouseClick(child<QPushButton>(w, "CmdApply"), Qt::LeftButton);
        ASSERT_TRUE(prompter.allConsumed());
        EXPECT_EQ(ctx.profile.SerialPrefix, QLatin1String(c.prefix));

        // Plays a restart: an empty profile is loaded from the database in two steps, the station
        // data first and then the serial format on top of it. A prefix that differed from the one
        // Apply set would change the numbering at the next start.
        StationProfile restarted;
        LoadStationProfile(station.main(), restarted);
        LoadSerialFormat(station.main(), restarted, clock);
        EXPECT_EQ(restarted.SerialPrefix, ctx.profile.SerialPrefix);
    }
}

TEST_F(SerialScreens, FormatChangeAfterTheFirstTestIsRefused) {
    struct Case {
        const char* state;
        int testcount;
        bool storedRow;
        const char* apply;
    };
    // A Delhi station that stored only rejections still has testcount 0, but its numbers are in use.
    const std::vector<Case> cases{{"KL", 1, false, "CmdApply"}, {"DL", 0, true, "CmdApply1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        station.setCustomer({{u"StateCode"_s, QLatin1String(c.state)}, {u"testcount"_s, c.testcount}});
        ctx.profile.StateCode = QLatin1String(c.state);
        if (c.storedRow) station.insertReading({{u"Result"_s, u"FAIL"_s}});
        station.main().exec(u"DELETE FROM serialno"_s);
        // A known row to compare with afterwards. Nothing is changed on the screen, so pressing
        // Apply is refused even for the format already stored.
        station.main().exec(u"INSERT INTO serialno VALUES (0, 0, 0, 5)"_s);
        FrmSerialNo w(ctx);
        showActive(&w);
        const QString prefixBefore = ctx.profile.SerialPrefix;
        prompter.expectMessage(QStringLiteral("Can be modify only if no test is conducted"));
        // KL applies the flag format with CmdApply, DL the pre-text format with CmdApply1; both
        // must refuse.
        QTest::mouseClick(child<QPushButton>(w, c.apply), Qt::LeftButton);
        ASSERT_TRUE(prompter.allConsumed());
        EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(formatRow(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"5"_s}));
        // The prefix in memory has to stay as well, or new numbers would differ from the stored
        // format until a restart.
        EXPECT_EQ(ctx.profile.SerialPrefix, prefixBefore);
    }
}

TEST_F(SerialScreens, PreTextFormatOfTamilNaduAndDelhi) {
    station.setCustomer({{u"StateCode"_s, u"TN"_s}, {u"serialno"_s, u"OLD"_s}});
    ctx.profile.StateCode = QStringLiteral("TN");
    auto* w = new FrmSerialNo(ctx);
    showActive(w);
    QSignalSpy closed(w, &FrmSerialNo::closed);
    auto* text = child<QLineEdit>(*w, "TxtSno");
    auto* digits = child<QComboBox>(*w, "CbDigit");
    EXPECT_EQ(text->text(), QStringLiteral("OLD"));
    EXPECT_EQ(digits->currentIndex(), -1); // no format row yet

    text->setFocus();
    text->selectAll();
    // The outer spaces are typed on purpose; "TN9" is what must reach the database and the
    // profile.
    QTest::keyClicks(text, QStringLiteral("  TN9 "));
    enter(text);
    EXPECT_TRUE(digits->hasFocus());
    // Escape goes back from the digits to the text, and Enter then comes forward again.
    QTest::keyClick(digits, Qt::Key_Escape);
    EXPECT_TRUE(text->hasFocus());
    enter(text);
    digits->setCurrentIndex(digits->findText(QStringLiteral("3")));
    enter(digits);
    auto* apply = child<QPushButton>(*w, "CmdApply1");
    EXPECT_TRUE(apply->hasFocus());

    prompter.expectMessage(QStringLiteral("Data Saved"));
    enter(apply);
    EXPECT_TRUE(prompter.allConsumed());
    EXPECT_EQ(station.main().first(u"SELECT serialno FROM customer"_s).text(0), QStringLiteral("TN9"));
    // This format has no flags, so "-" is stored in their place and only the digits carry a value.
    // The text itself goes to customer.serialno.
    EXPECT_EQ(formatRow(), (QStringList{u"-"_s, u"-"_s, u"-"_s, u"3"_s}));
    EXPECT_EQ(ctx.profile.SerialPrefix, QStringLiteral("TN9"));
    EXPECT_EQ(ctx.profile.SerialDigits, 3);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SerialScreens, LastSerialNumberSetsTheCountOnAnEmptyStationOnly) {
    {
        auto* w = new FrmLastSno(ctx);
        showActive(w);
        auto* text = child<QLineEdit>(*w, "Text1");
        EXPECT_EQ(text->text(), QStringLiteral("0"));
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("5x")); // digits only
        EXPECT_EQ(text->text(), QStringLiteral("5"));
        enter(text);
        auto* ok = child<QPushButton>(*w, "CmdOk");
        EXPECT_TRUE(ok->hasFocus());
        prompter.expectMessage(QStringLiteral("Changes made"));
        enter(ok);
        ASSERT_TRUE(prompter.allConsumed());
        // The number entered is the last one used, so 5 makes the next test 6.
        EXPECT_EQ(NextTestCount(station.main()), 6);
    }
    // One stored test is enough to close the screen to changes. The 99 entered below must be
    // refused and the next number stay 6, not become 100.
    station.insertReading();
    FrmLastSno w(ctx);
    showActive(&w);
    child<QLineEdit>(w, "Text1")->setText(QStringLiteral("99"));
    prompter.expectMessage(QStringLiteral("Error"));
    QTest::mouseClick(child<QPushButton>(w, "CmdOk"), Qt::LeftButton);
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(prompter.shown().back().icon, PromptIcon::Error);
    EXPECT_EQ(NextTestCount(station.main()), 6);
    EXPECT_TRUE(w.isVisible());

    // A test moved to the archive keeps its seal in the chain: its number was given, and is not given again.
    station.main().exec(QStringLiteral("DELETE FROM reading"));
    // With the readings deleted, the archived seal is the only sign that a number was given, so
    // the refusal has to come from it.
    station.main().exec(
        QStringLiteral("INSERT INTO testseal (Seq, Serialno, Ver, Archived) VALUES (1, 'KL0001', 1, 1)"));
    prompter.expectMessage(QStringLiteral("Error"));
    // The same window is still open with 99 in its box, so this is a second try with the same
    // value.
    QTest::mouseClick(child<QPushButton>(w, "CmdOk"), Qt::LeftButton);
    ASSERT_TRUE(prompter.allConsumed());
    EXPECT_EQ(NextTestCount(station.main()), 6);
}

} // namespace
} // namespace fx::test
