/*
 * Lets the operator choose how certificates are printed and stores the choice. The constructor
 * builds the options, preselects the one held in the station profile, and routes every toggle to
 * showChoice, which recolours the group. Ok runs save, which reads the choice through chosen,
 * writes it to the main database, then updates the profile and leaves through finish. Cancel goes
 * straight to finish, so nothing is stored. The profile changes only after the database write has
 * succeeded.
 */
#include "certificates/screens/PrintFormat.h"

#include "certificates/CertificateFormat.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::cert {

namespace {

const QColor kChosen(255, 0, 0);
const QColor kOther(255, 255, 255);

// The colour goes into both text roles, so the label follows it whichever role the widget style
// draws with. Both branches set colour and italics, so an option that loses the choice returns to
// plain white.
void styleOption(QRadioButton* option) {
    const bool chosen = option->isChecked();
    QPalette pal = option->palette();
    pal.setColor(QPalette::WindowText, chosen ? kChosen : kOther);
    pal.setColor(QPalette::ButtonText, chosen ? kChosen : kOther);
    option->setPalette(pal);
    QFont f = option->font();
    f.setItalic(chosen);
    option->setFont(f);
}

} // namespace

PrintFormat::PrintFormat(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("PrintFormat"), parent) {
    setBackground(QColor(0, 0, 96));
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    setFont(big);

    m_frame = new QGroupBox(QStringLiteral("Certificate Format"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    QPalette fp = m_frame->palette();
    fp.setColor(QPalette::WindowText, kOther);
    m_frame->setPalette(fp);
    auto* options = new QVBoxLayout(m_frame);
    const auto option = [this, options](const char* name, const char* caption) {
        // The shared parent m_frame is what makes the radio buttons exclude one another; an option
        // created under another parent could stay checked beside these.
        auto* o = new QRadioButton(QLatin1String(caption), m_frame);
        o->setObjectName(QLatin1String(name));
        options->addWidget(o);
        o->installEventFilter(this);
        connect(o, &QRadioButton::toggled, this, &PrintFormat::showChoice);
        return o;
    };
    m_optStd = option("OptStd", "Standard");
    m_optPrePrinted = option("OptPrePrinted", "Pre-Printed");
    m_optPrePrintedText = option("OptPrePrintedText", "Pre-Printed(With Pre-Printed Text)");
    auto* buttons = new QHBoxLayout;
    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("CmdOk"));
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    for (QPushButton* b : {m_cmdOk, m_cmdCancel}) {
        // With autoDefault a focused button is clicked by Return or Enter, not just by Space. This
        // completes the keyboard path that eventFilter begins.
        b->setAutoDefault(true);
        b->setMinimumSize(160, 44);
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(m_frame, 0, Qt::AlignHCenter);
    outer->addLayout(buttons);
    outer->addStretch();
    connect(m_cmdOk, &QPushButton::clicked, this, &PrintFormat::save);
    connect(m_cmdCancel, &QPushButton::clicked, this, &PrintFormat::finish);

    // The third option exists in Kerala only; a stored 2 elsewhere shows as pre-printed.
    const bool kerala = ctx.rules().keralaFormats();
    m_optPrePrintedText->setVisible(kerala);
    const int format = ctx.profile.CertificateFormat;
    // Any stored value other than 0, or 2 in Kerala, selects pre-printed. Pressing Ok then stores
    // what is shown: a 2 held outside Kerala is saved as 1.
    QRadioButton* selected = format == 0             ? m_optStd
                             : format == 2 && kerala ? m_optPrePrintedText
                                                     : m_optPrePrinted;
    selected->setChecked(true);
    showChoice();
    applyButtonConventions();
    selected->setFocus();
}

int PrintFormat::chosen() const {
    if (m_optStd->isChecked()) return kStandardFormat;
    // isHidden reports only an explicit hide, so the answer is also right before the screen is
    // first shown, when isVisible would still be false.
    if (m_optPrePrintedText->isChecked() && !m_optPrePrintedText->isHidden()) return kPrePrintedTextFormat;
    return kPrePrintedFormat;
}

void PrintFormat::showChoice() {
    for (QRadioButton* o : {m_optStd, m_optPrePrinted, m_optPrePrintedText})
        styleOption(o);
}

// Return or Enter on an option moves the focus to Ok instead of saving, so a second press is
// needed to confirm. Returning true keeps the key from the radio button; other events go on to
// Screen.
bool PrintFormat::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress &&
        (watched == m_optStd || watched == m_optPrePrinted || watched == m_optPrePrintedText)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_cmdOk->setFocus();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

void PrintFormat::save() {
    const int format = chosen();
    try {
        // A missing database is thrown as the same error type as a failed write, so both end in
        // the handler below: the message appears, the screen stays open and the profile keeps its
        // old format.
        if (!ctx().mainDb)
            throw db::DbError(db::ErrorKind::OpenFailed, QStringLiteral("no database is open"));
        SaveCertificateFormat(*ctx().mainDb, format);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().profile.CertificateFormat = format;
    ctx().prompter.message(QStringLiteral("Data Saved"), PromptIcon::Information);
    finish();
}

void PrintFormat::finish() {
    // Emitted before closing, while the screen still exists for its listeners. It follows both Ok
    // and Cancel, so it doesn't tell whether anything was saved.
    emit closed();
    closeSelf(); // the frame gives the focus back to the "Certificate Setting" button that opened the screen
}

PrintFormat* openPrintFormat(AppContext& ctx, QWidget* opener) {
    auto* screen = new PrintFormat(ctx);
    if (ctx.frame) {
        ctx.frame->push(screen, opener);
    } else {
        // Without a frame the screen is a parentless window that nobody else owns, so it deletes
        // itself on closing and the returned pointer is invalid from then on.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    }
    return screen;
}

void RegisterPrintFormat(AppContext& ctx, MDIForm1& frame) {
    // The callback keeps a reference to ctx, which must therefore outlive the registration.
    frame.registerScreen(QLatin1String(screens::kPrintFormat),
                         [&ctx](QWidget* opener) { openPrintFormat(ctx, opener); });
}

} // namespace fx::cert
