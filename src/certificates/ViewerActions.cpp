/*
 * Changes the stored records for the certificate viewer. Cancelling a test and saving remarks
 * follow one path: open a transaction, update the reading row, renew the seal, commit. The
 * clean-up works on two databases, with the flag in one and the photos in the other.
 */
#include "certificates/ViewerActions.h"

#include "certificates/LeadingNumber.h"
#include "store/RecordSeal.h"

#include <cmath>

namespace fx::cert {

CancelOutcome cancelTest(db::Connection& main, const QString& serial, const QString& sealKey) {
    db::Transaction tx(main);
    const db::Row rec =
        main.first(QStringLiteral("SELECT cancel, Testdate, Fee FROM reading WHERE Serialno = ?"), {serial});
    if (rec.isEmpty()) return CancelOutcome::NoRecord;
    if (rec.text(0).trimmed() == QLatin1String("1")) return CancelOutcome::AlreadyCancelled;

    main.exec(QStringLiteral("UPDATE reading SET cancel = '1', Remarks = 'CANCEL' WHERE Serialno = ?"),
              {serial});

    // The date goes back as the value it was read as, so no text format comes between the two
    // tables.
    const QVariant day = rec.value(1);
    const db::Row sum =
        main.first(QStringLiteral("SELECT rowid, type, Fee FROM feesummary WHERE dte = ?"), {day});
    // With type "12" and Fee 1200, cancelling a test of Fee 100 writes "11" and 1100. A day
    // without a summary row skips this, and the test is still cancelled.
    if (!sum.isEmpty()) {
        const double tests = leadingNumber(sum.text(1)) - 1;
        const double fee = leadingNumber(sum.text(2)) - leadingNumber(rec.text(2));
        // The day's count is kept as text, a whole number.
        main.exec(QStringLiteral("UPDATE feesummary SET type = ?, Fee = ? WHERE rowid = ?"),
                  {QString::number(qint64(std::llround(tests))), fee, sum.value(0)});
    }
    // Stays after the updates and before the commit, so that the seal and the values change
    // together.
    seal::ResealTest(main, sealKey, serial);
    tx.commit();
    return CancelOutcome::Cancelled;
}

void saveRemarks(db::Connection& main, const QString& serial, const QString& remarks,
                 const QString& sealKey) {
    db::Transaction tx(main);
    main.exec(QStringLiteral("UPDATE reading SET Remarks = ? WHERE Serialno = ?"),
              {remarks.trimmed(), serial});
    seal::ResealTest(main, sealKey, serial);
    tx.commit();
}

void finishTamilNaduJob(db::Connection& main, db::Connection& image) {
    main.exec(QStringLiteral("UPDATE customer SET PREVIOUSJOB = 0"));
    image.exec(QStringLiteral("DELETE FROM image1"));
}

} // namespace fx::cert
