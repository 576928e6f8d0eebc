/*
 * Serves the archive's test table to a grid as a read-only Qt table model. The constructor
 * prepares one SELECT that fits the columns the table really has, and refresh() loads nothing but
 * the row ids, in serial order. data() and serialAt() both go through rowValues(), which reads a
 * test the first time it is asked for and keeps it in a bounded cache. A grid row is a position in
 * m_rowids and also the cache key, so the two must be renewed together.
 */
#include "service/ArchiveTests.h"

#include <QLoggingCategory>

namespace fx::service {

namespace {
Q_LOGGING_CATEGORY(lcArchiveTests, "fx.service.archive")
} // namespace

const QStringList& ArchiveTests::columnNames() {
    static const QStringList names = [] {
        QStringList n{
            QStringLiteral("Serialno"), QStringLiteral("Customername"), QStringLiteral("VehicleNo"),
            QStringLiteral("EngNo"),    QStringLiteral("Chassisno"),    QStringLiteral("kmscovered"),
            QStringLiteral("make"),     QStringLiteral("model"),        QStringLiteral("vehicletype"),
            QStringLiteral("YrReg"),    QStringLiteral("vehiclecolor"), QStringLiteral("TestedBy"),
            QStringLiteral("Testdate"), QStringLiteral("TestTime"),     QStringLiteral("Validtill"),
            QStringLiteral("Fee")};
        // Adds "O1" to "O10"; with the K readings and the three closing names the grid has 16 + 20
        // + 3 = 39 columns.
        for (int i = 1; i <= 10; ++i)
            n << QStringLiteral("O%1").arg(i);
        for (int i = 1; i <= 10; ++i)
            n << QStringLiteral("K%1").arg(i);
        n << QStringLiteral("Oavg") << QStringLiteral("Kavg") << QStringLiteral("Result");
        return n;
    }();
    return names;
}

ArchiveTests::ArchiveTests(db::Connection& archive, QObject* parent)
    : QAbstractTableModel(parent), m_db(archive) {
    m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS reading_serialno ON reading (Serialno)"));
    const QStringList present = m_db.columns(QStringLiteral("reading"));
    QStringList select;
    // The select list gets one entry per grid column, in the same order, so a value's position in
    // the row read is its column number. A NULL stands in for a missing column and keeps the later
    // ones from sliding left.
    for (const QString& c : columnNames()) {
        // SQLite column names ignore case, so the comparison does too.
        const bool has = std::any_of(present.begin(), present.end(), [&c](const QString& p) {
            return p.compare(c, Qt::CaseInsensitive) == 0;
        });
        select << (has ? db::quoteIdent(c) : QStringLiteral("NULL"));
    }
    m_select = QStringLiteral("SELECT %1 FROM reading WHERE rowid = ?").arg(select.join(QLatin1Char(',')));
    refresh();
}

void ArchiveTests::refresh() {
    beginResetModel();
    // Cached rows are keyed by position; kept past a reload they would show another test's values.
    m_cache.clear();
    m_rowids.clear();
    db::Statement s = m_db.prepare(QStringLiteral("SELECT rowid FROM reading ORDER BY Serialno"));
    while (s.step())
        m_rowids.push_back(s.value(0).toLongLong());
    endResetModel();
}

QVector<QVariant> ArchiveTests::rowValues(int row) const {
    // Returns a copy, because the cache owns its entry and may drop it at a later insert.
    if (QVector<QVariant>* hit = m_cache.object(row)) return *hit;
    QVector<QVariant> values;
    try {
        const db::Row r = m_db.first(m_select, {m_rowids.at(row)});
        values = r.values();
    } catch (const db::DbError& e) {
        qCWarning(lcArchiveTests).noquote()
            << "an archived test could not be read, its row shows empty:" << e.message();
    }
    // After a failed read the vector is empty; resizing fills it with null values, so at(column)
    // stays in range. The blank row is cached as well and is not read again until it drops out or
    // refresh() runs.
    values.resize(columnNames().size());
    m_cache.insert(row, new QVector<QVariant>(values));
    return values;
}

QString ArchiveTests::serialAt(int row) const {
    if (row < 0 || row >= m_rowids.size()) return {};
    return rowValues(row).at(0).toString();
}

int ArchiveTests::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rowids.size());
}

int ArchiveTests::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columnNames().size());
}

QVariant ArchiveTests::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rowids.size()) return {};
    return rowValues(index.row()).at(index.column());
}

QVariant ArchiveTests::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return columnNames().value(section);
    return section + 1;
}

} // namespace fx::service
