// The master menu "OPTIONS": add, modify or delete a vehicle master row, the vehicle list, the station
// profile editor, the operator name and the camera choice.
#pragma once

#include "masters/VehicleMaster.h"
#include "shell/Screen.h"
#include "station/Modes.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;

namespace fx {

class FrmMasterOption final : public Screen {
    Q_OBJECT
public:
    explicit FrmMasterOption(AppContext& ctx, QWidget* parent = nullptr);

private:
    void openMaster();
    void choose(MasterEditMode mode);
    void reloadMakes();
    void modelEntered();
    void okEntered();
    void ok();
    void cancel();
    void view();
    void closeList();
    void openNamed(const char* name, QPushButton* from);
    void exitMenu();
    void masterClosed(MasterEditMode mode, bool deleted);

    QGroupBox* m_buttons;
    QGroupBox* m_chooser;
    QGroupBox* m_listFrame;
    QPushButton *m_add, *m_mod, *m_del, *m_view, *m_customer, *m_tester, *m_camera, *m_exit;
    QComboBox* m_cmbMake;
    QComboBox* m_cmbModel;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QTableView* m_grid;
    QPushButton* m_close;
    masters::MasterListModel* m_model;
};

} // namespace fx
