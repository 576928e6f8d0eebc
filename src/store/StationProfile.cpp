#include "store/StationProfile.h"

#include "store/Schema.h"
#include "store/Upgrade.h"

#include <QLoggingCategory>
#include <QtMath>

#include <optional>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcProfile, "fx.store.profile")

// Reads one column of the customer row into a field; a Null column gives the default, a column that cannot
// be read (missing, not a number) leaves the field as it was.
void readText(const db::Row& r, int pos, QString& field, const QString& dflt) {
    if (pos >= r.size()) return;
    const QVariant v = r.value(pos);
    field = v.isNull() ? dflt : v.toString();
}

// A named column; without a default a Null keeps the field.
void readText(const db::Row& r, const QString& name, QString& field,
              const std::optional<QString>& dflt = std::nullopt) {
    if (!r.has(name)) return;
    const QVariant v = r.value(name);
    if (!v.isNull())
        field = v.toString();
    else if (dflt)
        field = *dflt;
}

bool toInt(const QVariant& v, int& out) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Beyond int a conversion is undefined (it gave -2147483648): such a value is not a number here.
    ok = ok && d > -2147483648.0 && d < 2147483647.0;
    if (ok) out = static_cast<int>(qRound(d));
    return ok;
}

void readInt(const db::Row& r, int pos, int& field, int dflt) {
    if (pos >= r.size()) return;
    const QVariant v = r.value(pos);
    if (v.isNull())
        field = dflt;
    else
        toInt(v, field);
}

// A named number without a default: Null keeps the field.
void readInt(const db::Row& r, const QString& name, int& field, std::optional<int> dflt = std::nullopt) {
    if (!r.has(name)) return;
    const QVariant v = r.value(name);
    if (v.isNull()) {
        if (dflt) field = *dflt;
    } else {
        toInt(v, field);
    }
}

// A counter that cannot be read is an error, never 0: a 0 would number the next test like the first one.
// A Null or blank counter is the 0 of a station that has not counted yet (the storing step counts from it the
// same way).
double readCounter(db::Connection& main, const QString& column) {
    const db::Row r = main.first(QStringLiteral("SELECT %1 FROM customer").arg(db::quoteIdent(column)));
    if (r.isEmpty())
        throw db::DbError(db::ErrorKind::Other,
                          QStringLiteral("the station profile has no row to read %1 from").arg(column));
    const QVariant v = r.value(0);
    if (v.isNull() || v.toString().trimmed().isEmpty()) return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw db::DbError(
            db::ErrorKind::Other,
            QStringLiteral("the counter %1 holds \"%2\", not a number").arg(column, v.toString()));
    return d;
}

} // namespace

void LoadStationProfile(db::Connection& main, StationProfile& p) {
    if (main.probe(QStringLiteral("customer"), QStringLiteral("DteFormat")) == db::ErrorKind::NoSuchColumn)
        AddColumnUpgrade(main, QStringLiteral("DteFormat"));

    db::Row r;
    try {
        r = main.first(QStringLiteral("SELECT * FROM customer"));
    } catch (const db::DbError& e) {
        qCWarning(lcProfile).noquote()
            << "the station's row could not be read, the profile keeps its defaults:" << e.message();
    }
    if (!r.isEmpty()) {
        readText(r, 0, p.StationName, QStringLiteral(" "));
        readText(r, 1, p.AddressLine1, QStringLiteral(" "));
        readText(r, 2, p.CentreCode, QString());
        readInt(r, 3, p.CommPort, 1);
        readText(r, 4, p.AddressLine2, QStringLiteral(" "));
        readText(r, 5, p.StateName, QString());
        readText(r, 7, p.StateCode, QStringLiteral("  "));
        readText(r, 8, p.TesterName, QStringLiteral(" "));
        // Empty means "no password of its own": the installation's default special password applies.
        readText(r, 9, p.SpecialPassword, QString());
        readText(r, 10, p.PhoneNo, QStringLiteral("0"));
        readInt(r, 11, p.CertificateFormat, 0);
        readInt(r, 12, p.CameraIndex, 0);
        readText(r, 14, p.MeterSerialNo, QStringLiteral(" "));
        readText(r, QStringLiteral("authorisationno"), p.AuthorisationNo, QStringLiteral(" "));
        readInt(r, QStringLiteral("PREVIOUSJOB"), p.PreviousJob, 0);
        readInt(r, QStringLiteral("VALIDITYPERIOD"), p.ValidityMonthsBS3);
        readInt(r, QStringLiteral("BSIV_VALIDITY"), p.ValidityMonthsBS4);
        readText(r, QStringLiteral("DteFormat"), p.DateFormat);
        readText(r, QStringLiteral("Licdate"), p.LicenceValidity);
        readText(r, QStringLiteral("License_Number"), p.LicenceNumber);
    }

    // Stations whose serial prefix is not a free pre-text start from the stored one (the serial format
    // builds on it).
    if (p.StateCode != QLatin1String("DL") && p.StateCode != QLatin1String("TN")) {
        try {
            const db::Row s = main.first(QStringLiteral("SELECT serialno FROM customer"));
            p.SerialPrefix = s.isEmpty() ? QStringLiteral("-") : s.text(0);
        } catch (const db::DbError& e) {
            qCWarning(lcProfile).noquote() << "the stored serial prefix could not be read:" << e.message();
        }
    }
}

