#include "TempStation.h"

#include "store/StationCreation.h"

#include <QDate>
#include <QTime>

#include <stdexcept>

namespace fx::test {

namespace {

QString stationPath(const QTemporaryDir& d) {
    if (!d.isValid()) throw std::runtime_error("cannot create a temporary folder");
    return d.path() + QStringLiteral("/station");
}

}  // namespace

TempStation::TempStation(const StationSettings& settings)
    : m_folder(stationPath(m_dir)), m_settings(settings) {
    createStation(m_folder.root(), m_settings);
    reopen();
}

TempStation::~TempStation() = default;

void TempStation::close() {
    m_image.reset();
    m_main.reset();
}

void TempStation::reopen() {
    close();
    m_main = db::Connection::open(m_folder.mainDb(), m_settings.databasePassword);
    m_image = db::Connection::open(m_folder.imageDb(), m_settings.databasePassword);
}

void TempStation::setCustomer(const QString& column, const QVariant& value) {
    m_main->exec(QStringLiteral("UPDATE customer SET %1 = ?").arg(db::quoteIdent(column)), {value});
}

void TempStation::setCustomer(const QHash<QString, QVariant>& values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) setCustomer(it.key(), it.value());
}

qint64 TempStation::insertReading(const QHash<QString, QVariant>& values) {
    const qint64 n = m_main->first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toLongLong() + 1;
    QHash<QString, QVariant> v{
        {QStringLiteral("Jobno"), QString::number(n)},
        {QStringLiteral("Serialno"), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))},
        {QStringLiteral("Customername"), QStringLiteral("OWNER %1").arg(n)},
        {QStringLiteral("VehicleNo"), QStringLiteral("KA01AB%1").arg(n, 4, 10, QLatin1Char('0'))},
        {QStringLiteral("vehicletype"), QStringLiteral("CAR")},
        {QStringLiteral("Testdate"), QDate(2024, 1, 31)},
        {QStringLiteral("Testtime"), QTime(10, 0, 0)},
        {QStringLiteral("Validtill"), QDate(2025, 1, 30)},
        {QStringLiteral("Result"), QStringLiteral("PASS")},
        {QStringLiteral("RecCount"), 7},
        {QStringLiteral("PrePrintedNo"), QStringLiteral("-----")},
        {QStringLiteral("Remarks"), QStringLiteral("-----")},
        {QStringLiteral("cancel"), QStringLiteral("0")},
    };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) v.insert(it.key(), it.value());
    QStringList cols, marks;
    db::Params params;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        cols << db::quoteIdent(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    m_main->exec(QStringLiteral("INSERT INTO reading (%1) VALUES (%2)")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 params);
    return m_main->lastInsertRowId();
}

}  // namespace fx::test
