// Bihar's fitness checklist as the operator fills it in after the test, and the Fitness row it stores.
#include "ViewerStation.h"

#include "certificates/screens/FrmFitness.h"
#include "certificates/screens/OpenCertificateViewer.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "store/Schema.h"
#include "store/Upgrade.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Finds a control by object name and type. A miss records a non-fatal failure, because a gtest
// ASSERT cannot be used in a function that returns a value, and null still goes back to the
// caller.
template <class T = QWidget> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
}

// Each test gets a fresh Bihar station with a frame, a main screen at the bottom of the stack and
// one pending test, BH100, whose reading row already exists.
class FitnessTest : public ::testing::Test {
protected:
    ViewerStation s{QStringLiteral("BH")};
    // Takes the station's clock, so it must be declared after s; members are also destroyed in
    // reverse order, so the frame goes before the clock it refers to.
    MDIForm1 frame{s.clock};
    QWidget* mainScreen = new QWidget;

    FitnessTest() {
        s.ctx.frame = &frame;
        cert::RegisterCertificateScreens(s.ctx, frame);
        frame.show();
        frame.push(mainScreen);
        // The frozen clock is what makes TxtDate predictable: 5 March 2024 shows as 05/03/2024.
        s.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(11, 0)));
        PendingTest& t = s.ctx.pendingTest;
        t.vehicleNo = QStringLiteral("BR01GA7007");
        t.customerName = QStringLiteral("SITA DEVI");
        t.make = QStringLiteral("TATA");
        t.model = QStringLiteral("407");
        t.engineNo = QStringLiteral("ENG77");
        t.chassisNo = QStringLiteral("CH88");
        t.colour = QStringLiteral("WHITE");
        t.address1 = QStringLiteral("BORING ROAD");
        t.address2 = QStringLiteral("PATNA");
        // The same number is in the context and in the reading row; the stored Fitness row carries
        // it as jobno, and the viewer lists it after the save.
        s.ctx.currentSerialNo = QStringLiteral("BH100");
        s.insertReading({{u"Serialno"_s, u"BH100"_s}, {u"VHMODE"_s, 1}});
    }

    // Opens the checklist with the main screen as its opener. The cast gives null when some other
    // screen ended up on top.
    cert::FrmFitness* open() {
        EXPECT_TRUE(frame.openScreen(QLatin1String(screens::kFitness), mainScreen));
        return qobject_cast<cert::FrmFitness*>(frame.topScreen());
    }
};

