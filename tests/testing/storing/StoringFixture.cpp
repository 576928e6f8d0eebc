/*
 * Prepares a temporary station with one test ready to be stored, and lets tests look at what
 * storing left behind. The constructor fills the profile, fees, stored counters, pending test and
 * trials; a test changes the members it cares about before it runs the storing step. Afterwards
 * the photo folder, the customer counters or a text copy of the rows in both databases can be
 * compared with what was there before.
 */
#include "StoringFixture.h"

#include "store/Schema.h"

#include <QDir>
#include <QFile>

namespace fx::test {

StoringFixture::StoringFixture() {
    profile.StateCode = QStringLiteral("KA");
    profile.SerialPrefix = QStringLiteral("KA");
    profile.SerialDigits = 4;
    profile.ValidityMonthsBS3 = 12;
    profile.ValidityMonthsBS4 = 6;
    fees.fee2W = 20;
    fees.fee3W = 30;
    fees.fee4W = 40;
    fees.feeBus = 60;
    station.setCustomer({{QStringLiteral("testcount"), 41},
                         {QStringLiteral("jobcount"), 17},
                         {QStringLiteral("PREVIOUSJOB"), 1}});

    // The job and serial numbers are one past the counters set above: 17 gives 18, and 41 gives
    // "KA" + "0042" with four digits.
    pending.jobNo = QStringLiteral("18");
    pending.serialNo = QStringLiteral("KA0042");
    pending.customerName = QStringLiteral("RAVI KUMAR");
    pending.vehicleNo = QStringLiteral("KA05MN1234");
    pending.engineNo = QStringLiteral("E123");
    pending.chassisNo = QStringLiteral("C456");
    pending.kms = 45000;
    // The apostrophe here and the double quotes in the model would break an SQL statement that had
    // the values pasted into its text.
    pending.make = QStringLiteral("TATA'S");
    pending.model = QStringLiteral("STAR \"BUS\"");
    pending.colour = QStringLiteral("WHITE");
    pending.operatorName = QStringLiteral("SURESH");
    pending.vehicleType = QStringLiteral("Bus");
    pending.yearOfRegistration = QStringLiteral("2015");
    pending.fee = 150;
    pending.engineType = QStringLiteral("-");
    pending.address1 = QStringLiteral("L1");
    pending.address2 = QStringLiteral("L2");
    pending.address3 = QStringLiteral("L3");
    pending.kLimit = 2.45;
    pending.oLimit = 65;
    trials = fourTrialPass();
}

TrialValues StoringFixture::fourTrialPass() {
    TrialValues t;
    t.TargetOilTemp = QStringLiteral("027");
    t.TargetIdleRpm = QStringLiteral("0541");
    t.TargetMaxRpm = 5481;
    // Each trial gets its own figures, such as opacity 0.6, 1.6, 2.6 and 3.6, so a trial stored in
    // another's place can be noticed.
    for (int i = 0; i < 4; ++i) {
        t.Opacity[i] = 0.6 + i;
        t.KValue[i] = 0.01 + i / 100.0;
        t.IdleRpm[i] = static_cast<int16_t>(540 + i);
        t.MaxRpm[i] = static_cast<int16_t>(5470 + i);
        t.FlushTime[i] = 1.0 + i / 10.0;
        t.OilTemp[i] = 67 + i;
    }
    // The averages are fixed figures and do not follow when the trial values above are changed.
    t.AvgOpacity = 0.6;
    t.AvgK = 0.01;
    t.Result = QStringLiteral("PASS");
    t.RecCount = 6;
    t.RpmTolerance = 0;
    return t;
}

// The file is named after pending.jobNo, so set the job number first. Writing again under the same
// number replaces the photo. A failed open is recorded as a test failure but ends only this
// function, not the calling test.
void StoringFixture::writePhoto(const QByteArray& bytes) {
    QDir().mkpath(station.folder().photoDir());
    QFile f(QDir(station.folder().photoDir()).filePath(pending.jobNo + QStringLiteral(".jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Looks for photos of any job, not just the pending one; a folder that does not exist counts as
// empty.
bool StoringFixture::photoFilesLeft() const {
    return !QDir(station.folder().photoDir())
                .entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files)
                .isEmpty();
}

// Walks the tables the schema lists, so a table outside it does not appear, and one that has been
// dropped adds no lines.
QStringList StoringFixture::snapshot() {
    QStringList out;
    for (const schema::Table& t : schema::tables()) {
        db::Connection& c = t.db == schema::Db::Main ? station.main() : station.image();
        if (!c.hasTable(t.name)) continue;
        for (const db::Row& r : c.query(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdent(t.name)))) {
            QStringList cells;
            // Blobs are written as hex because reading arbitrary bytes as text could make
            // different contents look alike.
            for (const QVariant& v : r.values())
                cells << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                              : v.toString());
            out << t.name + QStringLiteral(": ") + cells.join(u'|');
        }
    }
    return out;
}

// A column name cannot be a bound parameter, so it is quoted into the statement. Null and text
// that is not a number both come back as 0.
double StoringFixture::customerValue(const QString& column) {
    return station.main()
        .first(QStringLiteral("SELECT %1 FROM customer").arg(db::quoteIdent(column)))
        .value(0)
        .toDouble();
}

} // namespace fx::test
