// The pre-printed certificate's two waits with the operator moving on: each sheet that comes out of the
// printer carries the test its key was pressed on, and a second P on the same test prints nothing more.
#include "CupsDaemon.h"
#include "PdfText.h"
#include "SheetMatch.h"
#include "ViewerStation.h"

#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

class PrePrintedWait : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!CupsDaemon::possible(&why)) GTEST_SKIP() << why.toStdString();
        cups = std::make_unique<CupsDaemon>();
        ASSERT_TRUE(cups->ok()) << cups->error().toStdString();
        s = std::make_unique<ViewerStation>(QStringLiteral("KA"));
        s->ctx.settings.printFolder = out.filePath(QStringLiteral("printed"));
        s->ctx.profile.CertificateFormat = 1;
        PositionRow& pass = s->ctx.certificatePositions;
        pass.set(u"VehiclenoX"_s, 1000);
        pass.set(u"VehicleNoY"_s, 1200);
        pass.set(u"ChkVehicleNo"_s, 1);
        pass.set(u"Orientation"_s, 1);
        const QDate day(2024, 1, 31);
        s->insertReading({{u"Serialno"_s, u"KA0001"_s},
                          {u"VehicleNo"_s, u"KA01AA1111"_s},
                          {u"Result"_s, u"PASS"_s},
                          {u"Testdate"_s, day}});
        s->insertReading({{u"Serialno"_s, u"KA0002"_s},
                          {u"VehicleNo"_s, u"KA02BB2222"_s},
                          {u"Result"_s, u"PASS"_s},
                          {u"Testdate"_s, day}});
        s->request.from = day;
        s->request.to = day;
    }
    void TearDown() override {
        s.reset();
        cups.reset();
    }
    // The vehicle numbers on a printed sheet.
    static QStringList vehiclesOn(const QString& pdf) {
        const PdfText text = PdfText::read(pdf);
        QStringList found;
        for (const char* v : {"KA01AA1111", "KA02BB2222"})
            if (text.find(QLatin1String(v))) found << QLatin1String(v);
        return found;
    }
    QStringList copies(const char* serial) const {
        const QDir folder(s->ctx.settings.printFolder);
        QStringList paths;
        for (const QString& f :
             folder.entryList({QStringLiteral("RptPrePrinted_%1_*.pdf").arg(QLatin1String(serial))}))
            paths << folder.filePath(f);
        return paths;
    }

    std::unique_ptr<CupsDaemon> cups;
    std::unique_ptr<ViewerStation> s;
    QTemporaryDir out;
};

TEST_F(PrePrintedWait, PThenDownAndPWithinTheWaitPrintsEachTestOnItsOwnSheetOnce) {
    auto v = s->open(1); // the day's list: KA0001, KA0002
    auto* list = v->findChild<QListView*>(QStringLiteral("List1"));
    ASSERT_EQ(list->model()->rowCount(), 2);
    QTest::keyClick(list, Qt::Key_P);
    s->clock.advance(300);
    QTest::keyClick(list, Qt::Key_P); // the same test again during its wait: nothing more
    QTest::keyClick(list, Qt::Key_Down);
    s->clock.advance(200);
    QTest::keyClick(list, Qt::Key_P); // KA0002 is filled and bound while KA0001 waits to print
    s->clock.advance(6000);
    EXPECT_TRUE(s->prompter.shown().empty());

    // The print folder's copy of each test carries its own vehicle, and each of the printer's two sheets
    // is the picture of one of them (the print system draws the words as outlines).
    ASSERT_EQ(copies("KA0001").size(), 1);
    ASSERT_EQ(copies("KA0002").size(), 1);
    const QString copyA = copies("KA0001").first(), copyB = copies("KA0002").first();
    EXPECT_EQ(vehiclesOn(copyA), QStringList{u"KA01AA1111"_s});
    EXPECT_EQ(vehiclesOn(copyB), QStringList{u"KA02BB2222"_s});
    const QStringList sheets = cups->waitForPdfs(2);
    ASSERT_EQ(sheets.size(), 2) << cups->log().toStdString();
    QStringList matched;
    for (const QString& sheet : sheets)
        for (const auto& [copy, name] : {std::pair{copyA, "A"}, std::pair{copyB, "B"}}) {
            const SheetMatch m = matchSheet(copy, sheet, 1, 1.0);
            ASSERT_TRUE(m.ok) << m.error.toStdString();
            if (m.misplaced.isEmpty()) matched << QLatin1String(name);
        }
    matched.sort();
    EXPECT_EQ(matched, (QStringList{u"A"_s, u"B"_s})) << "each sheet is one test's, and each test has one";

    // Once its sheet is out the same test prints again.
    QTest::keyClick(list, Qt::Key_P);
    s->clock.advance(2000);
    EXPECT_EQ(copies("KA0002").size(), 2);
    EXPECT_EQ(cups->waitForPdfs(3).size(), 3);
}

} // namespace
} // namespace fx::test