TEST_F(FitnessTest, OpensWithTheTestsValuesAndTheBiharRemarks) {
    cert::FrmFitness* f = open();
    ASSERT_NE(f, nullptr);
    const auto box = [f](const char* name) { return child<QLineEdit>(f, QLatin1String(name))->text(); };
    EXPECT_EQ(box("TxtVno"), u"BR01GA7007"_s);
    EXPECT_EQ(box("TxtDate"), u"05/03/2024"_s);
    EXPECT_EQ(box("TxtName"), u"SITA DEVI"_s);
    EXPECT_EQ(box("TxtMake"), u"TATA"_s);
    EXPECT_EQ(box("TxtModel"), u"407"_s);
    EXPECT_EQ(box("TxtEngno"), u"ENG77"_s);
    EXPECT_EQ(box("TxtChassis"), u"CH88"_s);
    EXPECT_EQ(box("TxtColor"), u"WHITE"_s);
    EXPECT_EQ(box("TxtAddress"), u"BORING ROAD, PATNA"_s);
    // The pending test carries no expiry date, so the box is left for the operator to fill.
    EXPECT_TRUE(box("TxtExpire").isEmpty());
    EXPECT_EQ(box("TxtRem1_0"), u"-"_s);
    EXPECT_EQ(box("TxtRem1_1"), u"Beam focus as per Annexure VII."_s);
    EXPECT_EQ(box("TxtRem1_14"), u"Check freeplay as per rule 98 for vehicles with steering wheel."_s);
    // A remark wider than its box reads from its start: the box is scrolled to its beginning.
    auto* longRemark = child<QLineEdit>(f, u"TxtRem1_14"_s);
    // The scroll check means something only if the text really overflows, so this stops the test
    // when a wider box or a smaller font makes the remark fit.
    ASSERT_GT(longRemark->fontMetrics().horizontalAdvance(longRemark->text()), longRemark->width());
    // QLineEdit::setText leaves the cursor at the end of the text, so position 0 shows that the
    // screen moved it back.
    EXPECT_EQ(longRemark->cursorPosition(), 0);
    EXPECT_EQ(child<QLabel>(f, u"LbItem1"_s)->text(), u"High Tension cable"_s);
    EXPECT_EQ(child<QLabel>(f, u"LbItem6"_s)->text(), u"Rear/View Miror"_s);
    // 15 items with 5 marks each, numbered Check1_0 to Check1_74. The anchored pattern keeps the
    // legend's check boxes out of the count.
    EXPECT_EQ(f->findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^Check1_\\d+$"))).size(), 75);
    EXPECT_EQ(f->focusWidget(), child(f, u"TxtVno"_s));

    // Elsewhere item 1 is the spark plug and the remarks start empty.
    frame.closeScreen(f);
    // The state is changed between two openings, so the second screen has to take its labels and
    // remarks from the profile at the time it opens.
    s.ctx.profile.StateCode = QStringLiteral("KA");
    cert::FrmFitness* other = open();
    EXPECT_EQ(child<QLabel>(other, u"LbItem1"_s)->text(), u"Spark Plug"_s);
    EXPECT_TRUE(child<QLineEdit>(other, u"TxtRem1_1"_s)->text().isEmpty());
}

// Enter and Esc pass over the 75 check boxes, which only Tab visits; the list therefore goes from
// TxtToken straight to the remarks.
TEST_F(FitnessTest, EnterAndEscWalkTheFieldsInOrderAndTheLegendCannotChange) {
    cert::FrmFitness* f = open();
    const QStringList order{u"TxtVno"_s,      u"TxtExpire"_s,      u"TxtDate"_s,    u"TxtIssued"_s,
                            u"TxtName"_s,     u"TxtAddress"_s,     u"TxtEngno"_s,   u"TxtChassis"_s,
                            u"TxtMake"_s,     u"TxtModel"_s,       u"TxtColor"_s,   u"TxtTax"_s,
                            u"TxtToken"_s,    u"TxtRem1_0"_s,      u"TxtRem1_1"_s,  u"TxtRem1_2"_s,
                            u"TxtRem1_3"_s,   u"TxtRem1_4"_s,      u"TxtRem1_5"_s,  u"TxtRem1_6"_s,
                            u"TxtRem1_7"_s,   u"TxtRem1_8"_s,      u"TxtRem1_9"_s,  u"TxtRem1_10"_s,
                            u"TxtRem1_11"_s,  u"TxtRem1_12"_s,     u"TxtRem1_13"_s, u"TxtRem1_14"_s,
                            u"TxtLetterNo"_s, u"TxtLetterValid"_s, u"CmdSave"_s};
    // Stops one short of the end: the last Return moves focus onto CmdSave, and one more would
    // press it and save.
    for (int i = 0; i + 1 < order.size(); ++i) {
        ASSERT_EQ(f->focusWidget()->objectName(), order[i]);
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(f->focusWidget()->objectName(), u"CmdSave"_s);
    for (int i = order.size() - 1; i > 0; --i) {
        ASSERT_EQ(f->focusWidget()->objectName(), order[i]);
        QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    }
    EXPECT_EQ(f->focusWidget()->objectName(), u"TxtVno"_s);
    QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f->focusWidget()->objectName(), u"TxtVno"_s) << "Esc on the first field stays";

    auto* ok = child<QCheckBox>(f, u"ChkLegendOK"_s);
    auto* na = child<QCheckBox>(f, u"ChkLegendNA"_s);
    // Clicks near the left edge, where the indicator is drawn. The centre of a wide check box can
    // lie outside its clickable part, and a click there would prove nothing about the legend.
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, ok->height() / 2));
    QTest::mouseClick(na, Qt::LeftButton, {}, QPoint(5, na->height() / 2));
    EXPECT_TRUE(ok->isChecked());
    EXPECT_FALSE(na->isChecked());
}

