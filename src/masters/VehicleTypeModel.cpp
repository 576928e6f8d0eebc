/*
 * Serves the category grid and writes each accepted edit to vehicletype at once, in a transaction
 * of its own. The rows in memory change after the commit, so a failed write leaves grid and table
 * in agreement. The empty row for a new category has no entry in m_rows: its index equals
 * m_rows.size(), and rowCount, data and setData each allow for that one index. load must run
 * before the stored rows appear.
 */
#include "masters/VehicleTypeModel.h"

#include "store/Schema.h"

namespace fx::masters {

VehicleTypeModel::VehicleTypeModel(db::Connection& main, QObject* parent)
    : QAbstractTableModel(parent), m_db(main) {}

void VehicleTypeModel::load() {
    // Read into a local list first: if the query throws, the model has not been reset and keeps
    // its rows.
    QVector<db::Row> rows;
    try {
        rows = m_db.query(QStringLiteral("SELECT rowid, VType, Fee FROM vehicletype ORDER BY rowid"));
    } catch (const db::DbError& e) {
        // A missing table is created and the grid starts with no stored rows; any other error goes
        // to the caller.
        if (e.kind() != db::ErrorKind::NoSuchTable) throw;
        m_db.exec(schema::createSql(schema::table(QStringLiteral("vehicletype"))));
    }
    beginResetModel();
    m_rows.clear();
    for (const db::Row& r : rows)
        m_rows.append({r.value(0).toLongLong(), r.text(1), r.value(2)});
    endResetModel();
}

int VehicleTypeModel::rowCount(const QModelIndex& parent) const {
    // With 50 rows stored the grid shows 51, the last one empty; with 51 stored it also shows 51,
    // and none is empty.
    return parent.isValid() ? 0 : int(m_rows.size()) + (hasNewRow() ? 1 : 0);
}

int VehicleTypeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant VehicleTypeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const Entry& e = m_rows[index.row()];
    if (index.column() == 0) return e.name;
    if (e.fee.isNull()) return QString();
    const double d = e.fee.toDouble();
    // A whole amount is shown without decimals, 50.0 as "50", while a stored 12.5 stays "12.5".
    return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
}

QVariant VehicleTypeModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, o, role);
    return section == 0 ? QStringLiteral("VType") : QStringLiteral("Fee");
}

Qt::ItemFlags VehicleTypeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void VehicleTypeModel::fail(const db::DbError& e) {
    if (m_onError) m_onError(e.message());
}

bool VehicleTypeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The test is > and not >=, so the empty row at index m_rows.size() gets through.
    if (role != Qt::EditRole || !index.isValid() || index.row() > m_rows.size()) return false;
    QVariant stored;
    if (index.column() == 0) {
        stored = value.toString().trimmed().left(kNameLength);
    } else {
        const std::optional<int> fee = ParseCategoryFee(value.toString());
        if (!fee) {
            if (m_onError) m_onError(kFeeRefused);
            return false;
        }
        stored = *fee;
    }
    const bool adding = index.row() == m_rows.size();
    // A new category starts with its name.
    if (adding && (!hasNewRow() || index.column() != 0 || stored.toString().isEmpty())) return false;
    try {
        db::Transaction t(m_db);
        if (adding) {
            m_db.exec(QStringLiteral("INSERT INTO vehicletype (VType, Fee) VALUES (?, ?)"), {stored, 0});
            // Taken before anything else is inserted on this connection; later edits of the row
            // find it by this id.
            const qint64 id = m_db.lastInsertRowId();
            t.commit();
            // The row typed into becomes a stored one; a further empty row follows while there is room.
            const int n = int(m_rows.size());
            // With n = 49 the new row makes 50, and an empty row is announced at index 50. With n
            // = 50 the store reaches 51, so the typed row takes the empty one's place and the row
            // count stays 51.
            const bool room = n + 1 < kMaxRows;
            if (room) beginInsertRows({}, n + 1, n + 1);
            m_rows.append({id, stored.toString(), QVariant(0)});
            if (room) endInsertRows();
            // Both cells are reported, since the fee goes from blank to 0 along with the name.
            emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 1));
            return true;
        }
        Entry& e = m_rows[index.row()];
        m_db.exec(index.column() == 0 ? QStringLiteral("UPDATE vehicletype SET VType = ? WHERE rowid = ?")
                                      : QStringLiteral("UPDATE vehicletype SET Fee = ? WHERE rowid = ?"),
                  {stored, e.rowid});
        t.commit();
        if (index.column() == 0)
            e.name = stored.toString();
        else
            e.fee = stored;
    } catch (const db::DbError& err) {
        fail(err);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace fx::masters
