#include "masters/screens/FrmLastSno.h"

#include "masters/ProfileEdit.h"
#include "masters/screens/Controls.h"
#include "masters/screens/EnterKeys.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

FrmLastSno::FrmLastSno(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmLastSno"), parent) {
    setWindowTitle(QStringLiteral("Last Serial Number"));
    QVBoxLayout* l = masters::CentredColumn(this);
    l->addWidget(new QLabel(QStringLiteral("Last Serial Number"), this));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(5);
    FilterText(m_text1, {DigitsOnlyKey});
    l->addWidget(m_text1);
    l->addWidget(new QLabel(QStringLiteral("NOTE :"), this));
    l->addWidget(new QLabel(QStringLiteral("Can be set only if no test is conducted."), this));
    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("CmdOk"));
    m_cmdCnl = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCnl->setObjectName(QStringLiteral("CmdCnl"));
    l->addWidget(m_cmdOk);
    l->addWidget(m_cmdCnl);

    try {
        m_text1->setText(QString::number(masters::lastTestCount(*ctx.mainDb)));
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
    }

    applyButtonConventions();
    masters::ApplyMastersLook(this);
    masters::EnterKeys::on(m_text1, [this] { m_cmdOk->setFocus(); });
    masters::EnterKeys::on(m_cmdOk, {});
    masters::EnterKeys::on(m_cmdCnl, {});
    connect(m_cmdOk, &QPushButton::clicked, this, &FrmLastSno::ok);
    connect(m_cmdCnl, &QPushButton::clicked, this, &FrmLastSno::finish);
}

void FrmLastSno::ok() {
    try {
        // Empty means 0.
        if (!masters::setLastTestCount(*ctx().mainDb, m_text1->text().toLongLong())) {
            ctx().prompter.message(QStringLiteral("Error"), PromptIcon::Error);
            return;
        }
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().prompter.message(QStringLiteral("Changes made"), PromptIcon::Information);
    finish();
}

void FrmLastSno::finish() {
    emit closed();
    closeSelf(); // the frame gives the focus back to the button that opened the screen
}

} // namespace fx
