// The entry screen: the vehicle and its owner, the number-plate camera preview (also its preview mode), and
// the meter exchange of the test from Save to the stored record.
#pragma once

#include "platform/clock/Task.h"
#include "shell/Screen.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QRadioButton;

namespace fx {

struct AppContext;
class ClockTimer;
class PhotoCapture;
class PickListModel;
namespace serial {
class Port;
}
namespace meter {
class EntryLink;
}

class FrmEntry : public Screen {
    Q_OBJECT
public:
    static constexpr int kUnloadDelayMs = 100;
    static constexpr int kExitFocusMs = 50;
    static constexpr int kCloseDelayMs = 200;
    static constexpr int kListHeightTwips = 2595;
    static constexpr int kColourListHeightTwips = 1000;

    explicit FrmEntry(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmEntry() override;

    // The pass certificate's photo size in twips (PHOTOWIDTH, PHOTOHEIGHT), which sizes the preview on
    // stations other than "KL". Set it before load().
    void setPhotoSizeTwips(int width, int height);

    // Loads the screen for the current EntryMode: connects the camera and, for a test with the camera up,
    // fills the numbers, lists and state frames and empties the photo folder. With no camera the screen
    // unloads itself a moment later.
    void load();
    // Stops the camera for the rest of the test: driver disconnected, preview gone, photo frame hidden.
    void Disconnect_camera();
    // Leaves the screen (any way): camera disconnected, port closed, EntryMode 0, unloaded() emitted, deleted
    // later. With `next`, that screen takes this one's place over the main screen.
    void unload(QWidget* next = nullptr);
    bool isUnloaded() const { return m_unloaded; }
    // The picker's display format follows the station each time the screen comes up.
    void activated() override;

    PhotoCapture& camera() { return *m_camera; }
    // A step of Save, of Reconnect or of the meter's receive handler is still waiting on the clock.
    bool exchangeBusy() const;
    serial::Port* port() const { return m_port.get(); }

    // The pick list's fillers.
    void CusNameAdd();
    void MakeAdd();
    void ModelAdd();
    void ColourAdd();
    // Fills the fields from an earlier test of the typed vehicle number.
    void Assign();
    void FieldDisable();
    void FieldEnable();
    // True when every field is filled; otherwise the first missing one has the focus now.
    bool CheckFields();

signals:
    void unloaded();
    // "Exit" under the preview was pressed (preview mode); the opener closes the screens.
    void previewExitRequested();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool previewKey(QKeyEvent* e) override;

private:
    enum class ListFill { None, Customer, Make, Model, Colour };

    // construction and layout (FrmEntry.cpp)
    void buildFields();
    void buildMeterFrames();
    void layoutFrames();
    void applyPreviewMode();
    void showDateTime();
    void releaseCamera();
    void loadForTest();
    void fillVehicleTypes();

    // fields, navigation and the pick list (EntryFields.cpp)
    void installNavigation();
    bool onEnter(QWidget* field);
    bool onEscape(QWidget* field);
    void onFocus(QWidget* field);
    void onTyped(QLineEdit* box);
    void onListClicked(const QModelIndex& index);
    void showList(QLineEdit* below, ListFill fill, int heightTwips);
    void hideList();
    bool takeListSelection(QLineEdit* box, ListFill fill);
    void selectListRow(int row); // -1: nothing selected
    void placeholder(QLineEdit* box, const QString& text);
    void quitTest();

    // Save and the meter exchange (EntryRun.cpp)
    void onSave();
    Task<> runSave();
    bool isDirectEntry() const;
    void fillPending();
    Task<> directEntry();
    void onBlockDecoded();
    void onBlockAccepted();
    bool storeRecord();
    void showEntryFrames();
    void closeToTestOver();
    void reconnectAfterPortInUse();
    Task<> reconnectPortInUse();
    void reconnectAfterNoAnswer();
    Task<> reconnectNoAnswer();
    void lineLost();
    void exitFromErrorFrame();
    void ensureLink();
    QWidget* logicalField(QObject* watched) const;

    AppContext& m_ctx;
    QGroupBox* m_frame1;      // "Customer Entry": the entry fields and "Save"
    QGroupBox* m_address;     // "Customer Address  ", Bihar stations
    QGroupBox* m_frame2;      // "Photo of the vehicle"
    QGroupBox* m_engineFrame; // "Type of Engine", Tamil Nadu stations
    QGroupBox* m_modeFrame;   // "Vehicle Mode", Bihar stations
    QPushButton* m_save;
    QPushButton* m_previewExit;
    QLabel* m_date;
    QLabel* m_time;
    PhotoCapture* m_camera;

    QLineEdit* m_txtCname = nullptr;
    QLineEdit* m_txtVno = nullptr;
    QLineEdit* m_txtEno = nullptr;
    QLineEdit* m_txtChassisno = nullptr;
    QLineEdit* m_txtKms = nullptr;
    QLineEdit* m_txtMake = nullptr;
    QLineEdit* m_txtModel = nullptr;
    QComboBox* m_cbType = nullptr;
    QDateEdit* m_cbYr = nullptr;
    QLineEdit* m_txtColor = nullptr;
    QLineEdit* m_txtTestedBy = nullptr;
    QLineEdit* m_txtMobile = nullptr; // "Owner Mobile", on a station printing the uniform certificate
    QComboBox* m_cbBS = nullptr;
    QLineEdit* m_txtEngineType = nullptr;
    QLineEdit* m_txtLine[3] = {nullptr, nullptr, nullptr};
    QRadioButton* m_optCommercial = nullptr;
    QRadioButton* m_optPrivate = nullptr;
    QListView* m_list1 = nullptr;
    PickListModel* m_pick = nullptr;
    QLabel* m_lbJobCaption = nullptr;
    QLabel* m_lbJobNo = nullptr;
    QLabel* m_lbSerialCaption = nullptr;
    QLabel* m_lbSerialNo = nullptr;

    QFrame* m_frameMesg = nullptr; // "Checking communication with Fumetrix" and what follows
    QLabel* m_lbMesg = nullptr;
    QFrame* m_frameError = nullptr;     // the meter does not answer
    QFrame* m_frameCommError = nullptr; // the port is in use, or the line went away during the test
    QLabel* m_lbCommError = nullptr;    // which of the two, and what to do

    ListFill m_listFill = ListFill::None;
    bool m_newMake = false;

    std::unique_ptr<serial::Port> m_port;
    std::unique_ptr<meter::EntryLink> m_link;
    std::unique_ptr<ClockTimer> m_unloadTimer;
    std::unique_ptr<ClockTimer> m_timer1;
    std::unique_ptr<ClockTimer> m_timeTimer;
    std::unique_ptr<ClockTimer> m_timer2; // closes the screen after the record was stored
    bool m_unloaded = false;
    bool m_preview = false;
    bool m_exchange = false;        // Save has started the meter exchange: ESC belongs to it
    bool m_waitingForBlock = false; // the exchange is done; the screen waits for the result block
    // The steps of Save and Reconnect; destroyed first of the members, before the link and port they use.
    TaskScope m_tasks;
};

} // namespace fx
