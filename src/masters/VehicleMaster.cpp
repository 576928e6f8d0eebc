/*
 * Reads and edits the table master and feeds its make and model pairs to a grid. Lookups and
 * changes of a single vehicle go through one shared condition, kSameRow, so they agree on which
 * rows are the same vehicle. The state code decides, through UsesDelCat, which of the two category
 * columns is read or written, and every function here that deals with the chosen category asks it.
 * MasterListModel holds a copy of the rows, so it must be refreshed after a change to the table.
 */
#include "masters/VehicleMaster.h"

#include "station/StateRules.h"
#include "store/StationProfile.h"

namespace fx::masters {

namespace {

// Drops the further columns, such as the MIN(rowid) that the grouped queries select just to fix
// the spelling.
QStringList firstColumn(const QVector<db::Row>& rows) {
    QStringList out;
    for (const db::Row& r : rows)
        out << r.text(0);
    return out;
}

// The rows of one make and model, compared without case.
const QString kSameRow = QStringLiteral("Make = ?%1 AND Model = ?%1").arg(db::kNoCase);

} // namespace

bool UsesDelCat(const QString& stateCode) {
    return StateRules(stateCode).delhiCategories();
}

QStringList LoadMakes(db::Connection& main) {
    // Makes compare without case, as the old database compared them: "tata" and "TATA" are one make, shown
    // as it was first stored (MIN(rowid) picks that row's spelling).
    return firstColumn(main.query(QStringLiteral("SELECT Make, MIN(rowid) FROM master GROUP BY Make%1 "
                                                 "ORDER BY Make%1")
                                      .arg(db::kNoCase)));
}

QStringList LoadModels(db::Connection& main, const QString& make) {
    // MIN(rowid) serves as in LoadMakes: of "Ace" and "ACE" under one make, the one stored first
    // is shown.
    return firstColumn(main.query(QStringLiteral("SELECT Model, MIN(rowid) FROM master WHERE Make = ?%1 "
                                                 "GROUP BY Model%1 ORDER BY Model%1")
                                      .arg(db::kNoCase),
                                  {make}));
}

QStringList LoadCategoryChoices(const VehicleCategories& cats) {
    QStringList out;
    for (int i = 0; i < cats.loaded; ++i) {
        const QString name = cats.entries[i].name;
        if (name.trimmed().isEmpty()) continue; // a cleared name hides none of the later categories
        out << name;
    }
    return out;
}

std::optional<MasterRow> FindMasterRow(db::Connection& main, const QString& make, const QString& model) {
    // Where several rows match apart from case, the lowest rowid wins, so repeated calls give the
    // same row.
    const db::Row r = main.first(
        QStringLiteral("SELECT Make, Model, Category, DelCat FROM master WHERE %1 ORDER BY rowid LIMIT 1")
            .arg(kSameRow),
        {make, model});
    if (r.isEmpty()) return std::nullopt;
    return MasterRow{r.text(0), r.text(1), r.text(2), r.text(3)};
}

QString ShownCategory(const MasterRow& row, const QString& stateCode) {
    return UsesDelCat(stateCode) ? row.delCat : row.category;
}

AddResult AddMasterRow(db::Connection& main, const QString& make, const QString& model,
                       const QString& category, const QString& stateCode) {
    // The pair is checked as it is stored (trimmed), so " HONDA" cannot slip in beside "HONDA".
    const QString mk = make.trimmed(), md = model.trimmed();
    // The category is trimmed for this test alone; it is stored as passed.
    if (mk.isEmpty() || md.isEmpty() || category.trimmed().isEmpty()) return AddResult::Incomplete;
    db::Transaction t(main);
    // Checked inside the transaction, so the pair cannot appear between the check and the insert.
    // Leaving here commits nothing.
    if (FindMasterRow(main, mk, md)) return AddResult::Exists;
    const bool del = UsesDelCat(stateCode);
    main.exec(QStringLiteral("INSERT INTO master (Make, Model, Category, DelCat) VALUES (?, ?, ?, ?)"),
              {mk, md, del ? QStringLiteral("4WHEELER") : category, del ? category : QStringLiteral("CAR")});
    t.commit();
    return AddResult::Added;
}

void ChangeMasterCategory(db::Connection& main, const QString& make, const QString& model,
                          const QString& category, const QString& stateCode) {
    db::Transaction t(main);
    // The category is bound first because SET stands before WHERE; make and model follow in the
    // order of kSameRow. They are not trimmed, so they must equal the stored text apart from case.
    // Every matching row is changed, and no match is not an error.
    main.exec(QStringLiteral("UPDATE master SET %1 = ? WHERE %2")
                  .arg(UsesDelCat(stateCode) ? QLatin1String("DelCat") : QLatin1String("Category"), kSameRow),
              {category, make, model});
    t.commit();
}

void DeleteMasterRow(db::Connection& main, const QString& make, const QString& model) {
    db::Transaction t(main);
    // Removes all rows of the pair, including those that differ in case.
    main.exec(QStringLiteral("DELETE FROM master WHERE %1").arg(kSameRow), {make, model});
    t.commit();
}

// The rows are cleared before the read, so a failure shows an empty grid and not old rows. The
// error is caught inside the reset because endResetModel has to run in either case: views stay
// detached from the model until it does.
std::optional<db::DbError> MasterListModel::refresh(db::Connection& main) {
    beginResetModel();
    m_rows.clear();
    std::optional<db::DbError> error;
    try {
        for (const db::Row& r : main.query(QStringLiteral("SELECT Make, Model FROM master ORDER BY Make")))
            m_rows.append({r.text(0), r.text(1)});
    } catch (const db::DbError& e) {
        error = e;
    }
    endResetModel();
    return error;
}

int MasterListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MasterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant MasterListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size()) return {};
    const auto& r = m_rows[index.row()];
    return index.column() == 0 ? r.first : r.second;
}

QVariant MasterListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, o, role);
    return section == 0 ? QStringLiteral("Make") : QStringLiteral("Model");
}

} // namespace fx::masters
