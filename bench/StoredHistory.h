// A station's history for the benchmarks as the program would have stored it: one test goes through the real
// storing step (every column the storing step fills, a 30 KB photo), then it is copied in one statement (a
// loop of storing steps would take longer than the measurement) with its varying columns changed, and each
// copy is signed in the order it was stored, as the storing step signs it. Rows are about as long as a stored
// test's.
#pragma once

#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "station/PendingTest.h"
#include "station/TrialValues.h"
#include "store/RecordSeal.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"
#include "testing/TestStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace fx::bench {

// How the copies differ. Each expression is SQL of the copy's number i (2, 3, ...; the stored test is 1).
struct HistoryShape {
    QString prefix = QStringLiteral("KA"); // serial and vehicle numbers begin with it
    int perDay = 200;                      // tests a day, from firstDay
    QDate firstDay{2016, 1, 1};
    QString vehicleType = QStringLiteral("'4Wheeler'");
    QString fee = QStringLiteral("150");
    QString result = QStringLiteral("CASE WHEN i % 9 = 0 THEN 'FAIL' ELSE 'PASS' END");
    QString cancel = QStringLiteral("'0'");
    bool sign = true; // sign every copy (the station's settings carry the key)
};

// Stores the history: `tests` tests in all (none when 0). The station (its folder, settings with a seal key
// when shape.sign) exists; `main` is its open working database. Aborts when the storing step refuses.
inline void StoreHistory(db::Connection& main, const StationFolder& folder, const StationSettings& settings,
                         int tests, const HistoryShape& shape = {}) {
    if (tests <= 0) return;
    QElapsedTimer timer;
    timer.start();
    const QString key = shape.sign ? settings.sealKey : QString();
    if (shape.sign && !seal::BeginSigning(main, key, QString())) std::abort();

    VirtualClock clock{QDateTime(shape.firstDay, QTime(10, 0))};
    StationProfile profile;
    profile.StateCode = shape.prefix;
    profile.SerialPrefix = shape.prefix;
    profile.SerialDigits = 7;
    profile.ValidityMonthsBS3 = 12;
    const FeeRow fees{20, 30, 40, 60};
    PendingTest pending;
    pending.jobNo = QStringLiteral("1");
    pending.serialNo = shape.prefix + QStringLiteral("0000001");
    pending.customerName = QStringLiteral("RAVI KUMAR");
    pending.vehicleNo = shape.prefix + QStringLiteral("05MN000001");
    pending.engineNo = QStringLiteral("E31");
    pending.chassisNo = QStringLiteral("C37");
    pending.make = QStringLiteral("TATA");
    pending.model = QStringLiteral("ACE");
    pending.kms = 45210;
    pending.colour = QStringLiteral("WHITE");
    pending.operatorName = QStringLiteral("SURESH");
    pending.yearOfRegistration = QStringLiteral("2015");
    pending.vehicleType = QStringLiteral("4Wheeler");
    pending.fee = 150;
    pending.address1 = QStringLiteral("12 MG ROAD");
    pending.address2 = QStringLiteral("JAYANAGAR");
    pending.address3 = QStringLiteral("BENGALURU");
    pending.kLimit = 2.45;
    pending.oLimit = 65;
    TrialValues trials;
    trials.TargetOilTemp = QStringLiteral("060");
    trials.TargetIdleRpm = QStringLiteral("0750");
    trials.TargetMaxRpm = 5480;
    for (int n = 0; n < 4; ++n) { // trials 1 to 4 (the meter's order is the highest first)
        trials.Opacity[n] = 12.5 + n;
        trials.KValue[n] = 0.5 + n / 10.0;
        trials.IdleRpm[n] = int16_t(740 + n);
        trials.MaxRpm[n] = int16_t(5470 + n);
        trials.FlushTime[n] = 2.1;
        trials.OilTemp[n] = 67;
    }
    trials.AvgOpacity = 13.2;
    trials.AvgK = 0.55;
    trials.Result = QStringLiteral("PASS");
    trials.RecCount = 6;
    trials.RpmTolerance = 300;
    QDir().mkpath(folder.photoDir());
    QFile photo(QDir(folder.photoDir()).filePath(pending.jobNo + QStringLiteral(".jpg")));
    if (!photo.open(QIODevice::WriteOnly) || photo.write(QByteArray(30 * 1024, 'j')) <= 0) std::abort();
    photo.close();
    const StoreContext ctx{
        main, folder.imageDb(), settings.databasePassword, folder.photoDir(), profile, fees, clock, key};
    const StoreOutcome out = StoreTest(ctx, pending, trials, BsFlag::BsIIIAndBefore);
    if (!out.ok) {
        std::fprintf(stderr, "storing the first test failed: %s\n", qPrintable(out.error));
        std::abort();
    }
    const QString first = out.serialNo;

    const QString day = QStringLiteral("'+' || ((i - 1) / %1) || ' days'").arg(shape.perDay);
    const QString start = QStringLiteral("'%1'").arg(shape.firstDay.toString(Qt::ISODate));
    const QString validFrom = QStringLiteral("'%1'").arg(shape.firstDay.addYears(1).toString(Qt::ISODate));
    const QHash<QString, QString> varying{
        {QStringLiteral("jobno"), QStringLiteral("i")},
        {QStringLiteral("serialno"), QStringLiteral("printf('%1%07d', i)").arg(shape.prefix)},
        {QStringLiteral("vehicleno"), QStringLiteral("printf('%105MN%06d', i)").arg(shape.prefix)},
        {QStringLiteral("customername"), QStringLiteral("'OWNER ' || (i * 7919 % 420000)")},
        {QStringLiteral("engno"), QStringLiteral("'E' || (i * 31)")},
        {QStringLiteral("chassisno"), QStringLiteral("'C' || (i * 37)")},
        {QStringLiteral("testdate"), QStringLiteral("date(%1, %2)").arg(start, day)},
        {QStringLiteral("testtime"),
         QStringLiteral("time(36000 + (i - 1) % %1 * 150, 'unixepoch')").arg(shape.perDay)},
        {QStringLiteral("validtill"), QStringLiteral("date(%1, %2)").arg(validFrom, day)},
        {QStringLiteral("kavg"), QStringLiteral("printf('%.2f', i % 240 / 100.0)")},
        {QStringLiteral("k1"), QStringLiteral("i % 240 / 100.0")},
        {QStringLiteral("vehicletype"), shape.vehicleType},
        {QStringLiteral("fee"), shape.fee},
        {QStringLiteral("result"), shape.result},
        {QStringLiteral("cancel"), shape.cancel},
    };
    QStringList names, values;
    for (const QString& col : main.columns(QStringLiteral("reading"))) {
        names << db::quoteIdent(col);
        values << varying.value(col.toLower(), db::quoteIdent(col));
    }
    {
        db::Transaction t(main);
        main.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO reading (%1) SELECT %2 FROM n, reading WHERE reading.Serialno = ?")
                .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
            {tests, first});
        // The first test's own row takes the copies' rules too (its day, type, fee and result).
        QStringList sets;
        for (const QString& col : main.columns(QStringLiteral("reading")))
            if (varying.contains(col.toLower()) && col.toLower() != QLatin1String("serialno"))
                sets << db::quoteIdent(col) + QStringLiteral(" = (SELECT ") + varying.value(col.toLower()) +
                            QStringLiteral(" FROM n)");
        main.exec(QStringLiteral("WITH n(i) AS (SELECT 1) UPDATE reading SET %1 WHERE Serialno = ?")
                      .arg(sets.join(QLatin1Char(','))),
                  {first});
        main.exec(QStringLiteral("UPDATE customer SET testcount = ?, jobcount = ?"), {tests + 1, tests + 1});
        if (shape.sign) seal::ResealTest(main, key, first);
        t.commit();
    }
    if (shape.sign) {
        QStringList serials;
        for (const db::Row& r : main.query(
                 QStringLiteral("SELECT Serialno FROM reading WHERE Serialno <> ? ORDER BY rowid"), {first}))
            serials << r.text(0);
        for (qsizetype from = 0; from < serials.size(); from += 10000) {
            db::Transaction t(main);
            seal::SealTests(main, key, serials.mid(from, 10000));
            t.commit();
        }
    }
    std::printf("history of %d tests (one stored, copied%s) in %.1f s\n", tests, shape.sign ? ", signed" : "",
                timer.elapsed() / 1000.0);
}

} // namespace fx::bench
