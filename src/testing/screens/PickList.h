// The entry screen's pick list entries: a fixed list (makes, models, colours) or one that fills itself a page
// at a time as the operator moves down it (the earlier customers, hundreds of thousands on a busy station).
#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

namespace fx {

class PickListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // The next `limit` entries after `after` (after "" for the first page), in list order.
    using Pager = std::function<QStringList(const QString& after, int limit)>;
    static constexpr int kPageSize = 200;

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QStringList& entries);
    // Starts over with the first page of the pager.
    void setPager(Pager pager, int pageSize = kPageSize);
    const QStringList& entries() const { return m_entries; } // those loaded so far

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    QStringList m_entries;
    Pager m_pager;
    int m_pageSize = kPageSize;
    bool m_complete = true;
};

} // namespace fx
