/*
 * Writes, signs and reads back the rows of the calibration table, and turns a due date into the
 * main screen's message. Both writers change a row and its tag within one transaction, joining the
 * caller's if one is open. The "latest" look-ups go by the highest rowid, so a row entered later
 * counts as newer even if its calibration date is earlier.
 */
#include "store/CalibrationLog.h"

#include "store/RecordSeal.h"

namespace fx {

namespace {

// Year first and fixed width, so comparing the text in SQL orders the dates: "2024-02-09" sorts
// before "2024-02-10".
const QString kIso = QStringLiteral("yyyy-MM-dd");

QString iso(const QDate& d) {
    return d.isValid() ? d.toString(kIso) : QString();
}

} // namespace

qint64 AddCalibration(db::Connection& main, const CalibrationRecord& r, const QString& sealKey) {
    std::optional<db::Transaction> t;
    // With a transaction already open, t stays empty and the commit is left to the caller.
    if (!main.inTransaction()) t.emplace(main);
    main.exec(
        QStringLiteral("INSERT INTO calibration (Calibdate, SetOpacity, SetK, MeasuredOpacity, MeasuredK, "
                       "MeterModel, MeterSerial, Engineer, Duedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {iso(r.date), r.setOpacity, r.setK, r.measuredOpacity, r.measuredK, r.meterModel, r.meterSerial,
         r.engineer, iso(r.due)});
    // Taken right after the insert, because another insert on this connection would change it.
    const qint64 id = main.lastInsertRowId();
    // Comes after the insert because the tag is computed from the stored row, its rowid included.
    seal::SealCalibration(main, sealKey, id);
    if (t) t->commit();
    return id;
}

void SetCalibrationEngineer(db::Connection& main, qint64 id, const QString& engineer,
                            const QString& sealKey) {
    std::optional<db::Transaction> t;
    if (!main.inTransaction()) t.emplace(main);
    main.exec(QStringLiteral("UPDATE calibration SET Engineer = ? WHERE rowid = ?"), {engineer, id});
    // Engineer is among the values the tag covers: a signed row left with its old tag would be
    // reported as altered.
    seal::SealCalibration(main, sealKey, id);
    if (t) t->commit();
}

std::optional<QDate> LatestCalibrationDue(db::Connection& main) {
    try {
        const db::Row r =
            main.first(QStringLiteral("SELECT Duedate FROM calibration ORDER BY rowid DESC LIMIT 1"));
        if (r.isEmpty() || r.isNull(0)) return std::nullopt;
        const QDate d = QDate::fromString(r.text(0), kIso);
        // An empty or unreadable date counts as no due date, so the status stays Quiet.
        if (!d.isValid()) return std::nullopt;
        return d;
    } catch (const db::DbError&) {
        return std::nullopt; // a station whose upgrade has not made the table yet
    }
}

std::optional<qint64> LatestCalibrationId(db::Connection& main) {
    try {
        const db::Row r =
            main.first(QStringLiteral("SELECT rowid FROM calibration ORDER BY rowid DESC LIMIT 1"));
        if (r.isEmpty()) return std::nullopt;
        return r.value(0).toLongLong();
    } catch (const db::DbError&) {
        return std::nullopt; // a station whose upgrade has not made the table yet
    }
}

namespace {

// recordOf reads these by position, so a change of order here must be made there too.
const QString kRecordColumns =
    QStringLiteral("rowid, Calibdate, SetOpacity, SetK, MeasuredOpacity, MeasuredK, "
                   "MeterModel, MeterSerial, Engineer, Duedate");

CalibrationRecord recordOf(const db::Row& r) {
    CalibrationRecord c;
    c.id = r.value(0).toLongLong();
    c.date = QDate::fromString(r.text(1), kIso);
    c.setOpacity = r.text(2);
    c.setK = r.text(3);
    c.measuredOpacity = r.text(4);
    c.measuredK = r.text(5);
    c.meterModel = r.text(6);
    c.meterSerial = r.text(7);
    c.engineer = r.text(8);
    c.due = QDate::fromString(r.text(9), kIso);
    return c;
}

} // namespace

std::optional<CalibrationRecord> CalibrationById(db::Connection& main, qint64 id) {
    try {
        const db::Row r = main.first(
            QStringLiteral("SELECT %1 FROM calibration WHERE rowid = ?").arg(kRecordColumns), {id});
        if (r.isEmpty()) return std::nullopt;
        return recordOf(r);
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

QVector<CalibrationRecord> CalibrationHistory(db::Connection& main, const QDate& from, const QDate& to) {
    QVector<CalibrationRecord> out;
    // Unlike the look-ups of a single row, this lets db::DbError through to the caller.
    for (const db::Row& r : main.query(QStringLiteral("SELECT %1 FROM calibration WHERE Calibdate >= ? AND "
                                                      "Calibdate <= ? ORDER BY Calibdate, rowid")
                                           .arg(kRecordColumns),
                                       {iso(from), iso(to)}))
        out.push_back(recordOf(r));
    return out;
}

QString CalibrationStatus::text() const {
    switch (kind) {
    case DueSoon:
        return QStringLiteral("Calibration due on ") + due.toString(QStringLiteral("dd/MM/yyyy"));
    case Overdue:
        return QStringLiteral("CALIBRATION OVERDUE");
    case Quiet:
        break;
    }
    return {};
}

// With a due date of 10 March and warnDays 7, 2 March is Quiet (8 days left), 3 to 10 March are
// DueSoon and 11 March is Overdue. Overdue is tested first because daysTo turns negative after the
// due date and would also pass the DueSoon test.
CalibrationStatus CalibrationStatusOn(const std::optional<QDate>& due, const QDate& today, int warnDays) {
    if (!due) return {};
    if (today > *due) return {CalibrationStatus::Overdue, *due};
    if (today.daysTo(*due) <= warnDays) return {CalibrationStatus::DueSoon, *due};
    return {CalibrationStatus::Quiet, *due};
}

} // namespace fx
