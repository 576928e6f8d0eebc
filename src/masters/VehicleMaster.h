// The vehicle master (table master): makes, models and their category, matched as bound values.
#pragma once

#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <optional>

namespace fx {

struct VehicleCategories;

namespace masters {

struct MasterRow {
    QString make, model, category, delCat;
};

// Delhi stations keep the chosen category in DelCat and "4WHEELER" in Category; the others the chosen
// category in Category and "CAR" in DelCat.
bool UsesDelCat(const QString& stateCode);

// The distinct makes, in make order; makes and models compare without case, as the old database did.
QStringList LoadMakes(db::Connection& main);
// The distinct models of one make, in model order.
QStringList LoadModels(db::Connection& main, const QString& make);
// The category names in list order; empty names are left out.
QStringList LoadCategoryChoices(const VehicleCategories& cats);

std::optional<MasterRow> FindMasterRow(db::Connection& main, const QString& make, const QString& model);
// The category the station shows for a row (DelCat on Delhi stations).
QString ShownCategory(const MasterRow& row, const QString& stateCode);

enum class AddResult { Added, Exists, Incomplete };
// Adds the trimmed make and model with the category in the station's column, in one transaction; a pair
// already present in any case is not added again, nor a row without make, model or category. Throws
// db::DbError.
AddResult AddMasterRow(db::Connection& main, const QString& make, const QString& model,
                       const QString& category, const QString& stateCode);
// Writes the category into the row's station column. Throws db::DbError.
void ChangeMasterCategory(db::Connection& main, const QString& make, const QString& model,
                          const QString& category, const QString& stateCode);
// Throws db::DbError.
void DeleteMasterRow(db::Connection& main, const QString& make, const QString& model);

// The vehicle list grids: Make and Model of every row in make order, read once per refresh.
class MasterListModel final : public QAbstractTableModel {
public:
    explicit MasterListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // Reads the rows again; a read error leaves the list empty and is returned.
    std::optional<db::DbError> refresh(db::Connection& main);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QVector<QPair<QString, QString>> m_rows;
};

} // namespace masters
} // namespace fx
