/*
 * Stores a finished test as one unit: fee totals, the make and model list, the reading row, the
 * photo, the counters, the seal and the flags go through one transaction on the main connection,
 * to which the image database is attached beforehand. The serial number is settled before the
 * reading is inserted, because the photo, seal and flags are then written under it. The photo
 * files and the caller's pending test change only after the commit, and exceptions end up as an
 * error text in the outcome. A pre-printed number can be added to a stored test later, which is
 * then sealed again.
 */
#include "testing/TestStore.h"

#include "store/RecordSeal.h"

#include "platform/clock/Clock.h"
#include "station/PendingTest.h"
#include "station/StateRules.h"
#include "station/TrialValues.h"
#include "store/CalibrationLog.h"
#include "store/SerialFormat.h"
#include "store/StationProfile.h"
#include "testing/PhotoFiles.h"
#include "testing/PhotoStore.h"
#include "testing/StagedTest.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace fx {

namespace {

const QString kPass = QStringLiteral("PASS");
// Stands in the averages of an aborted test, and in PrePrintedNo and Remarks of every new reading.
const QString kNoValue = QStringLiteral("-----");

// Year, month and day with the calendar's overflow in both directions.
QDate dateSerial(int year, int month, int day) {
    // Months are counted from 0 here so that whole years can be split off. Month 14 gives m0 = 13,
    // which is one year on and February; month 0 gives m0 = -1, which is one year back and, after
    // the second line, December.
    int m0 = month - 1;
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    // Counting from the first of the month lets the day run over either end: day 0 is the last day
    // of the month before.
    return QDate(year, m0 + 1, 1).addDays(day - 1);
}

// Attaches the image database to the main connection, once: the key derivation of an ATTACH costs far more
// than the whole step, so the image database stays attached for the connection's life.
void attachImage(db::Connection& main, const QString& path, const QString& key) {
    const QString schema = QLatin1String(kImageSchema);
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const db::Row& r : main.query(QStringLiteral("PRAGMA database_list"))) {
        // SQLite treats schema names without regard to case, so the comparison does too.
        if (r.text(QStringLiteral("name")).compare(schema, Qt::CaseInsensitive) != 0) continue;
        // Both paths are made absolute first, so a relative path to the attached file still
        // matches and no second ATTACH is made.
        if (QFileInfo(r.text(QStringLiteral("file"))).absoluteFilePath() == wanted) return;
        main.detach(schema); // another station's image database
        break;
    }
    main.attach(path, schema, key);
}

// Keeps one row a day, in which type counts the tests and Fee sums the fees. Tests of 50 and then
// 100 leave type 2 and Fee 150. COALESCE is needed because NULL plus a number stays NULL in SQL.
void addDayFee(db::Connection& db, const QDate& today, double fee) {
    const db::Row row =
        db.first(QStringLiteral("SELECT rowid FROM feesummary WHERE dte = ? LIMIT 1"), {today});
    if (row.isEmpty())
        db.exec(QStringLiteral("INSERT INTO feesummary (dte, type, Fee) VALUES (?, 1, ?)"), {today, fee});
    else
        db.exec(
            QStringLiteral("UPDATE feesummary SET type = COALESCE(type, 0) + 1, Fee = COALESCE(Fee, 0) + ? "
                           "WHERE rowid = ?"),
            {fee, row.value(0)});
}

// Makes sure the day has a row, then adds to the total and to one vehicle type's count. The amount
// comes from the fee row, not from the pending test's own fee, so this total can differ from the
// one in feesummary.
void addDailyFeeByType(db::Connection& db, const QDate& today, const PendingTest& p,
                       const StationProfile& profile, const FeeRow& fees) {
    const db::Row row = db.first(QStringLiteral("SELECT rowid FROM dailyfee WHERE dte = ? LIMIT 1"), {today});
    QVariant rowId;
    if (row.isEmpty()) {
        db.exec(QStringLiteral("INSERT INTO dailyfee (dte, FeeTotal, Count2W, Count3W, Count4W, CountBus) "
                               "VALUES (?, 0, 0, 0, 0, 0)"),
                {today});
        // Must be read straight after the insert, since another insert on the connection would
        // replace it.
        rowId = db.lastInsertRowId();
    } else {
        rowId = row.value(0);
    }
    // Delhi's per-type counts hang on a Delhi category that nothing sets, so they are never counted there.
    if (StateRules(profile).delhiCategories()) return;
    // The names are compared exactly, case included; only the bus is accepted in two spellings.
    const QString& t = p.vehicleType;
    double fee = 0;
    QString countColumn;
    if (t == QLatin1String("2Wheeler")) {
        fee = fees.fee2W;
        countColumn = QStringLiteral("Count2W");
    } else if (t == QLatin1String("3Wheeler")) {
        fee = fees.fee3W;
        countColumn = QStringLiteral("Count3W");
    } else if (t == QLatin1String("4Wheeler")) {
        fee = fees.fee4W;
        countColumn = QStringLiteral("Count4W");
    } else if (t == QLatin1String("Bus") || t == QLatin1String("BUS")) {
        fee = fees.feeBus;
        countColumn = QStringLiteral("CountBus");
    } else {
        // Another type leaves the day's row in place with its total and counts unchanged.
        return;
    }
    // A column name cannot be bound as a parameter, so it is quoted and put into the text, where
    // both %1 places take it.
    const QString c = db::quoteIdent(countColumn);
    db.exec(
        QStringLiteral("UPDATE dailyfee SET FeeTotal = COALESCE(FeeTotal, 0) + ?, %1 = COALESCE(%1, 0) + 1 "
                       "WHERE rowid = ?")
            .arg(c),
        {fee, rowId});
}

