// "Vehicle Master": adds a make and model with its category, changes a row's category or deletes a row.
#pragma once

#include "masters/VehicleMaster.h"
#include "shell/Screen.h"
#include "station/Modes.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace fx {

class FrmMaster final : public Screen {
    Q_OBJECT
public:
    // Works in the mode and on the row set in the context (masterEditMode, selectedMake/selectedModel).
    explicit FrmMaster(AppContext& ctx, QWidget* parent = nullptr);

    MasterEditMode mode() const { return m_mode; }
    // The control of the opener that gets the focus back when this screen closes (nullptr: the one that
    // had it when the screen opened).
    std::function<QWidget*()> focusBack;

signals:
    // Emitted just before the screen closes; `deleted` tells a row was deleted.
    void closing(MasterEditMode mode, bool deleted);

private:
    void placeList(QLineEdit* under, const QStringList& entries);
    void makeEntered();
    void modelEntered();
    void categoryEntered();
    void askExit();
    void ok();
    void add();
    void modify();
    void remove();
    void finish();

    MasterEditMode m_mode;
    QString m_storedCategory;
    bool m_deleted = false;
    QLineEdit* m_make;
    QLineEdit* m_model;
    QComboBox* m_cat;
    QListWidget* m_list;
    QLineEdit* m_listOwner = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cnl;
};

} // namespace fx
