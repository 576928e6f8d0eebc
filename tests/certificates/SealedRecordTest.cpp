// What the viewer does with sealed records and the uniform certificate: its own changes keep a test's seal,
// and a station set to the uniform certificate prints it for passes and rejections alike.
#include "ViewerStation.h"

#include "certificates/Frm_Bihar.h"
#include "certificates/ViewerActions.h"
#include "store/RecordSeal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Checks that a test's seal survives the viewer's own changes and fails after a direct SQL update,
// and how the viewer then treats printing. A reading is inserted, sealed with a fresh key and only
// then changed, because the seal has to describe the record as it was before the change. Results
// are read from the seal check, the altered label, the scripted questions and the printed output.
// Report windows are found by scanning the application's top-level widgets, so a test deletes the
// one it opened before searching again; null means none is open.
report::ReportViewer* reportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<report::ReportViewer*>(w)) return r;
    return nullptr;
}

TEST(SealedRecord, TheViewersOwnCancelAndRemarksKeepTheSeal) {
    ViewerStation s(QStringLiteral("DL"));
    const QString key = seal::NewSealKey();
    // Two tests are sealed one after the other, so the chain check below covers a change to the
    // first record as well as to the last.
    for (const char* serial : {"D1", "D2"}) {
        s.insertReading(
            {{u"Serialno"_s, QLatin1String(serial)}, {u"Testdate"_s, QDate(2024, 1, 15)}, {u"Fee"_s, 100}});
        seal::SealTest(s.main(), key, QLatin1String(serial));
    }
    EXPECT_EQ(cert::cancelTest(s.main(), QStringLiteral("D1"), key), cert::CancelOutcome::Cancelled);
    // The remark goes in with spaces around it: the seal must match the text as it ends up in the
    // row, or the chain check below fails.
    cert::saveRemarks(s.main(), QStringLiteral("D2"), QStringLiteral(" RECHECKED "), key);
    EXPECT_TRUE(seal::VerifyChain(s.main(), key).clean());
    EXPECT_EQ(seal::CheckTest(s.main(), key, QStringLiteral("D1")), seal::SealState::Valid);
    // The same change made outside the program does not verify.
    s.main().exec(u"UPDATE reading SET Remarks = 'EDITED' WHERE Serialno = 'D2'"_s);
    // Also shows that the seal covers Remarks, so the clean result after saveRemarks() was not
    // simply that column being left out.
    EXPECT_EQ(seal::CheckTest(s.main(), key, QStringLiteral("D2")), seal::SealState::Altered);
}

TEST(SealedRecord, AStationSetToTheUniformCertificatePrintsItForPassAndRejection) {
    for (const char* result : {"PASS", "FAIL"}) {
        SCOPED_TRACE(result);
        // Each result gets a station of its own, so the serial number M1 can be used in both
        // rounds.
        ViewerStation s(QStringLiteral("MH"));
        s.ctx.settings.uniformCertificate = true;
        s.insertReading({{u"Serialno"_s, u"M1"_s}, {u"Result"_s, QLatin1String(result)}});
        auto v = s.open(4, QStringLiteral("M1"));
        QTest::keyClick(v.get(), Qt::Key_P);
        report::ReportViewer* window = reportWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->layout().name(), QStringLiteral("RptUniformCertificate"));
        // Without this the second round's search could return the first round's window and pass
        // without a new print.
        delete window;
    }
}

TEST(SealedRecord, CancellingOnTheViewerIsNotAnAlteration) {
    ViewerStation s(QStringLiteral("DL"));
    // Here the key is in the station's settings, where the viewer has to find it by itself; the
    // first test handed it to the functions directly.
    s.ctx.settings.sealKey = seal::NewSealKey();
    s.insertReading({{u"Serialno"_s, u"D1"_s}, {u"Testdate"_s, QDate(2024, 1, 15)}, {u"Fee"_s, 100}});
    seal::SealTest(s.main(), s.ctx.settings.sealKey, QStringLiteral("D1"));
    auto v = s.open(4, QStringLiteral("D1"));
    s.prompter.expectMessage(u"Test cancelled"_s);
    QTest::keyClick(v->findChild<QWidget*>(QStringLiteral("List1")), Qt::Key_C, Qt::ControlModifier);
    // Moves the station's clock on before the record is read, so the checks also cover what the
    // viewer does some time after the key press.
    s.clock.advance(2500);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_EQ(s.main().first(u"SELECT cancel FROM reading WHERE Serialno = 'D1'"_s).text(0),
              QStringLiteral("1"));
    EXPECT_EQ(seal::CheckTest(s.main(), s.ctx.settings.sealKey, QStringLiteral("D1")),
              seal::SealState::Valid);
    // The record did change after sealing, but through the viewer, so the label must stay hidden.
    EXPECT_FALSE(v->findChild<QWidget*>(QStringLiteral("LbAltered"))->isVisible());
}

