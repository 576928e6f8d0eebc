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

namespace fx::test {
namespace {

template <class T = QWidget> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
}

class FitnessTest : public ::testing::Test {
protected:
    ViewerStation s{QStringLiteral("BH")};
    MDIForm1 frame{s.clock};
    QWidget* mainScreen = new QWidget;

    FitnessTest() {
        s.ctx.frame = &frame;
        cert::RegisterCertificateScreens(s.ctx, frame);
        frame.show();
        frame.push(mainScreen);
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
        s.ctx.currentSerialNo = QStringLiteral("BH100");
        s.insertReading({{"Serialno", "BH100"}, {"VHMODE", 1}});
    }

    cert::FrmFitness* open() {
        EXPECT_TRUE(frame.openScreen(QLatin1String(screens::kFitness), mainScreen));
        return qobject_cast<cert::FrmFitness*>(frame.topScreen());
    }
};

TEST_F(FitnessTest, OpensWithTheTestsValuesAndTheBiharRemarks) {
    cert::FrmFitness* f = open();
    ASSERT_NE(f, nullptr);
    const auto box = [f](const char* name) { return child<QLineEdit>(f, QLatin1String(name))->text(); };
    EXPECT_EQ(box("TxtVno"), "BR01GA7007");
    EXPECT_EQ(box("TxtDate"), "05/03/2024");
    EXPECT_EQ(box("TxtName"), "SITA DEVI");
    EXPECT_EQ(box("TxtMake"), "TATA");
    EXPECT_EQ(box("TxtModel"), "407");
    EXPECT_EQ(box("TxtEngno"), "ENG77");
    EXPECT_EQ(box("TxtChassis"), "CH88");
    EXPECT_EQ(box("TxtColor"), "WHITE");
    EXPECT_EQ(box("TxtAddress"), "BORING ROAD, PATNA");
    EXPECT_TRUE(box("TxtExpire").isEmpty());
    EXPECT_EQ(box("TxtRem1_0"), "-");
    EXPECT_EQ(box("TxtRem1_1"), "Beam focus as per Annexure VII.");
    EXPECT_EQ(box("TxtRem1_14"), "Check freeplay as per rule 98 for vehicles with steering wheel.");
    // A remark wider than its box reads from its start: the box is scrolled to its beginning.
    auto* longRemark = child<QLineEdit>(f, "TxtRem1_14");
    ASSERT_GT(longRemark->fontMetrics().horizontalAdvance(longRemark->text()), longRemark->width());
    EXPECT_EQ(longRemark->cursorPosition(), 0);
    EXPECT_EQ(child<QLabel>(f, "LbItem1")->text(), "High Tension cable");
    EXPECT_EQ(child<QLabel>(f, "LbItem6")->text(), "Rear/View Miror");
    EXPECT_EQ(f->findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^Check1_\\d+$"))).size(), 75);
    EXPECT_EQ(f->focusWidget(), child(f, "TxtVno"));

    // Elsewhere item 1 is the spark plug and the remarks start empty.
    frame.closeScreen(f);
    s.ctx.profile.StateCode = QStringLiteral("KA");
    cert::FrmFitness* other = open();
    EXPECT_EQ(child<QLabel>(other, "LbItem1")->text(), "Spark Plug");
    EXPECT_TRUE(child<QLineEdit>(other, "TxtRem1_1")->text().isEmpty());
}

TEST_F(FitnessTest, EnterAndEscWalkTheFieldsInOrderAndTheLegendCannotChange) {
    cert::FrmFitness* f = open();
    const QStringList order{
        "TxtVno",      "TxtExpire",      "TxtDate",    "TxtIssued",  "TxtName",    "TxtAddress", "TxtEngno",
        "TxtChassis",  "TxtMake",        "TxtModel",   "TxtColor",   "TxtTax",     "TxtToken",   "TxtRem1_0",
        "TxtRem1_1",   "TxtRem1_2",      "TxtRem1_3",  "TxtRem1_4",  "TxtRem1_5",  "TxtRem1_6",  "TxtRem1_7",
        "TxtRem1_8",   "TxtRem1_9",      "TxtRem1_10", "TxtRem1_11", "TxtRem1_12", "TxtRem1_13", "TxtRem1_14",
        "TxtLetterNo", "TxtLetterValid", "CmdSave"};
    for (int i = 0; i + 1 < order.size(); ++i) {
        ASSERT_EQ(f->focusWidget()->objectName(), order[i]);
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(f->focusWidget()->objectName(), "CmdSave");
    for (int i = order.size() - 1; i > 0; --i) {
        ASSERT_EQ(f->focusWidget()->objectName(), order[i]);
        QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    }
    EXPECT_EQ(f->focusWidget()->objectName(), "TxtVno");
    QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f->focusWidget()->objectName(), "TxtVno") << "Esc on the first field stays";

    auto* ok = child<QCheckBox>(f, "ChkLegendOK");
    auto* na = child<QCheckBox>(f, "ChkLegendNA");
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, ok->height() / 2));
    QTest::mouseClick(na, Qt::LeftButton, {}, QPoint(5, na->height() / 2));
    EXPECT_TRUE(ok->isChecked());
    EXPECT_FALSE(na->isChecked());
}

