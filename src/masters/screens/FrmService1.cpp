/*
 * Lets the operator pick a make and then one of its models, and leaves the pair in the context's
 * selectedMake and selectedModel. The makes are loaded once, in the constructor; the models are
 * loaded again whenever a make is chosen or Enter is pressed in the make box. Next puts an
 * FrmMaster in this screen's place when the frame holds the chooser, and otherwise just closes it
 * with the selection left in the context. The edit mode is not touched here: the registration of
 * this screen sets it before the chooser is created.
 */
#include "masters/screens/FrmService1.h"

#include "masters/VehicleMaster.h"
#include "masters/screens/Controls.h"
#include "masters/screens/FrmMaster.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {

const QColor kServiceFocusFace(128, 128, 255);

// This chooser's buttons take a blue face on focus, not the yellow of the other screens.
class BlueFocus final : public QObject {
public:
    // The button is the filter's parent, so the filter is deleted with it. It is installed on that
    // button alone, which is why eventFilter() can cast without a check.
    explicit BlueFocus(QPushButton* b) : QObject(b) { b->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* b = static_cast<QPushButton*>(o);
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const bool in = e->type() == QEvent::FocusIn;
            QPalette p = b->palette();
            p.setColor(QPalette::Button, in ? kServiceFocusFace : kButtonFace);
            b->setPalette(p);
            QFont f = b->font();
            f.setItalic(in);
            b->setFont(f);
        }
        // False passes the event on, so the button still handles its own focus change.
        return false;
    }
};

} // namespace

FrmService1::FrmService1(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmService1"), parent) {
    QVBoxLayout* l = masters::CentredColumn(this);
    m_make = new QComboBox(this);
    m_make->setObjectName(QStringLiteral("CmbMake"));
    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("CmbModel"));
    m_next = masters::MakeButton(this, "CmdNext", QStringLiteral("&Next"));
    m_cancel = masters::MakeButton(this, "CmdCancel", QStringLiteral("&Cancel"));
    l->addWidget(new QLabel(QStringLiteral("SELECT MANUFACTURER NAME"), this));
    l->addWidget(m_make);
    l->addWidget(new QLabel(QStringLiteral("SELECT THE MODEL"), this));
    l->addWidget(m_model);
    l->addWidget(m_next);
    l->addWidget(m_cancel);
    ButtonFaceReset(this);
    masters::ApplyMastersLook(this);
    new BlueFocus(m_next);
    new BlueFocus(m_cancel);

    try {
        m_make->addItems(masters::LoadMakes(*ctx.mainDb));
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
    }
    // Filling an empty combo box makes its first entry current; -1 undoes that, so no make counts
    // as chosen until the operator picks one.
    m_make->setCurrentIndex(-1);
    m_make->setFocus();

    // activated is emitted for the operator's choice only, not for setCurrentIndex(), so the reset
    // above loads no models.
    connect(m_make, &QComboBox::activated, this, &FrmService1::loadModels);
    masters::KeyActions::on(m_make,
                            {{Qt::Key_Return,
                              [this] {
                                  if (m_make->currentText().trimmed().isEmpty()) return;
                                  loadModels();
                                  m_model->setFocus();
                              }},
                             {Qt::Key_Escape, [this] {
                                  // The plain name ctx is the constructor's parameter here, which
                                  // the lambda does not capture; this->ctx() reaches the member
                                  // function.
                                  if (this->ctx().prompter.ask(QStringLiteral("Do you want to exit?")))
                                      leave();
                              }}});
    masters::KeyActions::on(m_model, {{Qt::Key_Return, [this] { m_next->setFocus(); }}});
    connect(m_next, &QPushButton::clicked, this, &FrmService1::next);
    connect(m_cancel, &QPushButton::clicked, this, &FrmService1::leave);
}

void FrmService1::loadModels() {
    // Cleared before the query, so a failed load leaves no models of the previous make behind.
    // After a successful one Qt makes the first model current, so Next can be pressed at once.
    m_model->clear();
    try {
        m_model->addItems(masters::LoadModels(*ctx().mainDb, m_make->currentText()));
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
    }
}

void FrmService1::next() {
    // An index of -1 means nothing is chosen. With both boxes at -1 the focus goes to the make,
    // since the models depend on it; with a make chosen and no model it goes to the model box.
    if (m_make->currentIndex() < 0 || m_model->currentIndex() < 0) {
        (m_make->currentIndex() < 0 ? m_make : m_model)->setFocus();
        return;
    }
    // Stored before the editor is created below, because the context is all that the editor is
    // given.
    ctx().selectedMake = m_make->currentText();
    ctx().selectedModel = m_model->currentText();
    // The editor takes this chooser's place: closing it gives the console back its Modify or Delete.
    if (frame() && frame()->screens().contains(this)) {
        frame()->replace(this, new FrmMaster(ctx()));
        return;
    }
    closeSelf();
}

void FrmService1::leave() {
    closeSelf(); // the console is enabled again and its Modify or Delete has the focus
}

} // namespace fx