TEST(SealedRecord, TheViewerMarksAnAlteredTestAndPrintsItOnlyWhenConfirmed) {
    ViewerStation s(QStringLiteral("MH"));
    s.ctx.settings.sealKey = seal::NewSealKey();
    for (const char* serial : {"M1", "M2"}) {
        s.insertReading({{u"Serialno"_s, QLatin1String(serial)}, {u"Result"_s, u"FAIL"_s}});
        seal::SealTest(s.main(), s.ctx.settings.sealKey, QLatin1String(serial));
    }
    // Only M2 is changed after sealing; M1 stays as sealed and serves as the comparison that must
    // print without a question.
    s.main().exec(u"UPDATE reading SET Result = 'PASS' WHERE Serialno = 'M2'"_s); // outside the program
    const QString question =
        QStringLiteral("RECORD ALTERED: this test was changed outside the program after it "
                       "was stored. Print its certificate anyway?");
    {
        // The inner block destroys M1's viewer before M2's is opened.
        auto v = s.open(4, QStringLiteral("M1"));
        EXPECT_FALSE(v->findChild<QWidget*>(QStringLiteral("LbAltered"))->isVisible());
        QTest::keyClick(v.get(), Qt::Key_P); // no question: the scripted prompter fails on any
        ASSERT_NE(reportWindow(), nullptr);
        delete reportWindow();
    }
    auto v = s.open(4, QStringLiteral("M2"));
    EXPECT_TRUE(v->findChild<QWidget*>(QStringLiteral("LbAltered"))->isVisible());
    // The answer No must leave no report window. The next P has to ask again, so a refusal is not
    // remembered and a Yes can still follow it.
    s.prompter.expectQuestion(question, false);
    QTest::keyClick(v.get(), Qt::Key_P);
    EXPECT_EQ(reportWindow(), nullptr);
    s.prompter.expectQuestion(question, true);
    QTest::keyClick(v.get(), Qt::Key_P);
    EXPECT_TRUE(s.prompter.allConsumed());
    ASSERT_NE(reportWindow(), nullptr);
    delete reportWindow();
}

TEST(SealedRecord, BiharAsksBeforeEveryPrintOfAnAlteredCommercialTest) {
    ViewerStation s(QStringLiteral("BH"));
    s.ctx.settings.sealKey = seal::NewSealKey();
    QTemporaryDir out;
    s.ctx.settings.printFolder = out.path();
    // Sealed as FAIL and turned into PASS below, so the altered record is one that would now print
    // as a pass.
    s.insertReading({{u"Serialno"_s, u"B1"_s}, {u"Result"_s, u"FAIL"_s}, {u"VHMODE"_s, 1}});
    seal::SealTest(s.main(), s.ctx.settings.sealKey, QStringLiteral("B1"));
    s.main().exec(u"UPDATE reading SET Result = 'PASS' WHERE Serialno = 'B1'"_s); // outside the program
    const QString question =
        QStringLiteral("RECORD ALTERED: this test was changed outside the program after it "
                       "was stored. Print its certificate anyway?");
    auto v = s.open(4, QStringLiteral("B1"));
    ASSERT_TRUE(v->findChild<QWidget*>(QStringLiteral("LbAltered"))->isVisible());
    // P and F10: No stops the print before its own question.
    for (Qt::Key k : {Qt::Key_P, Qt::Key_F10}) {
        // Only the altered question is scripted. If the print went on after No, Bihar's own
        // question would come up unexpected.
        s.prompter.expectQuestion(question, false);
        QTest::keyClick(v.get(), k);
        EXPECT_TRUE(s.prompter.allConsumed()) << k;
    }
    // Gives a delayed print time to happen, so that the empty folders below prove it was stopped
    // and not merely late.
    s.clock.advance(2000);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    // The data folder is checked as well as the print folder, since a B1.pdf there would also mean
    // that the print had gone ahead.
    EXPECT_FALSE(QFileInfo::exists(QDir(s.ctx.folder.dataDir()).filePath(QStringLiteral("B1.pdf"))));

    // Yes goes on to the sheets.
    s.prompter.allowMessages(true); // where the print went
    // The order is part of the check: first the warning about the altered record, then Bihar's own
    // question, answered with 1.
    s.prompter.expectQuestion(question, true).expectInput(QLatin1String(cert::kBiharQuestion), u"1"_s);
    QTest::keyClick(v.get(), Qt::Key_P);
    s.clock.advance(1000);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("Rpt_Bihar_B1_*.pdf")}).size(), 1);
}

} // namespace
} // namespace fx::test
