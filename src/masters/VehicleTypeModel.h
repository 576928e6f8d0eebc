// The category grid's model: the rows of vehicletype (name and fee), edited straight into the table.
#pragma once

#include "platform/db/Database.h"
#include "store/StationProfile.h"

#include <QAbstractTableModel>

#include <functional>

namespace fx::masters {

// Rows can be edited and added: below the stored rows an empty row takes a new category while the station
// has fewer than the 51 the program keeps. A row is taken out by clearing its name: start-up drops rows
// without a name, so no single key press deletes a category.
class VehicleTypeModel final : public QAbstractTableModel {
public:
    static constexpr int kMaxRows = 51;
    static constexpr int kNameLength = 50;
    static inline const QString kFeeRefused =
        QStringLiteral("Enter the fee in whole rupees, from 0 to %1").arg(kMaxCategoryFee);

    explicit VehicleTypeModel(db::Connection& main, QObject* parent = nullptr);

    // Creates the table when the database has none, then reads the rows. Throws db::DbError.
    void load();
    // Told the text of every refused edit and of every database error of a write (the edit is then not
    // taken).
    void setErrorHandler(std::function<void(const QString&)> fn) { m_onError = std::move(fn); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Names are stored trimmed (at most 50 characters), fees as whole rupees from 0 to kMaxCategoryFee;
    // any other fee is refused with kFeeRefused. Editing the empty row adds a category.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int storedRows() const { return int(m_rows.size()); }

private:
    struct Entry {
        qint64 rowid = 0;
        QString name;
        QVariant fee;
    };
    bool hasNewRow() const { return m_rows.size() < kMaxRows; }
    void fail(const db::DbError& e);

    db::Connection& m_db;
    QVector<Entry> m_rows;
    std::function<void(const QString&)> m_onError;
};

} // namespace fx::masters
