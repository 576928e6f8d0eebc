#include "masters/screens/FrmMaster.h"

#include "masters/screens/Controls.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcMaster, "fx.masters")

// Makes and models: capitals, digits and letters (a quote or other sign never reaches the box).
int makeModelKey(int ch) {
    if (ch >= '0' && ch <= '9') return ch;
    const int letter = LettersOnlyKey(ch);
    return letter ? UpperKey(letter) : 0;
}

constexpr int kBoxLength = 26;

} // namespace

FrmMaster::FrmMaster(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmMaster"), parent), m_mode(ctx.masterEditMode) {
    setWindowTitle(QStringLiteral("Vehicle Master"));
    auto* frame = new QGroupBox(QStringLiteral("Vehicle Master"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    m_make = masters::MakeBox(frame, "TxtVmake", kBoxLength, {makeModelKey});
    m_model = masters::MakeBox(frame, "TxtVmodel", kBoxLength, {makeModelKey});
    m_cat = new QComboBox(frame);
    m_cat->setObjectName(QStringLiteral("CmbCat"));
    grid->addWidget(new QLabel(QStringLiteral("Vehicle Make"), frame), 0, 0);
    grid->addWidget(m_make, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vehicle Model"), frame), 1, 0);
    grid->addWidget(m_model, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Category"), frame), 2, 0);
    grid->addWidget(m_cat, 2, 1);
    m_ok = masters::MakeButton(frame, "CmdOk", QStringLiteral("&Ok"));
    m_cnl = masters::MakeButton(frame, "CmdCnl", QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_ok, m_cnl}) {
        b->setMinimumWidth(140);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The pick list stands under the frame, in line with the box being edited: open, it covers no control.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true); // makes and models in one font: no measuring of every row
    m_list->hide();
    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(frame, 0, Qt::AlignHCenter);
    frame->setMinimumWidth(620);
    outer->addStretch(2);

    applyButtonConventions();
    m_cat->addItems(masters::LoadCategoryChoices(ctx.categories));
    m_cat->setCurrentIndex(-1);

    if (m_mode == MasterEditMode::Add) {
        m_ok->setEnabled(false);
        m_make->setFocus();
    } else {
        try {
            if (auto row = masters::FindMasterRow(*ctx.mainDb, ctx.selectedMake, ctx.selectedModel)) {
                m_make->setText(row->make);
                m_model->setText(row->model);
                m_storedCategory = masters::ShownCategory(*row, ctx.profile.StateCode);
                int i = m_cat->findText(m_storedCategory);
                if (i < 0 && !m_storedCategory.isEmpty()) {
                    m_cat->addItem(m_storedCategory); // a category no longer in the list still shows
                    i = m_cat->count() - 1;
                }
                m_cat->setCurrentIndex(i);
            }
        } catch (const db::DbError& e) {
            ctx.prompter.message(e.message(), PromptIcon::Error);
        }
        m_make->setEnabled(false);
        m_model->setEnabled(false);
        if (m_mode == MasterEditMode::Delete) {
            m_cat->setEnabled(false);
            m_ok->setFocus();
        } else {
            m_cat->setFocus();
        }
    }

    masters::FocusEntry::on(m_make, [this] { makeEntered(); });
    masters::FocusEntry::on(m_model, [this] { modelEntered(); });
    masters::FocusEntry::on(m_cat, [this] { categoryEntered(); });
    auto stepKeys = [this](QLineEdit* box) {
        masters::KeyActions::on(box, {{Qt::Key_Up, [this, box] { ListStepUp(m_list, box); }},
                                      {Qt::Key_Down, [this, box] { ListStepDown(m_list, box); }}});
    };
    stepKeys(m_make);
    stepKeys(m_model);
    masters::KeyActions::on(
        m_make, {{Qt::Key_Return, [this] { m_model->setFocus(); }}, {Qt::Key_Escape, [this] { askExit(); }}});
    masters::KeyActions::on(m_model, {{Qt::Key_Return, [this] { m_cat->setFocus(); }},
                                      {Qt::Key_Escape, [this] { m_make->setFocus(); }}});
    masters::KeyActions::on(m_cat, {{Qt::Key_Return,
                                     [this] {
                                         m_ok->setEnabled(true);
                                         m_ok->setFocus();
                                     }},
                                    {Qt::Key_Escape, [this] {
                                         if (m_mode == MasterEditMode::Add) m_model->setFocus();
                                     }}});
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_listOwner) m_listOwner->setText(item->text());
    });
    masters::ApplyMastersLook(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmMaster::ok);
    connect(m_cnl, &QPushButton::clicked, this, &FrmMaster::finish);
}

