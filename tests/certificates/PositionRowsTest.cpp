// The position rows in memory: what the loaders read, add to older tables and give for an empty table.
#include "ViewerStation.h"

#include "certificates/CertificatePositions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// The tables are changed first, since the context keeps copies that loadPositionRows() fills
// through the loaders installed just before it. The two tables get different Opax values, 1500 and
// 2500, so a mix-up of the rows would show.
TEST(PositionRows, LoadsBothRowsByNameIntoTheContext) {
    ViewerStation s;
    s.main().exec(u"UPDATE printersetting SET Opax = 1500, chkOpa = 1, GAPY = 350, PUCBACKGROUND = '255'"_s);
    s.main().exec(u"UPDATE rejprintersetting SET Opax = 2500, Orientation = 0"_s);
    cert::InstallPositionLoaders(s.ctx);
    s.ctx.loadPositionRows();
    const PositionRow& pass = s.ctx.certificatePositions;
    const PositionRow& rej = s.ctx.rejCertificatePositions;
    EXPECT_TRUE(pass.stored && rej.stored);
    EXPECT_EQ(pass("Opax"), 1500);
    // The column was written as chkOpa, so this lookup also proves that names match whatever their
    // case.
    EXPECT_EQ(pass("CHKOPA"), 1);
    EXPECT_EQ(pass("GAPY"), 350);
    EXPECT_EQ(pass.pucBackground, u"255"_s);
    EXPECT_EQ(pass("Orientation"), 1);
    EXPECT_EQ(rej("Opax"), 2500);
    EXPECT_EQ(rej("Orientation"), 0);
}

// Both tables are rebuilt with three columns, one of them null. The loader has to add what is
// lacking before it reads, and the rejection table is checked before the pass loader runs.
TEST(PositionRows, OlderTablesGainTheirColumnsAndUnsavedValuesReadZero) {
    ViewerStation s;
    for (const char* table : {"printersetting", "rejprintersetting"}) {
        s.main().exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        s.main().exec(QStringLiteral("CREATE TABLE %1 (Jobnox INTEGER, JobnoY INTEGER, PHOTOWIDTH INTEGER)")
                          .arg(QLatin1String(table)));
        s.main().exec(QStringLiteral("INSERT INTO %1 VALUES (1200, NULL, 3690)").arg(QLatin1String(table)));
    }
    const PositionRow rej = cert::RejCertificatePositions(s.main());
    EXPECT_EQ(rej("Jobnox"), 1200);
    EXPECT_EQ(rej("JobnoY"), 0) << "a value never saved";
    EXPECT_EQ(rej("Addressx"), 0);
    const db::Row r = s.main().first(u"SELECT * FROM rejprintersetting"_s);
    for (const char* col :
         {"Addressx", "Addressy", "ChkAddress", "Statex", "Statey", "ChkState", "OTX", "OTY", "ChkOT"})
        EXPECT_EQ(r.value(QLatin1String(col)), 0) << col;
    // The colour columns belong to the pass table alone, so loading the rejection row must not add
    // them here.
    EXPECT_FALSE(r.has(u"PUCBACKGROUND"_s));

    const PositionRow pass = cert::CertificatePositions(s.main());
    EXPECT_EQ(pass.pucBackground, u"0"_s);
    EXPECT_EQ(s.main().first(u"SELECT FITNESSFOREGROUND FROM printersetting"_s).text(0), u"0"_s);
    // The width comes from the table, 3690, while the height has no stored value and falls back to
    // 2500.
    EXPECT_EQ(pass.photoTwips(), QSize(3690, 2500)) << "a height never saved takes the design height";
}

// With no row, ordinary positions read 0 but the photo still needs a usable size. At 15 twips a
// pixel, whole-number division gives 4300 / 15 = 286 by 2500 / 15 = 166.
TEST(PositionRows, AnEmptyTableGivesTheDesignValues) {
    ViewerStation s;
    s.main().exec(u"DELETE FROM printersetting"_s);
    s.ctx.certificatePositions = cert::CertificatePositions(s.main());
    EXPECT_FALSE(s.ctx.certificatePositions.stored);
    EXPECT_EQ(s.ctx.certificatePositions("Opax"), 0);
    EXPECT_EQ(s.ctx.certificatePositions.photoTwips(), QSize(4300, 2500));
    s.insertReading({{u"Serialno"_s, u"E1"_s}});
    auto v = s.open(4, u"E1"_s);
    EXPECT_EQ(v->findChild<QWidget*>(u"Image1"_s)->size(), QSize(4300 / 15, 2500 / 15));
}

// Table and copy disagree on purpose: 3690 x 2270 from the copy gives 246 x 151 pixels, whereas a
// fresh read of the table would give 400 x 300.
TEST(PositionRows, TheViewerSizesItsPhotoFromTheCopyNotTheTable) {
    ViewerStation s;
    s.main().exec(u"UPDATE printersetting SET PHOTOWIDTH = 6000, PHOTOHEIGHT = 4500"_s);
    s.ctx.certificatePositions.set(u"PHOTOWIDTH"_s, 3690);
    s.ctx.certificatePositions.set(u"PHOTOHEIGHT"_s, 2270);
    s.insertReading({{u"Serialno"_s, u"E1"_s}});
    auto v = s.open(4, u"E1"_s);
    EXPECT_EQ(v->photoTwips(), QSize(3690, 2270));
    EXPECT_EQ(v->findChild<QWidget*>(u"Image1"_s)->size(), QSize(3690 / 15, 2270 / 15));
}

} // namespace
} // namespace fx::test
