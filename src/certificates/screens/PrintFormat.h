// The certificate format choice: standard, pre-printed, and in Kerala pre-printed with pre-printed text.
#pragma once

#include "shell/Screen.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace fx {
class MDIForm1;
}

namespace fx::cert {

class PrintFormat : public Screen {
    Q_OBJECT
public:
    explicit PrintFormat(AppContext& ctx, QWidget* parent = nullptr);

    // The option chosen now: 0 standard, 1 pre-printed, 2 pre-printed with pre-printed text.
    int chosen() const;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showChoice();
    void save();
    void finish();

    QGroupBox* m_frame = nullptr;
    QRadioButton* m_optStd = nullptr;
    QRadioButton* m_optPrePrinted = nullptr;
    QRadioButton* m_optPrePrintedText = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};

// Opens the screen on top of `opener`, which gets the focus back (on the button that opened it) when it
// closes.
PrintFormat* openPrintFormat(AppContext& ctx, QWidget* opener);
// Registers the screen with the frame under the name "PrintFormat".
void RegisterPrintFormat(AppContext& ctx, MDIForm1& frame);

} // namespace fx::cert
