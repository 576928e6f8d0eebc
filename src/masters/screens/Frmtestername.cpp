/*
 * Edits the operator name held in the station profile. The box starts with the current name, and
 * ok() writes a changed one to the database first and to the profile in memory second. Cancel
 * closes the screen at once, while Escape in the name box asks before it does so.
 */
#include "masters/screens/Frmtestername.h"

#include "masters/ProfileEdit.h"
#include "masters/screens/Controls.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

Frmtestername::Frmtestername(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("Frmtestername"), parent) {
    auto* l = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Operator Name"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    // The entry screen's operator box holds as much: a test records the name whole.
    m_name = masters::MakeBox(this, "Txttestername", kTesterNameLength, {LettersOnlyKey, UpperKey});
    m_name->setText(ctx.profile.TesterName.trimmed());
    m_ok = masters::MakeButton(this, "OKButton", QStringLiteral("&OK"));
    m_cancel = masters::MakeButton(this, "CancelButton", QStringLiteral("&Cancel"));
    auto* g = new QGridLayout;
    g->addWidget(caption, 0, 0);
    g->addWidget(m_name, 0, 1, 1, 2);
    m_name->setMinimumWidth(320);
    g->addWidget(m_ok, 1, 1);
    g->addWidget(m_cancel, 1, 2);
    l->addStretch();
    l->addLayout(g);
    l->setAlignment(g, Qt::AlignHCenter);
    l->addStretch(2);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    m_name->setFocus();
    // Enter only moves the focus to OK; nothing is saved until that button is pressed.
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
    // The text is already trimmed, so a box holding nothing but spaces is refused like an empty
    // one, and the screen stays open.
    if (name.isEmpty()) {
        m_name->setFocus();
        c.prompter.message(QStringLiteral("Please enter tester name"), PromptIcon::Error);
        return;
    }
    // Both sides are compared trimmed: a stored "AB " and a typed "AB" count as the same name, so
    // nothing is written, no message appears and the screen simply closes.
    if (name != c.profile.TesterName.trimmed()) {
        try {
            masters::SaveTesterName(*c.mainDb, name);
        } catch (const db::DbError& e) {
            c.prompter.message(e.message(), PromptIcon::Error);
            // Leaves the screen open with the typed name still in the box, so OK can be tried
            // again.
            return;
        }
        // Changed only after the save has succeeded, so that a database error cannot leave the
        // running program with a name the table does not hold.
        c.profile.TesterName = name;
        c.prompter.message(QStringLiteral("Operator name changed"), PromptIcon::Information);
    }
    closeSelf();
}

} // namespace fx
