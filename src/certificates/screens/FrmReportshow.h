// The certificate viewer: lists tests by serial number, shows one with its photo, and prints, cancels,
// edits remarks and leaves from the keyboard.
#pragma once

#include "certificates/TrialRows.h"
#include "certificates/ViewerList.h"
#include "certificates/ViewerRecord.h"
#include "certificates/screens/PrintLease.h"
#include "shell/Screen.h"

#include <QImage>
#include <QSet>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QGroupBox;

namespace fx {
class ClockTimer;
} // namespace fx

namespace fx::cert {

class FrmReportshow : public Screen {
    Q_OBJECT
public:
    // Reads the viewer mode and its inputs from the context and fills the list at once.
    FrmReportshow(AppContext& ctx, const ViewerRequest& request, QWidget* parent = nullptr);
    ~FrmReportshow() override;

    const std::optional<ViewerRecord>& record() const { return m_record; }
    const QImage& photo() const { return m_photo; }
    const KeralaLastFive& keralaArrays() const { return m_kerala; }
    ViewerMode mode() const { return m_query.mode; }

    // The photo box's size in twips (the pass certificate's photo size).
    QSize photoTwips() const { return m_photoTwips; }

signals:
    // Timer1 fired: the screen is done and its opener takes over (and deletes it).
    void closed();

protected:
    bool previewKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildVehicleFrame();
    void buildPhotoAndRemarks();
    void buildReadingFrame();
    void buildFooter();
    void applyStationRules();
    void fillList();
    void showEntry(int row);
    void showRecord();
    void ImageShow();
    void CountCheck(int u);
    void VisibleCheck();
    // The altered-record question before any print of the shown test; true when the print may go on.
    bool confirmAltered();
    // The shown test's hold for one kind of print (P, F10); none while that print of it is still waiting.
    std::optional<PrintLease> leaseFor(const QString& action);
    void onPrint();
    void onCancel();
    void onDocument();
    void onLeave();
    void onEdit();
    void onCreateFile();
    std::function<void(bool)> pleaseWait(); // shows or hides Pic_Bihar
    void reloadRecord();
    QString listedSerial() const;

    AppContext& m_ctx;
    ViewerQuery m_query;
    StateRules m_rules;
    QString m_datePattern;
    QSize m_photoTwips;

    std::optional<ViewerRecord> m_record;
    QImage m_photo;
    int m_recCount = 0;
    KeralaLastFive m_kerala;

    QListView* m_list = nullptr;
    SerialListModel* m_serials = nullptr; // the list's rows: a model over the serial numbers
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    std::array<QLabel*, kTrialRows> m_lbS{}, m_lbO{}, m_lbK{}, m_lbIr{}, m_lbMr{}, m_lbTme{}, m_lbOt{};
    QLabel* m_lbOavg = nullptr;
    QLabel* m_lbKavg = nullptr;
    QLabel* m_lbRes = nullptr;
    QLabel* m_lbVno = nullptr;
    QLabel* m_lbMake = nullptr;
    QLabel* m_lbModel = nullptr;
    QLabel* m_lbType = nullptr;
    QLabel* m_lbYrReg = nullptr;
    QLabel* m_lbKms = nullptr;
    QLabel* m_lbDate = nullptr;
    QLabel* m_lbTime = nullptr;
    QLabel* m_lbChassis = nullptr;
    QLabel* m_lbEngNo = nullptr;
    QLabel* m_lbValid = nullptr;
    QLabel* m_lbFee = nullptr;
    QLabel* m_lbMeter = nullptr;    // the meter as it identified itself for the test
    QLabel* m_lbCalibDue = nullptr; // the due date of the calibration in force then
    QLabel* m_image = nullptr;
    QGroupBox* m_frameRemarks = nullptr;
    QLineEdit* m_txtRemarks = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QLabel* m_label28 = nullptr;
    QLabel* m_label29 = nullptr;
    QLabel* m_lbCancel = nullptr;
    QLabel* m_lbAltered = nullptr; // "RECORD ALTERED": the shown test's seal does not verify
    QLabel* m_lbFlags = nullptr;   // the signs of a staged test found when the shown test was stored
    bool m_altered = false;
    QLabel* m_lbRegister = nullptr; // "DIFFERS FROM THE REGISTER": its seal is not the one the register holds
    bool m_differs = false;
    QPushButton* m_cmdTN = nullptr;
    QWidget* m_picBihar = nullptr;
    int m_waiting = 0;        // prints behind the "Please wait" box
    QSet<QString> m_printing; // "P:serial", "F10:serial": prints between their key and their sheet
    std::unique_ptr<ClockTimer> m_timer1;
    bool m_closed = false; // Timer1 fired: nothing of the screen runs any more
};

} // namespace fx::cert
