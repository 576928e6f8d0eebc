// One test record as the certificate viewer and the certificates read it, with its stored photo.
#pragma once

#include "platform/db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace fx::cert {

struct ViewerRecord {
    db::Row row; // the whole reading row, by name or position
    QString serial;
    QString result;   // "PASS", "FAIL" or "ABORTED"
    int recCount = 0; // 10 minus the trials recorded
    bool cancelled = false;
    int vhMode = 0;
    QString kLimit;                      // the K-value limit the test was judged against, as stored
    QString meterIdentity;               // the meter as it identified itself for the test; empty: not known
    std::optional<QDate> calibrationDue; // the due date of the calibration in force when it was stored

    QString text(const QString& column) const; // empty when the row lacks the column (an old station)
};

// The reading row of one serial number, with the due date of the calibration it names; nullopt when there
// is none.
std::optional<ViewerRecord> loadViewerRecord(db::Connection& main, const QString& serial);

// The JPEG bytes stored for a serial number in image1; empty when there is no photo.
QByteArray loadPhoto(db::Connection& image, const QString& serial);

} // namespace fx::cert