void addToMaster(db::Connection& db, const PendingTest& p, const StationProfile& profile) {
    // A make and model pair already listed keeps the category it was first stored with, even if
    // this test gives another vehicle type.
    if (!db.first(QStringLiteral("SELECT * FROM master WHERE make = ? AND model = ?"), {p.make, p.model})
             .isEmpty())
        return;
    const bool delhi = StateRules(profile).delhiCategories();
    // The vehicle type goes to DelCat under Delhi's categories and to Category elsewhere; the
    // other column gets a fixed filler.
    db.exec(QStringLiteral("INSERT INTO master (Make, Model, Category, DelCat) VALUES (?, ?, ?, ?)"),
            {p.make, p.model, delhi ? QStringLiteral(" ") : p.vehicleType,
             delhi ? p.vehicleType : QStringLiteral("CAR")});
}

using Columns = std::vector<std::pair<QString, QVariant>>;

// Pairs each column name with its value, so the order of the list does not matter to the insert.
// The date and time come from the one moment passed in.
Columns readingColumns(const PendingTest& p, const QString& serialNo, const TrialValues& tv,
                       const QDateTime& now, const QString& validTill, const std::optional<qint64>& calibId) {
    const bool aborted = tv.Result == QLatin1String("ABORTED");
    Columns c{
        {QStringLiteral("Jobno"), p.jobNo},
        {QStringLiteral("Serialno"), serialNo},
        {QStringLiteral("Customername"), p.customerName},
        {QStringLiteral("VehicleNo"), p.vehicleNo},
        {QStringLiteral("EngNo"), p.engineNo},
        {QStringLiteral("Chassisno"), p.chassisNo},
        {QStringLiteral("kmscovered"), p.kms},
        {QStringLiteral("make"), p.make},
        {QStringLiteral("model"), p.model},
        {QStringLiteral("vehicletype"), p.vehicleType},
        {QStringLiteral("YrReg"), p.yearOfRegistration},
        {QStringLiteral("vehiclecolor"), p.colour},
        {QStringLiteral("TestedBy"), p.operatorName},
        {QStringLiteral("Testdate"), now.date()},
        {QStringLiteral("Testtime"), now.time()},
        {QStringLiteral("Validtill"), validTill},
        {QStringLiteral("Fee"), p.fee},
    };
    // The arrays count from 0 and the columns from 1, so Opacity[0] goes to O1. All the trial
    // columns are written, whatever RecCount says.
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("O%1").arg(i + 1), tv.Opacity[i]);
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("K%1").arg(i + 1), tv.KValue[i]);
    c.emplace_back(QStringLiteral("Oavg"), aborted ? kNoValue : NumberText(tv.AvgOpacity));
    c.emplace_back(QStringLiteral("Kavg"), aborted ? kNoValue : NumberText(tv.AvgK));
    c.emplace_back(QStringLiteral("Result"), tv.Result);
    // A negative count is stored as 0.
    c.emplace_back(QStringLiteral("RecCount"), std::max<int>(tv.RecCount, 0));
    c.emplace_back(QStringLiteral("PrePrintedNo"), kNoValue);
    c.emplace_back(QStringLiteral("Remarks"), kNoValue);
    c.emplace_back(QStringLiteral("EngType"), p.engineType);
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("ir%1").arg(i + 1), int(tv.IdleRpm[i]));
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("mr%1").arg(i + 1), int(tv.MaxRpm[i]));
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("tm%1").arg(i + 1), tv.FlushTime[i]);
    c.emplace_back(QStringLiteral("SpecOT"), tv.TargetOilTemp);
    c.emplace_back(QStringLiteral("SpecIr"), tv.TargetIdleRpm);
    c.emplace_back(QStringLiteral("SpecMr"), NumberText(tv.TargetMaxRpm));
    c.emplace_back(QStringLiteral("RPMLIMITS"), QString::number(RpmLimitFor(tv.RpmTolerance, p.vehicleType)));
    for (int i = 0; i < TrialValues::kTrials; ++i)
        c.emplace_back(QStringLiteral("OT%1").arg(i + 1), NumberText(tv.OilTemp[i]));
    c.emplace_back(QStringLiteral("cancel"), QStringLiteral("0"));
    c.emplace_back(QStringLiteral("VHMODE"), p.vehicleMode);
    c.emplace_back(QStringLiteral("BHAddress1"), p.address1);
    c.emplace_back(QStringLiteral("BHAddress2"), p.address2);
    c.emplace_back(QStringLiteral("BHAddress3"), p.address3);
    c.emplace_back(QStringLiteral("OLIMIT"), NumberText(p.oLimit));
    c.emplace_back(QStringLiteral("KLIMIT"), NumberText(p.kLimit));
    c.emplace_back(QStringLiteral("OwnerMobile"), p.ownerMobile);
    c.emplace_back(QStringLiteral("MeterModel"), tv.MeterIdentity);
    // Without a calibration on record the column is NULL, not 0, so it cannot be taken for an id.
    c.emplace_back(QStringLiteral("CalibId"), calibId ? QVariant(*calibId) : QVariant());
    // A test whose start is not known gets NULL in both start columns.
    c.emplace_back(QStringLiteral("Startdate"),
                   p.started.isValid() ? QVariant(p.started.date()) : QVariant());
    c.emplace_back(QStringLiteral("Starttime"),
                   p.started.isValid() ? QVariant(p.started.time()) : QVariant());
    return c;
}

