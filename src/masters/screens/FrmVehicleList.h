// "VEHICLE LIST" of the service console: the vehicle master rows; Print prints the list with categories.
#pragma once

#include "shell/Screen.h"

class QPushButton;
class QTableView;

namespace fx {

namespace masters {
class MasterListModel;
}

class FrmVehicleList final : public Screen {
    Q_OBJECT
public:
    explicit FrmVehicleList(AppContext& ctx, QWidget* parent = nullptr);

private:
    void print();

    masters::MasterListModel* m_model;
    QTableView* m_grid;
    QPushButton* m_print;
    QPushButton* m_exit;
};

// The vehicle list layouts on the report window: RptMaster (make and model) and the printed list with
// categories. Both read the MasterList command of the context's data environment.
void ShowVehicleListReport(AppContext& ctx, QWidget* opener);
// Prints the list with categories, then shows it.
void PrintVehicleList(AppContext& ctx, QWidget* opener);

} // namespace fx
