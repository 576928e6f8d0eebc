// Every summary, list and statement layout composed with the longest data a station accepts: the longest
// station lines and vehicle fields the screens take, a 40-character category, six-digit counts, amounts
// with paise and addresses in Indian scripts. FX_LAYOUT_PDF_DIR, when set, keeps each PDF there for a look.
#include "TempStation.h"
#include "data/DataEnvironment.h"
#include "platform/report/PageCheck.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "reports/GujaratSummary.h"
#include "reports/ReportPeriod.h"
#include "reports/StateLayouts.h"
#include "reports/StateStatements.h"
#include "reports/SummaryLayouts.h"
#include "reports/YearLayouts.h"
#include "reports/YearlySummaries.h"
#include "store/StationProfile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace fx::reports;
using fx::test::TempStation;

namespace {

// A fixed print time, so the pages come out the same on each run.
const QDateTime kNow(QDate(2024, 3, 30), QTime(23, 58, 59));
const QDate kDay(2024, 3, 12);

// The longest values the station profile editor (30 characters a line, 15 for the code) and the entry
// screen (15 for the vehicle number, 26 for make and model, 30 for the remarks) take.
fx::StationProfile longStation() {
    // Name and code use their full width: "SHRI MAHALAKSHMI AUTO EMISSION" is 30 characters and
    // "KA-51-PUC-00042" is 15. The second address line and the state mix scripts, whose glyphs
    // differ in width and height from Latin ones.
    fx::StationProfile p;
    p.StationName = QStringLiteral("SHRI MAHALAKSHMI AUTO EMISSION");
    p.AddressLine1 = QStringLiteral("PLOT 1234, WESTERN EXPRESSWAY");
    p.AddressLine2 = QStringLiteral("ಮಹಾಲಕ್ಷ್ಮಿ ಬಡಾವಣೆ, ಬೆಂಗಳೂರು ೫೬೦೦೮೬");
    p.StateName = QStringLiteral("पश्चिम बंगाल / ਪੰਜਾਬ / தமிழ்நாடு");
    p.PhoneNo = QStringLiteral("9876543210");
    p.CentreCode = QStringLiteral("KA-51-PUC-00042");
    return p;
}

// Exactly 40 characters. Shortening it would weaken the check for cut or overlapping text.
const QString kCategory = QStringLiteral("MEDIUM GOODS VEHICLE MULTI AXLE TRAILERS");
// Make and model are 26 characters each, the most the entry screen takes.
const QString kMake = QStringLiteral("ASHOK LEYLAND COMMERCIAL V");
const QString kModel = QStringLiteral("ECOMET STAR 1615 HE BSIV T");

// SetUp stores the readings, everyLayout fills each layout from them or from the work tables, and
// compose turns it into a document that the page check then examines.
class EveryLayout : public ::testing::Test {
protected:
    void SetUp() override {
        fx::db::Connection& db = station.main();
        // One transaction around the 140 inserts, so they are committed together and not one by
        // one.
        db.begin();
        // Two days of a busy station: long fields, every result, cancelled passes, a list over pages.
        int n = 0;
        // Repeats every six readings: four passes, one failure and one aborted test.
        const char* results[] = {"PASS", "FAIL", "PASS", "ABORTED", "PASS", "PASS"};
        for (int day = 0; day < 2; ++day)
            for (int i = 0; i < 70; ++i, ++n) {
                // n runs on over both days, so serials never repeat: they go from KA51D0123400 to
                // KA51D0123539.
                const QString serial = QStringLiteral("KA51D%1").arg(123400 + n, 7, 10, QLatin1Char('0'));
                // Times are 397 seconds apart: the last, n = 139, falls at 23:19:43, so none wraps
                // past midnight. Cancelled readings (n = 4, 13, 22 and so on) fall in turn on a
                // PASS and a FAIL, and each fifth vehicle has the short category instead of the
                // long one.
                station.insertReading({
                    {u"Serialno"_s, serial},
                    {u"Testdate"_s, kDay.addDays(day)},
                    {u"Testtime"_s, QTime(8, 0).addSecs(n * 397)},
                    {u"Result"_s, QLatin1String(results[n % 6])},
                    {u"cancel"_s, n % 9 == 4 ? u"1"_s : u"0"_s},
                    {u"vehicletype"_s, n % 5 == 0 ? QStringLiteral("DELIVARYVAN") : kCategory},
                    {u"VehicleNo"_s, QStringLiteral("KA 51 MJ %1 AB").arg(1000 + n)},
                    {u"make"_s, kMake},
                    {u"model"_s, kModel},
                    {u"YrReg"_s, u"Dec,2019"_s},
                    {u"PrePrintedNo"_s, QStringLiteral("%1").arg(9876540 + n)},
                    {u"Remarks"_s, QStringLiteral("SMOKE DENSITY ABOVE LIMIT RET")},
                    {u"Oavg"_s, u"99.99"_s},
                    {u"Kavg"_s, u"9.99"_s},
                    {u"SpecIr"_s, u"1250"_s},
                    {u"SpecMr"_s, u"4850"_s},
                    {u"SpecOT"_s, u"120"_s},
                    {u"Validtill"_s, kDay.addDays(day + 364)},
                    {u"Fee"_s, 99999.90},
                });
            }
        db.commit();
    }