// Columns by name: on an upgraded station the later columns sit wherever the upgrade appended them.
void insertReading(db::Connection& db, const Columns& columns) {
    QStringList names;
    db::Params values;
    // Names and values are filled in the same pass, which keeps each value at the position of its
    // column.
    for (const auto& [name, value] : columns) {
        names << name;
        values << value;
    }
    db.exec(db::insertSql(QStringLiteral("reading"), names), values);
}

} // namespace

QDate ValidityDate(const QDate& today, int months) {
    // The last valid day is the one before the same day of the later month. 15 March 2024 plus 6
    // months gives 14 September 2024; 1 January 2024 plus 12 asks for month 13, day 0, and gives
    // 31 December 2024. A short month runs over: 31 August 2023 plus 6 gives 1 March 2024.
    return dateSerial(today.year(), today.month() + months, today.day() - 1);
}

int RpmLimitFor(int rpmTolerance, const QString& vehicleType) {
    // A tolerance other than 0 wins; 0 falls back to a limit by vehicle type, 500 for two and
    // three wheelers and 300 for the rest.
    if (rpmTolerance != 0) return rpmTolerance;
    const bool light = vehicleType.compare(QLatin1String("2Wheeler"), Qt::CaseInsensitive) == 0 ||
                       vehicleType.compare(QLatin1String("3Wheeler"), Qt::CaseInsensitive) == 0;
    return light ? 500 : 300;
}

QString NumberText(double v) {
    // Twelve significant digits hide binary rounding and drop trailing zeros: 0.1 + 0.2 becomes
    // "0.3" and 65.0 becomes "65".
    return QString::number(v, 'g', 12);
}

void recordPrePrintedNo(db::Connection& main, const QString& serial, const QString& number,
                        const QString& sealKey) {
    // The number and the new seal are committed together, so the changed row is not left with its
    // earlier seal. Errors go to the caller, unlike in StoreTest.
    db::Transaction t(main);
    main.exec(QStringLiteral("UPDATE reading SET PrePrintedNo = ? WHERE Serialno = ?"),
              {number.trimmed(), serial});
    seal::ResealTest(main, sealKey, serial);
    t.commit();
}