TEST_F(FitnessTest, TabWalksTheSheetRowByRowWithEachItemsChecksBeforeItsRemarkAndSaveLast) {
    cert::FrmFitness* f = open();
    QStringList want{u"TxtVno"_s,     u"TxtExpire"_s, u"TxtDate"_s,    u"TxtIssued"_s, u"TxtName"_s,
                     u"TxtAddress"_s, u"TxtEngno"_s,  u"TxtChassis"_s, u"TxtMake"_s,   u"TxtModel"_s,
                     u"TxtColor"_s,   u"TxtTax"_s,    u"TxtToken"_s};
    // Boxes are numbered mark by mark, so one item's boxes lie kFitnessItems apart: with 15 items,
    // item index 1 gives 1, 16, 31, 46 and 61, followed by TxtRem1_1.
    for (int item = 0; item < cert::kFitnessItems; ++item) {
        for (int mark = 0; mark < cert::kFitnessMarks; ++mark)
            want << QStringLiteral("Check1_%1").arg(mark * cert::kFitnessItems + item);
        want << QStringLiteral("TxtRem1_%1").arg(item);
    }
    want << u"TxtLetterNo"_s << u"TxtLetterValid"_s << u"CmdSave"_s;
    QStringList got;
    for (int i = 0; i < want.size(); ++i) {
        // The name is read before Tab is pressed, so the first entry is the opening focus and the
        // last is CmdSave. Comparing whole lists shows the full order when one step is wrong.
        got << f->focusWidget()->objectName();
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(got, want);
}

TEST_F(FitnessTest, SaveStoresTheRowAndOpensTheViewerOnTheTest) {
    cert::FrmFitness* f = open();
    // Overwrites the prefilled boxes with blanks. Together with the untouched TxtExpire, TxtIssued
    // and TxtTax they must be stored as "-", so blanks count as empty.
    for (const char* name : {"TxtVno", "TxtDate", "TxtName", "TxtMake", "TxtModel", "TxtEngno", "TxtChassis",
                             "TxtColor", "TxtAddress"})
        child<QLineEdit>(f, QLatin1String(name))->setText(QStringLiteral("   "));
    child<QLineEdit>(f, u"TxtToken"_s)->setText(QStringLiteral("  TK 12 "));
    child<QLineEdit>(f, u"TxtRem1_2"_s)->setText(QStringLiteral("  lights fine  "));
    child<QLineEdit>(f, u"TxtLetterNo"_s)->setText(QStringLiteral(" LA/5 "));
    // The box number splits into mark * 15 + item. 0 is item 0, mark 0, stored in chk1a; 74 = 4 *
    // 15 + 14 is chk15e; 16 = 1 * 15 + 1 is chk2b.
    child<QCheckBox>(f, u"Check1_0"_s)->setChecked(true);  // item 1, fitment
    child<QCheckBox>(f, u"Check1_74"_s)->setChecked(true); // item 15, test
    child<QCheckBox>(f, u"Check1_16"_s)->setChecked(true); // item 2, make/tyre/rating
    child<QPushButton>(f, u"CmdSave"_s)->setFocus();
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);

    const QVector<db::Row> rows = s.main().query(QStringLiteral("SELECT * FROM Fitness"));
    ASSERT_EQ(rows.size(), 1);
    const db::Row& r = rows.first();
    EXPECT_EQ(r.text(u"jobno"_s), u"BH100"_s);
    for (const char* c : {"Vno", "expire", "Dte", "Issued", "Cname", "Caddress", "Engno", "chassisno", "make",
                          "model", "colr", "tax"})
        EXPECT_EQ(r.text(QLatin1String(c)), u"-"_s) << c;
    EXPECT_EQ(r.text(u"Token"_s), u"TK 12"_s);
    // Controls count from 0 and columns from 1, so TxtRem1_2 lands in Rem3. Remarks and the token
    // are trimmed, unlike the letter number below.
    EXPECT_EQ(r.text(u"Rem3"_s), u"lights fine"_s);
    EXPECT_EQ(r.text(u"LetterNo"_s), u" LA/5 "_s) << "as typed";
    EXPECT_EQ(r.text(u"chk1a"_s), u"OK"_s);
    EXPECT_EQ(r.text(u"chk15e"_s), u"OK"_s);
    EXPECT_EQ(r.text(u"chk2b"_s), u"OK"_s);
    // chk1b and chk2a are the neighbours of ticked boxes; they would read OK if item and mark were
    // swapped or shifted by one.
    EXPECT_EQ(r.text(u"chk1b"_s), u"NA"_s);
    EXPECT_EQ(r.text(u"chk2a"_s), u"NA"_s);

    // The viewer takes the screen's place, on the test just stored.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* viewer = qobject_cast<cert::FrmReportshow*>(frame.topScreen());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->mode(), ViewerMode::JustCompleted);
    // The viewer takes over the checklist's opener, and the checklist itself is gone from the
    // stack.
    EXPECT_EQ(frame.openerOf(viewer), mainScreen);
    EXPECT_FALSE(frame.screens().contains(f));
    EXPECT_EQ(viewer->findChild<QListView*>(QStringLiteral("List1"))->model()->index(0, 0).data().toString(),
              u"BH100"_s);
}