TEST_F(FitnessTest, TabWalksTheSheetRowByRowWithEachItemsChecksBeforeItsRemarkAndSaveLast) {
    cert::FrmFitness* f = open();
    QStringList want{"TxtVno",     "TxtExpire", "TxtDate",  "TxtIssued", "TxtName", "TxtAddress", "TxtEngno",
                     "TxtChassis", "TxtMake",   "TxtModel", "TxtColor",  "TxtTax",  "TxtToken"};
    for (int item = 0; item < cert::kFitnessItems; ++item) {
        for (int mark = 0; mark < cert::kFitnessMarks; ++mark)
            want << QStringLiteral("Check1_%1").arg(mark * cert::kFitnessItems + item);
        want << QStringLiteral("TxtRem1_%1").arg(item);
    }
    want << "TxtLetterNo"
         << "TxtLetterValid"
         << "CmdSave";
    QStringList got;
    for (int i = 0; i < want.size(); ++i) {
        got << f->focusWidget()->objectName();
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(got, want);
}

TEST_F(FitnessTest, SaveStoresTheRowAndOpensTheViewerOnTheTest) {
    cert::FrmFitness* f = open();
    for (const char* name : {"TxtVno", "TxtDate", "TxtName", "TxtMake", "TxtModel", "TxtEngno", "TxtChassis",
                             "TxtColor", "TxtAddress"})
        child<QLineEdit>(f, QLatin1String(name))->setText(QStringLiteral("   "));
    child<QLineEdit>(f, "TxtToken")->setText(QStringLiteral("  TK 12 "));
    child<QLineEdit>(f, "TxtRem1_2")->setText(QStringLiteral("  lights fine  "));
    child<QLineEdit>(f, "TxtLetterNo")->setText(QStringLiteral(" LA/5 "));
    child<QCheckBox>(f, "Check1_0")->setChecked(true);  // item 1, fitment
    child<QCheckBox>(f, "Check1_74")->setChecked(true); // item 15, test
    child<QCheckBox>(f, "Check1_16")->setChecked(true); // item 2, make/tyre/rating
    child<QPushButton>(f, "CmdSave")->setFocus();
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);

    const QVector<db::Row> rows = s.main().query(QStringLiteral("SELECT * FROM Fitness"));
    ASSERT_EQ(rows.size(), 1);
    const db::Row& r = rows.first();
    EXPECT_EQ(r.text("jobno"), "BH100");
    for (const char* c : {"Vno", "expire", "Dte", "Issued", "Cname", "Caddress", "Engno", "chassisno", "make",
                          "model", "colr", "tax"})
        EXPECT_EQ(r.text(QLatin1String(c)), "-") << c;
    EXPECT_EQ(r.text("Token"), "TK 12");
    EXPECT_EQ(r.text("Rem3"), "lights fine");
    EXPECT_EQ(r.text("LetterNo"), " LA/5 ") << "as typed";
    EXPECT_EQ(r.text("chk1a"), "OK");
    EXPECT_EQ(r.text("chk15e"), "OK");
    EXPECT_EQ(r.text("chk2b"), "OK");
    EXPECT_EQ(r.text("chk1b"), "NA");
    EXPECT_EQ(r.text("chk2a"), "NA");

    // The viewer takes the screen's place, on the test just stored.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* viewer = qobject_cast<cert::FrmReportshow*>(frame.topScreen());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->mode(), ViewerMode::JustCompleted);
    EXPECT_EQ(frame.openerOf(viewer), mainScreen);
    EXPECT_FALSE(frame.screens().contains(f));
    EXPECT_EQ(viewer->findChild<QListView*>(QStringLiteral("List1"))->model()->index(0, 0).data().toString(),
              "BH100");
}

TEST_F(FitnessTest, AllBoxesClearStoresNAInEveryCheckColumn) {
    cert::FrmFitness* f = open();
    QTest::mouseClick(child<QPushButton>(f, "CmdSave"), Qt::LeftButton);
    const db::Row r = s.main().first(QStringLiteral("SELECT * FROM Fitness WHERE jobno = 'BH100'"));
    ASSERT_FALSE(r.isEmpty());
    int na = 0;
    const schema::Table& t = schema::table(QStringLiteral("Fitness"));
    for (const schema::Column& c : t.columns)
        if (c.name.startsWith(QLatin1String("chk"))) {
            EXPECT_EQ(r.text(c.name), "NA") << c.name.toStdString();
            ++na;
        }
    EXPECT_EQ(na, 75);
}

TEST(FitnessLookup, TheSheetsFindATestsChecklistByItsIndex) {
    TempStation station;
    db::Connection& main = station.main();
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
        EXPECT_TRUE(plan.join(u';').contains(QStringLiteral("USING INDEX fitness_jobno"))) << older;
    }
}

} // namespace
} // namespace fx::test
