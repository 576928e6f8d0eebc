// What the two report menus share: the menu of options, the date panel with its check query, the vehicle
// panel, the keys and the option highlight.
#pragma once

#include "reports/ReportPeriod.h"
#include "shell/Screen.h"
#include "station/Modes.h"
#include "station/ScreenRequests.h"

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace fx::reports {

class VehicleNumberModel;

class ReportMenu : public Screen {
    Q_OBJECT
public:
    QFrame* datePanel() const { return m_datePanel; }
    QFrame* vehiclePanel() const { return m_vehiclePanel; }

protected:
    struct Option {
        const char* name;
        const char* caption;
        std::function<void()> act;
    };
    // `wait`: the date panel has the "Please wait...," panel shown during its check.
    ReportMenu(AppContext& ctx, const QString& name, bool wait);

    // A menu panel of options with the screen's OK and Cancel below; the first panel added is the one shown.
    QFrame* addMenuPanel(const QString& frameName, const std::vector<Option>& options);
    void finishLayout(QFrame* menuPanel);

    // What the options do.
    void showDatePanel(const QString& title, RecordList list, ViewerMode mode, bool cancellationList = false);
    // The date panel for a report of its own: OK hands the range to `act`.
    void showDatePanel(const QString& title, std::function<void(const QDate&, const QDate&)> act);
    // The suspicious tests of a date range in the report window.
    void openSuspicious(const QDate& from, const QDate& to);
    std::function<void()> suspicious() {
        return [this] {
            showDatePanel(QStringLiteral("SUSPICIOUS TESTS"),
                          [this](const QDate& from, const QDate& to) { openSuspicious(from, to); });
        };
    }
    void showVehiclePanel();
    // A period screen of its own (FrmDaily, Frmdailyrep), asked for one statement.
    void openPeriodScreen(const char* screen, StatementKind kind, const QString& label = {});
    void openViewer(const ViewerRequest& request);
    // Each opener tells the operator when this build has no such screen.
    void openScreen(const char* screen);
    void notAvailable();

    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose(QRadioButton* option);
    void okMenu();
    void okDates();
    void runCheck();
    void okVehicle();
    void backToMenu();
    void buildDatePanel(bool wait);
    void buildVehiclePanel();

    std::vector<QRadioButton*> m_options;
    std::vector<std::function<void()>> m_actions;
    QRadioButton* m_chosen = nullptr;
    std::vector<QFrame*> m_menuPanels;
    QFrame* m_menuPanel = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;

    QFrame* m_datePanel = nullptr;
    QLabel* m_dateTitle = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QPushButton *m_ok1 = nullptr, *m_cancel1 = nullptr;
    QFrame* m_wait = nullptr;
    RecordList m_list = RecordList::DateRange;
    ViewerMode m_mode = ViewerMode::DateRange;
    bool m_cancellationList = false;
    std::function<void(const QDate&, const QDate&)> m_datesAct; // set: the panel is a report's, not a list's

    QFrame* m_vehiclePanel = nullptr;
    QComboBox* m_vehicles = nullptr;
    VehicleNumberModel* m_vehicleModel = nullptr;
    QPushButton *m_ok2 = nullptr, *m_cancel2 = nullptr;
};

// The general report menu.
class FrmReport final : public ReportMenu {
    Q_OBJECT
public:
    explicit FrmReport(AppContext& ctx);
};

// The Delhi and Karnataka report menu: the Delhi options, or the Karnataka ones on a "KA" station.
class FrmDelhiReport final : public ReportMenu {
    Q_OBJECT
public:
    explicit FrmDelhiReport(AppContext& ctx);
};

// Picker limits shared by the report screens: 1 January 2003 to today.
void setUpPicker(QDateEdit* picker, const QString& name, const QString& format, const QDate& today);

} // namespace fx::reports
