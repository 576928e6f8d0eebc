// The archived tests as the archive viewer's grid reads them: ordered by serial number, rows fetched only
// when shown, so an archive of hundreds of thousands of tests opens at once.
#pragma once

#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QStringList>

#include <memory>

namespace fx::service {

class ArchiveTests final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's columns, in order.
    static const QStringList& columnNames();

    // Reads the archive's test database (not owned; it must outlive the model).
    explicit ArchiveTests(db::Connection& archive, QObject* parent = nullptr);

    // Reads the list of tests again (after a restore, a deletion, emptying).
    void refresh();
    QString serialAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QVector<QVariant> rowValues(int row) const;
    db::Connection& m_db;
    QVector<qint64> m_rowids;
    QString m_select; // the grid's columns of one test by row id (columns the archive lacks read as NULL)
    mutable QCache<int, QVector<QVariant>> m_cache{512};
};

} // namespace fx::service
