// The look-ups that run on every test stay fast on ten years of tests: each is served by its index on a new
// station and on an older one brought up to date, and no plain index on Result exists (without statistics the
// planner picks it for list queries it slows down).
#include "TempStation.h"
#include "store/Upgrade.h"
#include "testing/EntryLookups.h"
#include "testing/TestStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

QString plan(db::Connection& c, const QString& sql, const db::Params& params) {
    QStringList details;
    for (const db::Row& r : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
        details << r.text(QStringLiteral("detail"));
    return details.join(QStringLiteral("; "));
}

TEST(LookupPlans, EveryTestsLookUpsUseTheirIndexesAndResultHasNoPlainIndex) {
    TempStation station;
    db::Connection& main = station.main();
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older station" : "a new station");
        if (older) { // a station from before these indexes
            for (const char* name : {"reading_customername", "reading_vehiclecolor", "reading_rejected"})
                main.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name)));
            EnsureLookupIndexes(main, false);
        }
        EXPECT_EQ(plan(main, QString::fromLatin1(kCustomerNamesPageSql), {QStringLiteral("A"), 200}),
                  QStringLiteral("SEARCH TABLE reading USING COVERING INDEX reading_customername "
                                 "(Customername>?)"));
        EXPECT_EQ(plan(main, QString::fromLatin1(kNextColourSql), {QStringLiteral("A")}),
                  QStringLiteral("SEARCH TABLE reading USING COVERING INDEX reading_vehiclecolor "
                                 "(vehiclecolor>?)"));
        EXPECT_EQ(plan(main, QString::fromLatin1(kRejectedCountSql), {}),
                  QStringLiteral("SCAN TABLE reading USING COVERING INDEX reading_rejected"));
        // A day's list still goes by its date, rejections or not.
        EXPECT_TRUE(
            plan(main,
                 QStringLiteral("SELECT * FROM reading WHERE Testdate BETWEEN ? AND ? AND Result <> 'PASS'"),
                 {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")})
                .contains(QStringLiteral("(Testdate>? AND Testdate<?)")));
        for (const db::Row& r : main.query(QStringLiteral(
                 "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'reading'"))) {
            const QString sql = r.text(QStringLiteral("sql"));
            if (!sql.contains(QLatin1String("(Result)"), Qt::CaseInsensitive)) continue;
            EXPECT_TRUE(sql.contains(QLatin1String("WHERE"), Qt::CaseInsensitive)) << sql.toStdString();
        }
    }
}

TEST(LookupPlans, EarlierColoursAreEachColourOnceWithoutThePlaceholder) {
    TempStation station;
    for (const char* colour : {"WHITE", "*****", "RED", "WHITE", "", "BLUE", "RED"})
        station.insertReading({{u"vehiclecolor"_s, QString::fromLatin1(colour)}});
    station.insertReading({{u"vehiclecolor"_s, QVariant()}});
    EXPECT_EQ(EarlierColours(station.main()), (QStringList{u"BLUE"_s, u"RED"_s, u"WHITE"_s}));
}

} // namespace
} // namespace fx::test