void FrmMaster::placeList(QLineEdit* under, const QStringList& entries) {
    m_listOwner = under;
    m_list->clear();
    m_list->addItems(entries);
    const auto* frame = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    m_list->setGeometry(under->mapTo(this, QPoint(0, 0)).x(), frame->geometry().bottom() + 6, under->width(),
                        160);
    const QList<QListWidgetItem*> typed = m_list->findItems(under->text(), Qt::MatchExactly);
    if (!typed.isEmpty())
        m_list->setCurrentItem(typed.first());
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->show();
    m_list->raise();
}

void FrmMaster::makeEntered() {
    QStringList makes;
    try {
        makes = masters::LoadMakes(*ctx().mainDb);
    } catch (const db::DbError& e) {
        qCWarning(lcMaster).noquote() << "the makes could not be read, none is offered:" << e.message();
    }
    placeList(m_make, makes);
}

void FrmMaster::modelEntered() {
    if (m_make->text().trimmed().isEmpty()) {
        m_make->setFocus();
        ctx().prompter.message(QStringLiteral("Enter vehicle make"), PromptIcon::Error);
        return;
    }
    QStringList models;
    try {
        models = masters::LoadModels(*ctx().mainDb, m_make->text().trimmed());
    } catch (const db::DbError& e) {
        qCWarning(lcMaster).noquote() << "the models could not be read, none is offered:" << e.message();
    }
    placeList(m_model, models);
}

void FrmMaster::categoryEntered() {
    if (m_model->text().trimmed().isEmpty()) {
        m_model->setFocus();
        ctx().prompter.message(QStringLiteral("Enter vehicle model"), PromptIcon::Error);
        return;
    }
    m_list->hide();
}

void FrmMaster::askExit() {
    if (ctx().prompter.ask(QStringLiteral("Do you want to exit?"))) finish();
}

void FrmMaster::ok() {
    switch (m_mode) {
    case MasterEditMode::Add:
        add();
        break;
    case MasterEditMode::Modify:
        modify();
        break;
    case MasterEditMode::Delete:
        remove();
        break;
    case MasterEditMode::None:
        finish();
        break;
    }
}

void FrmMaster::add() {
    Prompter& p = ctx().prompter;
    // A row without make, model or category would head the entry screen's lists as an empty entry. The
    // focus moves before the message, so the box closing does not bring it back here.
    if (m_make->text().trimmed().isEmpty()) {
        m_make->setFocus();
        p.message(QStringLiteral("Enter vehicle make"), PromptIcon::Error);
        return;
    }
    if (m_model->text().trimmed().isEmpty()) {
        m_model->setFocus();
        p.message(QStringLiteral("Enter vehicle model"), PromptIcon::Error);
        return;
    }
    if (m_cat->currentText().trimmed().isEmpty()) {
        m_cat->setFocus();
        p.message(QStringLiteral("Select vehicle category"), PromptIcon::Error);
        return;
    }
    if (!p.ask(QStringLiteral("Do you want to add?"))) return;
    masters::AddResult result;
    try {
        result = masters::AddMasterRow(*ctx().mainDb, m_make->text(), m_model->text(), m_cat->currentText(),
                                       ctx().profile.StateCode);
    } catch (const db::DbError& e) {
        p.message(e.message(), PromptIcon::Error);
        return;
    }
    if (result == masters::AddResult::Incomplete) return; // checked above; kept for other callers
    if (result == masters::AddResult::Exists) {
        p.message(QStringLiteral("Data already exits"), PromptIcon::Information);
        return;
    }
    p.message(QStringLiteral("Data stored"), PromptIcon::Information);
    if (p.ask(QStringLiteral("Do you want to add one more data?"))) {
        m_make->clear();
        m_model->clear();
        m_ok->setEnabled(false);
        m_make->setFocus();
        return;
    }
    finish();
}

void FrmMaster::modify() {
    const QString category = m_cat->currentText();
    // Nothing changed: nothing to ask and nothing to write.
    if (category != m_storedCategory && ctx().prompter.ask(QStringLiteral("Do you want to modify?"))) {
        try {
            masters::ChangeMasterCategory(*ctx().mainDb, ctx().selectedMake, ctx().selectedModel, category,
                                          ctx().profile.StateCode);
        } catch (const db::DbError& e) {
            ctx().prompter.message(e.message(), PromptIcon::Error);
            return;
        }
        ctx().prompter.message(QStringLiteral("Data changed"), PromptIcon::Information);
    }
    finish();
}

void FrmMaster::remove() {
    if (!ctx().prompter.ask(QStringLiteral("Do you want to delete?"))) return;
    try {
        masters::DeleteMasterRow(*ctx().mainDb, ctx().selectedMake, ctx().selectedModel);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    m_deleted = true;
    ctx().prompter.message(QStringLiteral("Data deleted"), PromptIcon::Information);
    finish();
}

void FrmMaster::finish() {
    emit closing(m_mode, m_deleted);
    QWidget* back = focusBack ? focusBack() : nullptr;
    if (back && frame() && frame()->screens().contains(this)) {
        frame()->closeScreen(this, back);
        return;
    }
    closeSelf();
}

} // namespace fx