StoreOutcome StoreTest(const StoreContext& ctx, PendingTest& pending, const TrialValues& tv, BsFlag bsFlag) {
    StoreOutcome out;
    db::Connection& db = ctx.main;
    // The clock is read once, so the day totals, the reading, the validity and the flags agree on
    // the date even when the step runs past midnight.
    const QDateTime now = ctx.clock.now();
    const QDate today = now.date();
    // Every result other than PASS counts as not passed, an aborted test included.
    const bool pass = tv.Result == kPass;
    const bool delhi = StateRules(ctx.profile).delhiCategories();
    try {
        attachImage(db, ctx.imageDbPath, ctx.key);
        db::Transaction t(db);

        // The totals are added to before the result is looked at, so failed and aborted tests
        // count as well. An error further on undoes them with the rest.
        addDayFee(db, today, pending.fee);
        addDailyFeeByType(db, today, pending, ctx.profile, ctx.fees);
        addToMaster(db, pending, ctx.profile);

        QString serialNo = pending.serialNo;
        if (delhi && !pass) {
            // Delhi numbers its rejections in a series of their own: "R", the prefix, then the count of the
            // rejections stored. Tests moved to the archive leave the count behind, so the series goes on
            // from the highest number it has given when that is higher: a number is never given twice.
            const qint64 rejected = db.first(QString::fromLatin1(kRejectedCountSql)).value(0).toLongLong();
            const qint64 given =
                db.first(QStringLiteral("SELECT COALESCE(RejCount, 0) FROM customer")).value(0).toLongLong();
            // With 7 rejections stored and 9 as the highest number given, the next is 10.
            const qint64 next = std::max(rejected, given) + 1;
            // If the count cannot be formatted, the pending serial number stays in use and
            // RejCount does not move.
            if (const auto n = SerialNumberFor(ctx.profile, next)) {
                serialNo = QStringLiteral("R") + *n;
                db.exec(QStringLiteral("UPDATE customer SET RejCount = ?"), {next});
            }
        }
        // Two tests under one serial number would share a certificate and a photo: the counters or the
        // database are not what they should be, and nothing of this test is written.
        if (!db.first(QStringLiteral("SELECT 1 FROM reading WHERE Serialno = ? LIMIT 1"), {serialNo})
                 .isEmpty())
            throw db::DbError(db::ErrorKind::Constraint,
                              QStringLiteral("The serial number %1 is already stored for another test: this "
                                             "test was not stored.")
                                  .arg(serialNo));
        // Any flag other than BsIIIAndBefore takes the BS4 period.
        const int months =
            bsFlag == BsFlag::BsIIIAndBefore ? ctx.profile.ValidityMonthsBS3 : ctx.profile.ValidityMonthsBS4;
        const QString validTill =
            pass ? ValidityDate(today, months).toString(Qt::ISODate) : QStringLiteral("*****");
        insertReading(db, readingColumns(pending, serialNo, tv, now, validTill, LatestCalibrationId(db)));

        // The photo goes into the same transaction; its files are removed only once everything is committed,
        // so a failed step can be tried again with the same picture.
        const QString photo = PhotoPathsFor(ctx.photoDir, pending.jobNo).jpg;
        // A missing or empty picture only returns false and the test goes on without it; one that
        // cannot be read throws and the whole step fails.
        StorePhoto(db, QLatin1String(kImageSchema), photo, serialNo);

        // Elsewhere both counters move for every result. Delhi moves testcount for a pass only,
        // since its rejections are counted in RejCount, and leaves jobcount alone.
        if (!delhi)
            db.exec(QStringLiteral("UPDATE customer SET testcount = COALESCE(testcount, 0) + 1, "
                                   "jobcount = COALESCE(jobcount, 0) + 1"));
        else if (pass)
            db.exec(QStringLiteral("UPDATE customer SET testcount = COALESCE(testcount, 0) + 1"));
        db.exec(QStringLiteral("UPDATE customer SET PREVIOUSJOB = ?"),
                {StateRules(ctx.profile).marksPreviousJob() ? 1 : 0});
        // The seal is part of the same transaction: a stored test is always a signed one.
        seal::SealTest(db, ctx.sealKey, serialNo);
        // The signs of a staged test are kept with it; finding them never stops the test being stored.
        recordTestFlags(db, ctx.sealKey, ctx.flags,
                        {serialNo, pending.vehicleNo, pending.started, now, tv, photo});

        t.commit();
        ClearPhotoFolder(ctx.photoDir);
        // Written back only now, so that after a failure the pending test still holds its own
        // number and start for another try.
        pending.serialNo = serialNo;
        pending.started = {}; // the next test gets its own start
        out.ok = true;
        out.serialNo = serialNo;
        out.result = tv.Result;
    } catch (const std::exception& e) {
        // A database error carries its text as a QString; other exceptions give bytes, which are
        // read in the local encoding.
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        out.error = dbe ? dbe->message() : QString::fromLocal8Bit(e.what());
    }
    return out;
}

} // namespace fx
