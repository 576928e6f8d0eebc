// The test-over screen: "Test Completed", the number of the pre-printed form after a pass on stationery,
// then the certificate viewer with the test just stored.
#pragma once

#include "shell/Screen.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace fx {

class ClockTimer;

class FrmTestOver : public Screen {
    Q_OBJECT
public:
    static constexpr int kReportDelayMs = 3000;
    static inline const QString kGenerating = QStringLiteral("Report is being generated,please wait ");

    explicit FrmTestOver(AppContext& ctx, QWidget* parent = nullptr);
    ~FrmTestOver() override;

    // The load step: asks for the pre-printed number only after a pass on a station that prints on
    // stationery; otherwise the viewer follows in three seconds.
    void load();

signals:
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onContinue();
    void showReport();
    bool fitnessFollows() const;
    void leave();

    QLabel* m_label1;
    QGroupBox* m_frame1;
    QFrame* m_shape;
    QLineEdit* m_txtPrintedNo;
    QPushButton* m_cmdContinue;
    QLabel* m_label2;
    std::unique_ptr<ClockTimer> m_timer1;
    bool m_left = false;
};

} // namespace fx
