#include "masters/screens/FrmPasssetting.h"

#include "masters/screens/Controls.h"
#include "shell/PasswordStore.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {

constexpr int kPasswordLength = 10;

QLineEdit* passwordBox(QWidget* parent, const char* name) {
    return masters::MakePasswordBox(parent, name, kPasswordLength, {UpperKey});
}

} // namespace

FrmPasssetting::FrmPasssetting(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmPasssetting"), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Password Setting"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    m_old = passwordBox(frame, "TxtOldpass");
    m_new = passwordBox(frame, "TxtNewpass");
    m_new1 = passwordBox(frame, "TxtNewPass1");
    g->addWidget(new QLabel(QStringLiteral("Enter old password"), frame), 0, 0);
    g->addWidget(m_old, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Enter new password"), frame), 1, 0);
    g->addWidget(m_new, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Re-Enter new password"), frame), 2, 0);
    g->addWidget(m_new1, 2, 1);
    m_ok = masters::MakeButton(frame, "CmdOk", QStringLiteral("&Ok"));
    m_cnl = masters::MakeButton(frame, "CmdCnl", QStringLiteral("&Cancel"));
    g->addWidget(m_ok, 3, 0);
    g->addWidget(m_cnl, 3, 1);
    outer->addStretch();
    outer->addWidget(frame, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    m_old->setFocus();

    masters::KeyActions::on(m_old, {{Qt::Key_Return, [this] { m_new->setFocus(); }},
                                    {Qt::Key_Escape, [this] {
                                         if (this->ctx().prompter.ask(QStringLiteral("Do you want to exit?")))
                                             closeSelf();
                                     }}});
    masters::KeyActions::on(m_new, {{Qt::Key_Return, [this] { m_new1->setFocus(); }}});
    masters::KeyActions::on(m_new1, {{Qt::Key_Return, [this] { m_ok->setFocus(); }}});
    masters::FocusEntry::on(m_new, [this] { newEntered(); });
    masters::FocusEntry::on(m_new1, [this] { reEntered(); });
    connect(m_ok, &QPushButton::clicked, this, &FrmPasssetting::ok);
    connect(m_cnl, &QPushButton::clicked, this, [this] { closeSelf(); });
}

bool FrmPasssetting::oldAccepted() const {
    const AppContext& c = ctx();
    const QString typed = m_old->text();
    return SpecialPasswordMatches(typed, c.profile.SpecialPassword, c.settings.defaultSpecialPassword) ||
           typed.toUpper() == c.settings.serviceCode.toUpper();
}

// False (the focus back in the old-password box) while the old password is missing or wrong.
bool FrmPasssetting::checkOld() {
    if (m_old->text().isEmpty()) {
        m_old->setFocus();
        return false;
    }
    if (!oldAccepted()) {
        m_old->setFocus();
        ctx().prompter.message(QStringLiteral("Illegal Entry"), PromptIcon::Error);
        return false;
    }
    return true;
}

void FrmPasssetting::newEntered() {
    checkOld();
}

void FrmPasssetting::reEntered() {
    if (m_new->text().isEmpty()) m_new->setFocus();
}

void FrmPasssetting::ok() {
    // The checks of the boxes run again here: a click can skip the boxes.
    if (!checkOld()) return;
    if (m_new->text().isEmpty()) {
        m_new->setFocus();
        return;
    }
    AppContext& c = ctx();
    if (m_new->text() != m_new1->text()) {
        m_new->clear();
        m_new1->clear();
        m_new->setFocus();
        c.prompter.message(QStringLiteral("Password Mismatch"), PromptIcon::None);
        return;
    }
    StationProfile stored = c.profile;
    try {
        db::Transaction t(*c.mainDb);
        if (c.mainDb->first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
            c.mainDb->exec(QStringLiteral("INSERT INTO customer DEFAULT VALUES"));
        SetSpecialPassword(*c.mainDb, stored, m_new->text());
        t.commit();
    } catch (const db::DbError& e) {
        c.prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    c.profile.SpecialPassword = stored.SpecialPassword;
    c.prompter.message(QStringLiteral("Password changed"), PromptIcon::Information);
    closeSelf(); // the special options are enabled again, their "&Password Setting" focused
}

} // namespace fx