double NextTestCount(db::Connection& main) {
    return readCounter(main, QStringLiteral("testcount")) + 1;
}

int NextJobNumber(db::Connection& main) {
    return static_cast<int>(qRound(readCounter(main, QStringLiteral("jobcount")))) + 1;
}

std::optional<int> ParseCategoryFee(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int fee = t.toInt();
    if (fee > kMaxCategoryFee) return std::nullopt;
    return fee;
}

void LoadVehicleCategories(db::Connection& main, VehicleCategories& cats) {
    try {
        const QVector<db::Row> rows = main.query(QStringLiteral("SELECT * FROM vehicletype"));
        cats.loaded = 0;
        // More rows than entries: the list holds the first ones.
        for (const db::Row& r : rows) {
            if (cats.loaded >= VehicleCategories::kMax) break;
            // A row whose name was cleared (the grid's way to take a category out) is skipped: the lists
            // built from these entries end at the first empty name.
            const QString name = r.size() > 0 ? r.text(0) : QString();
            if (name.trimmed().isEmpty()) continue;
            VehicleCategory& e = cats.entries[cats.loaded++];
            e.name = name;
            int fee = 0;
            if (r.size() > 1 && !r.isNull(1)) toInt(r.value(1), fee);
            // A fee out of range (written outside the program) would be charged as it stands: it counts as 0.
            e.fee = (fee < 0 || fee > kMaxCategoryFee) ? 0 : fee;
        }
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::NoSuchTable)
            main.tryExec(schema::createSql(schema::table(QStringLiteral("vehicletype"))));
    }
}

void LoadFeeTotals(db::Connection& main, FeeRow& fees) {
    if (main.probe(QStringLiteral("feesummary")) == db::ErrorKind::NoSuchTable)
        main.tryExec(schema::createSql(schema::table(QStringLiteral("feesummary"))));
    try {
        const db::Row r = main.first(QStringLiteral("SELECT * FROM fee"));
        if (r.isEmpty()) return;
        double* const targets[] = {&fees.fee2W, &fees.fee3W, &fees.fee4W, nullptr, &fees.feeBus};
        for (int i = 0; i < 5; ++i) {
            if (!targets[i] || i >= r.size()) continue;
            bool ok = false;
            const double d = r.value(i).toDouble(&ok);
            if (ok)
                *targets[i] = d;
            else if (r.isNull(i))
                *targets[i] = 0;
        }
    } catch (const db::DbError& e) {
        qCWarning(lcProfile).noquote()
            << "the fees could not be read, they stay as they were:" << e.message();
    }
}

QString DateFormatOf(int index) {
    static const char* const kFormats[] = {
        "dd/MM/YY",  "dd/MMM/YY",   "dd/MMMM/YY", "dd/MM/YYYY",   "dd/MMM/YYYY", "dd/MMMM/YYYY",
        "dd.MM.YY",  "dd.MMM.YY",   "dd.MMMM.YY", "dd.MM.YYYY",   "dd.MMM.YYYY", "dd.MMMM.YYYY",
        "dd-MM-YY",  "dd-MMM-YY",   "dd-MMMM-YY", "dd-MM-YYYY",   "dd-MMM-YYYY", "dd-MMMM-YYYY",
        "MMM dd,YY", "MMM dd,YYYY", "MMMM dd,YY", "MMMM dd,YYYY",
    };
    constexpr int n = sizeof(kFormats) / sizeof(kFormats[0]);
    if (index < 0 || index >= n) return {};
    return QString::fromLatin1(kFormats[index]);
}

} // namespace fx
