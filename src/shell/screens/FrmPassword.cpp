#include "shell/screens/FrmPassword.h"

#include "shell/MDIForm1.h"
#include "shell/PasswordStore.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmMenu.h"
#include "station/AppContext.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace fx {

namespace {

// The gate shows "*" for each typed character, whatever the desktop's style would show.
class StarPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

FrmPassword::FrmPassword(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmPassword"), parent) {
    setBackground(QColor(0, 0, 64));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFixedSize(460, 220);
    frame->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #000040; border: 2px solid white; }"
                                        "QLabel { color: white; }"));
    auto* caption = new QLabel(QStringLiteral("Enter Password"), frame);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont f = caption->font();
    f.setPointSize(16);
    f.setBold(true);
    caption->setFont(f);
    m_text = new QLineEdit(frame);
    m_text->setObjectName(QStringLiteral("Text1"));
    auto* stars = new StarPasswordStyle;
    stars->setParent(m_text);
    m_text->setStyle(stars);
    m_text->setEchoMode(QLineEdit::Password);
    m_text->setFont(f);
    m_ok = new QPushButton(QStringLiteral("&Enter"), frame);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_cancel = new QPushButton(QStringLiteral("E&sc"), frame);
    m_cancel->setObjectName(QStringLiteral("CmdCnl"));
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setAutoDefault(true);
        b->setMinimumSize(120, 40);
        QFont bf = b->font();
        bf.setPointSize(12);
        b->setFont(bf);
    }

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->addWidget(caption, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(m_text, 1, 0, 1, 2);
    grid->addWidget(m_ok, 2, 0, Qt::AlignCenter);
    grid->addWidget(m_cancel, 2, 1, Qt::AlignCenter);
    auto* outer = new QGridLayout(this);
    outer->addWidget(frame, 0, 0, Qt::AlignCenter);

    applyButtonConventions(5);
    m_text->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmPassword::enter);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPassword::back);
    setFocusProxy(m_text);
    m_text->setFocus();
}

bool FrmPassword::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_text && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter();
            return true;
        }
        if (key == Qt::Key_Escape) {
            back();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

void FrmPassword::enter() {
    AppContext& c = ctx();
    const QString typed = m_text->text();
    if (c.serviceMode == ServiceMode::SpecialOptions &&
        SpecialPasswordMatches(typed, c.profile.SpecialPassword, c.settings.defaultSpecialPassword)) {
        // An older station's plain password is kept as a hash from its first use on.
        if (c.mainDb) ReplaceLegacyPassword(*c.mainDb, c.profile, typed);
        if (frame()) frame()->replace(this, new FrmMenu(c));
        return;
    }
    if (c.serviceMode == ServiceMode::ServiceConsole && typed.toUpper() == c.settings.serviceCode.toUpper()) {
        MDIForm1* f = frame();
        if (!f) return;
        const QString console = QString::fromLatin1(screens::kServiceConsole);
        if (!f->hasScreen(console)) {
            f->closeScreen(this); // no service console on this build: back to the main screen
            return;
        }
        QWidget* opener = f->openerOf(this);
        f->discard(this);
        f->openScreen(console, opener);
        return;
    }
    c.prompter.message(QStringLiteral("Invalid Password"), PromptIcon::Information);
    m_text->clear();
    m_text->setFocus();
}

void FrmPassword::back() {
    if (frame()) frame()->closeScreen(this);
}

} // namespace fx
