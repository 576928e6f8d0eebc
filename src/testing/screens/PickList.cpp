#include "testing/screens/PickList.h"

#include <algorithm>

namespace fx {

void PickListModel::setEntries(const QStringList& entries) {
    beginResetModel();
    m_pager = nullptr;
    m_entries = entries;
    m_complete = true;
    endResetModel();
}

void PickListModel::setPager(Pager pager, int pageSize) {
    beginResetModel();
    m_pager = std::move(pager);
    m_pageSize = std::max(1, pageSize);
    m_entries.clear();
    m_complete = !m_pager;
    endResetModel();
    fetchMore({});
}

int PickListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return m_entries.at(index.row());
    return {};
}

bool PickListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_complete;
}

void PickListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const QStringList page = m_pager(m_entries.isEmpty() ? QString() : m_entries.back(), m_pageSize);
    m_complete = page.size() < m_pageSize;
    if (page.isEmpty()) return;
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size() + page.size()) - 1);
    m_entries += page;
    endInsertRows();
}

} // namespace fx
