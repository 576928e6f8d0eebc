/*
 * Answers the entry screen's look-ups by reading the station's tables. Customers, makes and models
 * go through one helper that skips nulls and turns a database error into a logged warning, while
 * the colours are walked with a prepared statement of their own. EarlierTestOf reads a whole row
 * and picks its fields by column name, so it works with tables that lack some of them.
 */
#include "testing/EntryLookups.h"

#include "testing/TestStore.h"

#include <QLocale>
#include <QLoggingCategory>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcLookups, "fx.entry")

QStringList column(db::Connection& main, const QString& sql, const db::Params& params = {}) {
    QStringList out;
    try {
        for (const db::Row& r : main.query(sql, params)) {
            if (r.isNull(0)) continue;
            out << r.text(0);
        }
    } catch (const db::DbError& e) {
        // A look-up that cannot run offers nothing; the operator types the value.
        qCWarning(lcLookups).noquote() << "a look-up could not run:" << e.message();
    }
    return out;
}

// A missing column gives nullopt and a null value an empty string, so the caller can tell the two
// apart.
std::optional<QString> optionalText(const db::Row& r, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (!r.has(n)) return std::nullopt;
    return r.isNull(n) ? QString() : r.text(n);
}

QString textOf(const db::Row& r, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (!r.has(n) || r.isNull(n)) return {};
    // Integers pass through double as well, which holds them exactly up to 2^53.
    const QVariant v = r.value(n);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return NumberText(v.toDouble());
    return v.toString();
}

} // namespace

// A null `after` is replaced by an empty string, because a comparison with SQL NULL is never true
// and would select no names.
QStringList CustomerNamesAfter(db::Connection& main, const QString& after, int limit) {
    // "> ''" also leaves out the empty and missing names.
    return column(main, QString::fromLatin1(kCustomerNamesPageSql),
                  {after.isNull() ? QStringLiteral("") : after, limit});
}

QStringList MasterMakes(db::Connection& main) {
    return column(main, QStringLiteral("SELECT DISTINCT make FROM master ORDER BY make"));
}

QStringList MasterModels(db::Connection& main, const QString& make) {
    return column(main, QStringLiteral("SELECT DISTINCT model FROM master WHERE make = ?"), {make});
}

QStringList EarlierColours(db::Connection& main) {
    // A handful of colours over hundreds of thousands of tests: step from one colour to the next through the
    // colour index instead of reading every row. Empty colours are left out (the field never stores one).
    QStringList out;
    // With BLACK and RED stored, the steps bind "", BLACK and RED; the last finds nothing greater,
    // and min over no rows still returns one row, holding null, which ends the loop.
    try {
        db::Statement next = main.prepare(QString::fromLatin1(kNextColourSql));
        QString after = QStringLiteral("");
        for (;;) {
            next.bindAll({after});
            if (!next.step()) break;
            const QVariant v = next.value(0);
            // SQLite refuses new bindings on a stepped statement until it is reset, so this comes
            // before the next round.
            next.reset();
            if (v.isNull()) break;
            // Moves on even for the placeholder; otherwise the next round would find the same
            // colour again without end.
            after = v.toString();
            if (after != QLatin1String("*****")) out << after;
        }
    } catch (const db::DbError& e) {
        // A look-up that cannot run offers nothing; the operator types the value.
        qCWarning(lcLookups).noquote() << "a look-up could not run:" << e.message();
    }
    return out;
}

int FirstStartingWith(const QStringList& entries, const QString& typed) {
    // With nothing typed the first entry matches; an empty list gives -1.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(typed, Qt::CaseInsensitive)) return i;
    return -1;
}

std::optional<EarlierVehicle> EarlierTestOf(db::Connection& main, const QString& vehicleNo) {
    db::Row r;
    try {
        r = main.first(QStringLiteral("SELECT * FROM reading WHERE vehicleno = ?"), {vehicleNo});
    } catch (const db::DbError&) {
        // A failed query looks to the caller like a vehicle without an earlier test, and nothing
        // is logged.
        return std::nullopt;
    }
    if (r.isEmpty()) return std::nullopt;
    EarlierVehicle v;
    v.engineNo = textOf(r, "EngNo");
    v.chassisNo = textOf(r, "Chassisno");
    v.kms = textOf(r, "kmscovered");
    v.make = textOf(r, "make");
    v.model = textOf(r, "model");
    v.colour = textOf(r, "vehiclecolor");
    v.operatorName = textOf(r, "TestedBy");
    v.vehicleType = textOf(r, "vehicletype");
    v.yearOfRegistration = textOf(r, "YrReg");
    v.address1 = optionalText(r, "BHAddress1");
    v.address2 = optionalText(r, "BHAddress2");
    v.address3 = optionalText(r, "BHAddress3");
    return v;
}

QDate StoredYearDate(const QString& stored, const QString& format) {
    // The C locale keeps month names English whatever the system's language: "Jan,2015" read as
    // "MMM,yyyy" gives 1 January 2015.
    return QLocale::c().toDate(stored.trimmed(), format);
}

} // namespace fx
