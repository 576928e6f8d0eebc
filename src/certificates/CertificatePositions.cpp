/*
 * Reads the two certificate position rows into memory. One loader serves both: it compares the
 * table with a list of expected columns, has the missing ones added, reads the row again and
 * copies its non-text columns as whole numbers. The results are kept in the context, which also
 * carries the callable that repeats the load.
 */
#include "certificates/CertificatePositions.h"

#include "certificates/LeadingNumber.h"
#include "station/AppContext.h"
#include "store/Schema.h"
#include "store/Upgrade.h"

#include <cmath>

namespace fx::cert {

namespace {

const QStringList kPassTags = {
    QStringLiteral("Addressx"),         QStringLiteral("Statex"),        QStringLiteral("OTX"),
    QStringLiteral("PUCBACKGROUND"),    QStringLiteral("PUCFOREGROUND"), QStringLiteral("FITNESSBACKGROUND"),
    QStringLiteral("FITNESSFOREGROUND")};
const QStringList kRejTags = {QStringLiteral("Addressx"), QStringLiteral("Statex"), QStringLiteral("OTX")};

db::Row readRow(db::Connection& main, const QString& table) {
    return main.first(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdent(table)));
}

int number(const QVariant& v) {
    if (v.isNull()) return 0;
    // lround takes halves away from zero, so a stored 12.5 becomes 13.
    return int(std::lround(leadingNumber(v.toString())));
}

PositionRow load(db::Connection& main, const QString& table, bool pass) {
    PositionRow out;
    if (!main.hasTable(table)) return out;
    db::Row row = readRow(main, table);
    // The names of the open row tell which newer columns this station still lacks.
    const QStringList present = row.isEmpty() ? main.columns(table) : row.names();
    bool added = false;
    for (const QString& column : pass ? kPassTags : kRejTags) {
        // Compared without regard to case, so a column that differs only in its capitals is not
        // added a second time.
        if (present.contains(column, Qt::CaseInsensitive)) continue;
        if (pass)
            AddColumnUpgrade(main, column);
        else
            AddRejColumnUpgrade(main, column);
        added = true;
    }
    // The first read was made before the new columns existed, so the row is fetched again to
    // include them.
    if (added) row = readRow(main, table);
    // A table without a row still gets its missing columns; only the values are left out.
    if (row.isEmpty()) return out;

    out.stored = true;
    for (const schema::Column& c : schema::table(table).columns) {
        if (!row.has(c.name)) continue; // a column this station does not have reads 0
        if (c.type == QLatin1String("TEXT")) continue;
        out.set(c.name, number(row.value(c.name)));
    }
    if (pass) {
        // A missing column or a blank text counts as colour "0".
        const auto colour = [&row](const char* name) {
            const QString n = QString::fromLatin1(name);
            const QString t = row.has(n) ? row.text(n).trimmed() : QString();
            return t.isEmpty() ? QStringLiteral("0") : t;
        };
        out.pucBackground = colour("PUCBACKGROUND");
        out.pucForeground = colour("PUCFOREGROUND");
        out.fitnessBackground = colour("FITNESSBACKGROUND");
        out.fitnessForeground = colour("FITNESSFOREGROUND");
    }
    return out;
}

} // namespace

PositionRow CertificatePositions(db::Connection& main) {
    return load(main, QStringLiteral("printersetting"), true);
}

PositionRow RejCertificatePositions(db::Connection& main) {
    return load(main, QStringLiteral("rejprintersetting"), false);
}

void LoadPositionRows(AppContext& ctx) {
    if (!ctx.mainDb) return;
    ctx.certificatePositions = CertificatePositions(*ctx.mainDb);
    ctx.rejCertificatePositions = RejCertificatePositions(*ctx.mainDb);
}

void InstallPositionLoaders(AppContext& ctx) {
    // The lambda holds a reference to this very context, so a copy of the context would still load
    // into the first one.
    ctx.loadPositionRows = [&ctx] { LoadPositionRows(ctx); };
}

} // namespace fx::cert