TEST_F(FitnessTest, AllBoxesClearStoresNAInEveryCheckColumn) {
    cert::FrmFitness* f = open();
    QTest::mouseClick(child<QPushButton>(f, u"CmdSave"_s), Qt::LeftButton);
    const db::Row r = s.main().first(QStringLiteral("SELECT * FROM Fitness WHERE jobno = 'BH100'"));
    ASSERT_FALSE(r.isEmpty());
    int na = 0;
    // The columns come from the schema, so the check does not depend on a second list of names
    // kept here.
    const schema::Table& t = schema::table(QStringLiteral("Fitness"));
    for (const schema::Column& c : t.columns)
        if (c.name.startsWith(QLatin1String("chk"))) {
            EXPECT_EQ(r.text(c.name), u"NA"_s) << c.name.toStdString();
            ++na;
        }
    // Guards the loop above: if no column name began with chk, it would pass without checking
    // anything.
    EXPECT_EQ(na, 75);
}

TEST(FitnessLookup, TheSheetsFindATestsChecklistByItsIndex) {
    TempStation station;
    db::Connection& main = station.main();
    // The first pass uses the index of a newly created station; the second drops it and has
    // EnsureLookupIndexes put it back.
    for (bool older : {false, true}) {
        if (older) { // a station from before the index
            main.exec(QStringLiteral("DROP INDEX IF EXISTS fitness_jobno"));
            EnsureLookupIndexes(main, false);
        }
        QStringList plan;
        for (const db::Row& r :
             main.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Fitness WHERE jobno = ?"),
                        {QStringLiteral("BH1")}))
            plan << r.text(QStringLiteral("detail"));
        // SQLite names the chosen index in the detail column, and a plan may have several rows, so
        // they are joined before the search. The table can stay empty because only the plan is
        // examined.
        EXPECT_TRUE(plan.join(u';').contains(QStringLiteral("USING INDEX fitness_jobno"))) << older;
    }
}

} // namespace
} // namespace fx::test
