/*
 * Builds a column of buttons from one table and opens the screen that each table row names, with
 * itself as the opener. updateButtons() decides which of them can be pressed, by asking the frame
 * whether the name is registered and the station's rules whether rejection positions are edited.
 * It runs at the end of the constructor and again on each activated().
 */
#include "masters/screens/FrmSetting.h"

#include "masters/screens/Controls.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {

// Each button opens the screen registered under its name.
struct Entry {
    const char* control;
    const char* caption;
    const char* screen;
};
// The order is tied by index to the member assignments in the constructor and to the array in
// updateButtons(), and the count is written out as 5 in both loops, so a new row needs changes
// there too. A single & marks the access key; the doubled one shows as an ampersand.
const Entry kEntries[] = {
    {"CmdCertificate", "&Certificate Setting", fx::screens::kPrintFormat},
    {"CmdSerialno", "&Serial no. format", fx::screens::kSerialNo},
    {"CmdPrinter", "&Pass Certificate Setting", fx::screens::kPassPrintSetting},
    {"CmdRejPrinter", "&Rejected Certificate Setting", fx::screens::kRejPrintSetting},
    {"CmdFee", "Ve&hicle category && fees", fx::screens::kVehicleType},
};

} // namespace

FrmSetting::FrmSetting(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmSetting"), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Setting"), this);
    box->setObjectName(QStringLiteral("Frame1"));
    box->setMinimumWidth(300); // the longest caption with room to spare
    auto* l = new QVBoxLayout(box);
    QPushButton* buttons[5];
    for (int i = 0; i < 5; ++i) {
        const Entry& e = kEntries[i];
        buttons[i] = masters::MakeButton(box, e.control, QString::fromLatin1(e.caption));
        l->addWidget(buttons[i]);
        // The lambda runs long after the loop, so it captures copies of these two pointers and no
        // reference to the loop's variables.
        const char* screen = e.screen;
        QPushButton* b = buttons[i];
        connect(b, &QPushButton::clicked, this, [this, screen, b] {
            b->setFocus(); // the focus comes back to the button pressed, also by its access key
            if (MDIForm1* f = this->frame()) f->openScreen(QString::fromLatin1(screen), this);
        });
    }
    m_certificate = buttons[0];
    m_serialno = buttons[1];
    m_printer = buttons[2];
    m_rejPrinter = buttons[3];
    m_fee = buttons[4];
    m_exit = masters::MakeButton(box, "CmdExit", QStringLiteral("E&xit"));
    l->addWidget(m_exit);
    outer->addWidget(box, 0, Qt::AlignCenter);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeSelf(); });
    updateButtons();
}

void FrmSetting::activated() {
    updateButtons();
}

void FrmSetting::updateButtons() {
    // A button whose screen this build does not have yet stays disabled.
    MDIForm1* f = frame();
    // Without a frame all five buttons are disabled, which leaves Exit as the one to take the
    // focus.
    QPushButton* buttons[] = {m_certificate, m_serialno, m_printer, m_rejPrinter, m_fee};
    for (int i = 0; i < 5; ++i)
        buttons[i]->setEnabled(f && f->hasScreen(QString::fromLatin1(kEntries[i].screen)));
    // Delhi stations have no rejection certificate positions to set.
    if (!ctx().rules().editsRejectionPositions()) m_rejPrinter->setEnabled(false);
    QWidget* first = m_exit;
    for (QPushButton* b : buttons)
        if (b->isEnabled()) {
            first = b;
            break;
        }
    // The focus moves only when no enabled button has it. Back from a screen, the button that
    // opened it therefore keeps the focus, unless it has been disabled meanwhile.
    if (!focusWidget() || !focusWidget()->isEnabled()) first->setFocus();
}

} // namespace fx
