/*
 * Keeps a growing, sorted list of distinct vehicle numbers for a view. fetchMore appends one slice
 * after the last number held, and rowOf calls it until the answer is certain. Both rely on the
 * list staying in ascending order.
 */
#include "reports/VehicleNumberModel.h"

namespace fx::reports {

VehicleNumberModel::VehicleNumberModel(db::Connection& main, QObject* parent)
    : QAbstractListModel(parent), m_db(main) {
    fetchMore({});
}

int VehicleNumberModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_numbers.size());
}

QVariant VehicleNumberModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_numbers.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return m_numbers[index.row()];
    return {};
}

bool VehicleNumberModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void VehicleNumberModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_atEnd) return;
    // The next numbers after the last one read, in index order: a range scan of the index alone.
    const QString after = m_numbers.isEmpty() ? QString() : m_numbers.last();
    const QVector<db::Row> rows = m_db.query(
        QStringLiteral(
            "SELECT DISTINCT VehicleNo FROM reading WHERE VehicleNo > ? ORDER BY VehicleNo LIMIT ?"),
        {after, kSlice});
    // A short slice proves the end. With exactly 1000 numbers the slices are 500, 500 and 0, and
    // the empty one sets the flag.
    if (rows.size() < kSlice) m_atEnd = true;
    if (rows.isEmpty()) return;
    beginInsertRows({}, int(m_numbers.size()), int(m_numbers.size() + rows.size()) - 1);
    for (const db::Row& r : rows)
        m_numbers << r.text(0);
    endInsertRows();
}

int VehicleNumberModel::rowOf(const QString& vehicleNo) {
    for (;;) {
        // The binary search needs the query's order to agree with QString's. The loop ends because
        // each fetchMore adds rows or sets m_atEnd.
        const auto it = std::lower_bound(m_numbers.cbegin(), m_numbers.cend(), vehicleNo);
        if (it != m_numbers.cend() && *it == vehicleNo) return int(it - m_numbers.cbegin());
        if (it != m_numbers.cend() || m_atEnd) return -1;
        fetchMore({});
    }
}

} // namespace fx::reports
