// The vehicle numbers of all tests as a list model that fills itself in slices: each slice is one range
// read of the vehicle-number index, so a drop-down over ten years of tests opens at once.
#pragma once

#include "platform/db/Database.h"

#include <QAbstractListModel>
#include <QStringList>

namespace fx::reports {

class VehicleNumberModel final : public QAbstractListModel {
public:
    static constexpr int kSlice = 500;

    // Reads through `main`, which must outlive the model. The first slice is read at once.
    explicit VehicleNumberModel(db::Connection& main, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The row of a number, reading further slices until it is found or the numbers are past it; -1 when
    // no test has it.
    int rowOf(const QString& vehicleNo);

private:
    db::Connection& m_db;
    QStringList m_numbers;
    bool m_atEnd = false;
};

} // namespace fx::reports
