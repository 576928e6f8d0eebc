#include "masters/screens/FrmLastSno.h"

#include "app/AppContext.h"
#include "masters/screens/EnterKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace fx {

FrmLastSno::FrmLastSno(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmLastSno"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Last Serial Number"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Last Serial Number"), this));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(5);
    m_text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_text1));
    l->addWidget(m_text1);
    l->addWidget(new QLabel(QStringLiteral("NOTE :"), this));
    l->addWidget(new QLabel(QStringLiteral("Can be set only if no test is conducted."), this));
    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("CmdOk"));
    m_cmdCnl = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCnl->setObjectName(QStringLiteral("CmdCnl"));
    l->addWidget(m_cmdOk);
    l->addWidget(m_cmdCnl);
    l->addStretch();

    try {
        const db::Row c = ctx.mainDb->first(QStringLiteral("SELECT testcount FROM customer"));
        if (!c.isEmpty()) m_text1->setText(QString::number(c.value(0).toLongLong()));
    } catch (const db::DbError&) {
    }

    masters::EnterKeys::on(m_text1, [this] { m_cmdOk->setFocus(); });
    masters::EnterKeys::on(m_cmdOk, {});
    masters::EnterKeys::on(m_cmdCnl, {});
    connect(m_cmdOk, &QPushButton::clicked, this, &FrmLastSno::ok);
    connect(m_cmdCnl, &QPushButton::clicked, this, &FrmLastSno::finish);
}

void FrmLastSno::ok() {
    db::Connection& db = *m_ctx.mainDb;
    try {
        if (!db.first(QStringLiteral("SELECT 1 FROM reading LIMIT 1")).isEmpty()) {
            m_ctx.prompter.message(QStringLiteral("Error"), PromptIcon::Error);
            return;
        }
        const qint64 count = m_text1->text().toLongLong();  // empty means 0
        if (db.first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
            db.exec(QStringLiteral("INSERT INTO customer (testcount) VALUES (?)"), {count});
        else
            db.exec(QStringLiteral("UPDATE customer SET testcount = ?"), {count});
    } catch (const db::DbError& e) {
        m_ctx.prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    m_ctx.prompter.message(QStringLiteral("Changes made"), PromptIcon::Information);
    finish();
}

void FrmLastSno::finish() {
    emit closed();
    close();
}

}  // namespace fx
