// "VEHICLE CATEGORY": the category grid (name and fee), edited straight into the table.
#pragma once

#include "shell/Screen.h"

class QPushButton;
class QTableView;

namespace fx {

namespace masters {
class VehicleTypeModel;
}

class FrmVehicleType final : public Screen {
    Q_OBJECT
public:
    explicit FrmVehicleType(AppContext& ctx, QWidget* parent = nullptr);

private:
    masters::VehicleTypeModel* m_model;
    QTableView* m_grid;
    QPushButton* m_exit;
};

} // namespace fx
