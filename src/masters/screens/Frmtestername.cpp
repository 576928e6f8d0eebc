#include "masters/screens/Frmtestername.h"

#include "masters/ProfileEdit.h"
#include "masters/screens/Controls.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

Frmtestername::Frmtestername(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("Frmtestername"), parent) {
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Operator Name"), this));
    m_name = masters::MakeBox(this, "Txttestername", 0);
    FilterKeys(m_name, {LettersOnlyKey, UpperKey});
    m_name->setText(ctx.profile.TesterName.trimmed());
    l->addWidget(m_name);
    m_ok = masters::MakeButton(this, "OKButton", QStringLiteral("&OK"));
    m_cancel = masters::MakeButton(this, "CancelButton", QStringLiteral("&Cancel"));
    l->addWidget(m_ok);
    l->addWidget(m_cancel);
    l->addStretch();
    applyButtonConventions();
    m_name->setFocus();
    masters::KeyActions::on(m_name,
                            {{Qt::Key_Return, [this] { m_ok->setFocus(); }},
                             {Qt::Key_Escape, [this] {
                                  if (this->ctx().prompter.ask(QStringLiteral("Do you want to exit?")))
                                      closeSelf();
                              }}});
    connect(m_ok, &QPushButton::clicked, this, &Frmtestername::ok);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeSelf(); });
}

void Frmtestername::ok() {
    AppContext& c = ctx();
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->setFocus();
        c.prompter.message(QStringLiteral("Please enter tester name"), PromptIcon::Error);
        return;
    }
    if (name != c.profile.TesterName.trimmed()) {
        try {
            masters::SaveTesterName(*c.mainDb, name);
        } catch (const db::DbError& e) {
            c.prompter.message(e.message(), PromptIcon::Error);
            return;
        }
        c.profile.TesterName = name;
        c.prompter.message(QStringLiteral("Operator name changed"), PromptIcon::Information);
    }
    closeSelf();
}

} // namespace fx