    // Composes the layout as the period screens do, for a printer whose default paper is Letter; the PDF
    // goes to FX_LAYOUT_PDF_DIR when it is set.
    fx::report::Document compose(fx::report::Layout& l, const QString& variant = {}) {
        // Letter is passed on purpose: a layout that did not name its own paper would take it and
        // fail the A4 check.
        fx::report::Document doc = fx::report::compose(l, kNow, QPageSize(QPageSize::Letter));
        const QString dir = qEnvironmentVariable("FX_LAYOUT_PDF_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            // The variant goes into the file name because the Karnataka layout is composed three
            // times and would otherwise overwrite its own PDF.
            fx::report::writePdf(doc, QDir(dir).filePath(l.name() + variant + QStringLiteral(".pdf")));
        }
        // Ends the layout after its pages are composed. The document is used long after that, so
        // it must not depend on the layout.
        l.terminate();
        return doc;
    }

    fx::db::Connection& db() { return station.main(); }
    TempStation station;
    // Built on the station's connection, so it has to be declared after station and is destroyed
    // before it.
    fx::data::DataEnvironment env{station.main()};
    fx::StationProfile profile = longStation();
};

// Keeps the document together with a name for the failure message, since the layout is gone by the
// time the pages are checked.
struct Sample {
    QString name;
    fx::report::Document doc;
};

std::vector<Sample>
everyLayout(EveryLayout& t, fx::data::DataEnvironment& env, fx::db::Connection& db,
            const fx::StationProfile& profile,
            const std::function<fx::report::Document(fx::report::Layout&, QString)>& compose) {
    std::vector<Sample> out;
    // Takes ownership of the layout, fills it, composes it and lets it go on return. Filling has
    // to come first, because compose also terminates the layout.
    auto add = [&](std::unique_ptr<fx::report::Layout> l,
                   const std::function<void(fx::report::Layout&)>& fill, const QString& variant = {}) {
        fill(*l);
        out.push_back({l->name() + variant, compose(*l, variant)});
    };
    (void)t;
    // The day period covers both days that SetUp stored. The month period is built from the first
    // of them.
    const ReportPeriod days = periodOf(kDay, kDay.addDays(1), false);
    const ReportPeriod months = periodOf(kDay, kDay, true);

    add(RptDailySummary(), [&](auto& l) { FillDailySummary(l, env, days, profile, kNow); });
    add(RptWBDailySummary(), [&](auto& l) { FillWBDailySummary(l, env, months, profile, kNow); });

    // Six-digit counts and long lists in the one-row work tables.
    GJ_SUMMARY(db, months.from, months.to);
    // GJ_SUMMARY has to run first, because it writes the row that this statement widens. Run the
    // other way round, the large numbers would be replaced by the real counts.
    db.exec(u"UPDATE GJ_SUM SET Tot2W = 123456, Rej2W = 123456, Pass2W = 123456, Can2W = 123456, "
            "Tottrailor = 999999, Rejtrailor = 999999, Passtrailor = 999999, Cantrailor = 999999, "
            "totcheck = 999999, totrej = 999999, totpass = 999999, totcam = 999999"_s);
    add(RptGJ_Sum(), [&](auto& l) { FillGJSum(l, env, months, profile, 999999); });

    YearCounts counts;
    // The figures agree with each other: 80000 + 2333 + 1000 = 83333 a month, and twelve months of
    // 83333 make 999996, the total set below.
    for (int m = 0; m < 12; ++m) {
        counts.tested[m] = 83333;
        counts.passed[m] = 80000;
        counts.failed[m] = 2333;
        counts.aborted[m] = 1000;
    }
    counts.totalTested = 999996;
    counts.totalPassed = 960000;
    counts.totalFailed = 27996;
    counts.totalAborted = 12000;
    add(RptYear(), [&](auto& l) { FillYear(l, env, {2023, true}, counts, profile, kNow.date()); });

    FEE_REPORT(db, months.from, months.to, QLatin1String(kAllTypes));
    // Keeps the rows of the two days and puts a six-digit count and a seven-digit amount into
    // each.
    db.exec(u"UPDATE feesummary SET type = '123456', Fee = 9876543.25"_s);
    add(RptFeeSummary(),
        [&](auto& l) { FillFeeSummary(l, env, months.from, months.to, kCategory, profile, kNow.date()); });
    YearFees fees;
    for (int m = 0; m < 12; ++m)
        fees.month[m] = 8999999.95;
    // Twelve months of 8999999.95.
    fees.total = 107999999.40;
    add(RptFeeYrSummary(), [&](auto& l) {
        FillFeeYrSummary(l, env, {2023, true}, fees, profile, kNow.date());
    });
    add(RptResultdteSummary(), [&](auto& l) {
        FillResultSummary(l, env, days.from, days.to, QStringLiteral("ABORTED"), profile, kNow.date());
    });

    // The selection decides which rows the next fill prints, so it must be made directly before
    // it. The same holds for each list below.
    selectStateList(env, StateList::DelhiDay, kDay, kDay);
    add(RptDelhi(), [&](auto& l) { FillDelhi(l, env, kDay, profile, kNow.date()); });
    selectStateList(env, StateList::KarnatakaDay, kDay, kDay);
    add(
        RptKA_report(), [&](auto& l) { FillKAReport(l, env, kDay, false, false, profile, kNow); }, u"Day"_s);
    // In FillKAReport the first flag asks for the monthly form, the second for the rejected one.
    selectStateList(env, StateList::KarnatakaRejects, kDay, kDay);
    add(
        RptKA_report(), [&](auto& l) { FillKAReport(l, env, kDay, false, true, profile, kNow); },
        u"Rejected"_s);
    selectStateList(env, StateList::KarnatakaMonth, months.from, months.to);
    add(
        RptKA_report(), [&](auto& l) { FillKAReport(l, env, kDay, true, false, profile, kNow); }, u"Month"_s);

    // Writes the summary row, then widens its numbers. The cancelled count comes from the counting
    // result, so the update does not change it.
    auto delhiCounts = [&](bool monthly) {
        const DelhiCounts c = writeDelhiSummary(db, months.from, months.to, monthly);
        db.exec(u"UPDATE DelhiSummary SET BUSTOT = 999999, BUSPASS = 999999, BUSFAIL = 999999, "
                "OthersTOT = 123456, OthersPass = 123456, OthersFail = 123456, tot = 999999, "
                "totrej = 999999, totpass = 999999"_s);
        return c.cancelled;
    };
    const int cancelled = delhiCounts(false);
    add(RptDelDailysum(), [&](auto& l) { FillDelhiSummary(l, env, true, kDay, cancelled, profile); });
    // Called for the table alone: the monthly layout needs the row written in its own form, and
    // the cancelled count is kept from the first call.
    delhiCounts(true);
    add(RptDelmonthlysum(), [&](auto& l) { FillDelhiSummary(l, env, false, kDay, cancelled, profile); });

    // The Kerala layout prints from this work table, so the table is filled before the layout.
    fillTempreading(db, months.from, months.to);
    add(RptKerala(), [&](auto& l) { FillKerala(l, env, kDay, profile); });
    MaduraiTotals mt = fillRepmad(db, 2024, 3);
    db.exec(
        u"UPDATE repmad SET `2wpass` = 999, `2wrej` = 999, Buspass = 999, otherrej = 999, Issued = 9999"_s);
    // The totals travel in this struct and not in the table, so the update above does not reach
    // them.
    mt.passed = mt.rejected = 999999;
    add(RptMadurai(), [&](auto& l) { FillMadurai(l, env, kDay, mt, profile, kNow.date()); });
    return out;
}

TEST_F(EveryLayout, ComposesEveryStatementWithTheLongestData) {
    const auto samples = everyLayout(
        *this, env, db(), profile, [this](fx::report::Layout& l, const QString& v) { return compose(l, v); });
    // Seven summaries, the Delhi list, three Karnataka forms, two Delhi summaries, Kerala and
    // Madurai. A new layout in everyLayout needs this number raised.
    EXPECT_EQ(samples.size(), 15u);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_GE(s.doc.pageCount(), 1);
        // Every statement names its paper: A4 whatever the printer's default.
        EXPECT_EQ(s.doc.pageSize.id(), QPageSize::A4);
        // Nothing cut, nothing printed over another text or a line, nothing off the printable area.
        const auto findings = fx::report::checkDocument(s.doc);
        // On failure the message lists each finding, under the name given by the trace above.
        EXPECT_TRUE(findings.isEmpty()) << fx::report::describeAll(findings).toStdString();
    }
}

} // namespace
