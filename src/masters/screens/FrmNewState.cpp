#include "masters/screens/FrmNewState.h"

#include "masters/StateCodes.h"
#include "masters/screens/Controls.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fx {

namespace {
const QString kNew = QStringLiteral("Ne&w");
}

FrmNewState::FrmNewState(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmNewState"), parent) {
    setWindowTitle(QStringLiteral("Enter State Code"));
    QVBoxLayout* l = masters::CentredColumn(this);
    auto* caption = new QLabel(QStringLiteral("Enter State Code"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    l->addWidget(caption);
    m_text = masters::MakeBox(this, "Text1", 3, {UpperKey});
    l->addWidget(m_text);
    m_ok = masters::MakeButton(this, "CmdOK", kNew);
    m_del = masters::MakeButton(this, "CmdDel", QStringLiteral("&Delete"));
    m_next = masters::MakeButton(this, "CmdNext", QStringLiteral("&Next"));
    m_prev = masters::MakeButton(this, "CmdPrev", QStringLiteral("&Prev."));
    m_cnl = masters::MakeButton(this, "CmdCnl", QStringLiteral("&Cancel"));
    for (QPushButton* b : {m_ok, m_del, m_next, m_prev, m_cnl})
        l->addWidget(b);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    m_text->setEnabled(false);
    reload();
    m_ok->setFocus();

    masters::KeyActions::on(m_text, {{Qt::Key_Return, [this] { newOrOk(); }}});
    connect(m_ok, &QPushButton::clicked, this, &FrmNewState::newOrOk);
    connect(m_del, &QPushButton::clicked, this, &FrmNewState::remove);
    connect(m_next, &QPushButton::clicked, this, [this] { step(1); });
    connect(m_prev, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_cnl, &QPushButton::clicked, this, [this] { closeSelf(); });
}

void FrmNewState::reload(const QString& show) {
    try {
        m_codes = masters::LoadStateCodes(*ctx().mainDb);
    } catch (const db::DbError& e) {
        m_codes.clear();
        ctx().prompter.message(e.message(), PromptIcon::Error);
    }
    m_pos = m_codes.isEmpty() ? -1 : std::max(0, int(m_codes.indexOf(show)));
    m_next->setEnabled(!m_codes.isEmpty());
    m_prev->setEnabled(!m_codes.isEmpty());
    showCurrent();
}

void FrmNewState::showCurrent() {
    m_text->setText(m_pos >= 0 ? m_codes[m_pos] : QString());
    m_del->setEnabled(m_pos >= 0);
}

void FrmNewState::step(int by) {
    m_text->setEnabled(false);
    m_typing = false;
    m_ok->setText(kNew);
    if (m_codes.isEmpty()) return;
    m_pos = std::clamp(m_pos + by, 0, int(m_codes.size()) - 1);
    showCurrent();
}

void FrmNewState::newOrOk() {
    if (!m_typing) {
        m_typing = true;
        m_ok->setText(QStringLiteral("Ok"));
        m_text->setEnabled(true);
        m_text->clear();
        m_del->setEnabled(false);
        m_text->setFocus();
        return;
    }
    masters::StateCodeAdd result;
    try {
        result = masters::AddStateCode(*ctx().mainDb, m_text->text());
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        m_text->setFocus();
        return;
    }
    switch (result) {
    case masters::StateCodeAdd::Blank:
        m_text->setFocus();
        return;
    case masters::StateCodeAdd::Exists:
        m_text->setFocus();
        ctx().prompter.message(QStringLiteral("Code already exists"), PromptIcon::Error);
        return;
    case masters::StateCodeAdd::Added:
        break;
    }
    const QString added = m_text->text().trimmed().toUpper();
    ctx().prompter.message(QStringLiteral("New Code Added"), PromptIcon::Information);
    m_typing = false;
    reload(added);
    m_text->setEnabled(false);
    m_ok->setText(kNew);
    m_ok->setFocus();
}

void FrmNewState::remove() {
    if (m_pos < 0) return;
    if (!ctx().prompter.ask(QStringLiteral("Do you want to delete the code?"))) return;
    try {
        masters::DeleteStateCode(*ctx().mainDb, m_codes[m_pos]);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().prompter.message(QStringLiteral("Code deleted"), PromptIcon::Information);
    reload();
    // After a delete the box is empty until the operator steps to a code.
    m_pos = -1; // Next or Prev. shows the first code
    m_text->clear();
    m_del->setEnabled(false);
}

} // namespace fx
