/*
 * Turns a reading row into a ViewerRecord and fetches the photo kept under the same serial number
 * in another database. The whole row travels with the record, so columns without a field of their
 * own stay reachable through text().
 */
#include "certificates/ViewerRecord.h"

#include "certificates/LeadingNumber.h"
#include "store/CalibrationLog.h"

namespace fx::cert {

QString ViewerRecord::text(const QString& column) const {
    return row.has(column) ? row.text(column) : QString();
}

std::optional<ViewerRecord> loadViewerRecord(db::Connection& main, const QString& serial) {
    db::Row row = main.first(QStringLiteral("SELECT * FROM reading WHERE Serialno = ?"), {serial});
    if (row.isEmpty()) return std::nullopt;
    ViewerRecord rec;
    // Set before the fields below: those read through rec.text() look in this row and would come
    // out empty without it.
    rec.row = row;
    rec.serial = row.text(QStringLiteral("Serialno"));
    rec.result = row.text(QStringLiteral("Result")).trimmed();
    rec.recCount = int(leadingNumber(row.text(QStringLiteral("RecCount"))));
    rec.cancelled = rec.text(QStringLiteral("cancel")).trimmed() == QLatin1String("1");
    rec.vhMode = int(leadingNumber(rec.text(QStringLiteral("VHMODE"))));
    rec.kLimit = rec.text(QStringLiteral("KLIMIT")).trimmed();
    rec.meterIdentity = rec.text(QStringLiteral("MeterModel")).trimmed();
    // The due date stays unset when the column is missing or null, no calibration is found, or its
    // date is invalid.
    if (row.has(QStringLiteral("CalibId")) && !row.isNull(QStringLiteral("CalibId")))
        if (const auto c = CalibrationById(main, row.value(QStringLiteral("CalibId")).toLongLong()))
            if (c->due.isValid()) rec.calibrationDue = c->due;
    return rec;
}

QByteArray loadPhoto(db::Connection& image, const QString& serial) {
    const db::Row r = image.first(QStringLiteral("SELECT Photo FROM image1 WHERE Jobno = ?"), {serial});
    return r.isEmpty() ? QByteArray() : r.value(0).toByteArray();
}

} // namespace fx::cert
