// The entry screen's fields: key filters, ENTER and ESC per field, the focus rules, the pick list and the
// look-ups that fill it, the fill from an earlier test and the check at Save.
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "testing/EntryLookups.h"
#include "testing/RecSave.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/PickList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>

namespace fx {

namespace {

constexpr int kTwipsPerPixel = 15;

// Vehicle numbers: capitals, digits and the separators "-", "." and "/".
int VehicleNoRest(int ch) {
    if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '/') return ch;
    return LettersOnlyKey(ch);
}

// Engine and chassis numbers: digits and letters.
int DigitsOrLetters(int ch) {
    return (ch >= '0' && ch <= '9') ? ch : LettersOnlyKey(ch);
}

bool blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

} // namespace

void FrmEntry::installNavigation() {
    // The rules hold for typed, pasted and dropped text alike; the placeholders pass as they are.
    const QStringList stars{QStringLiteral("*****")};
    FilterText(m_txtCname, {LettersOnlyKey});
    FilterText(m_txtVno, {UpperKey, VehicleNoRest});
    FilterText(m_txtEno, {DigitsOrLetters}, stars);
    FilterText(m_txtChassisno, {DigitsOrLetters}, stars);
    FilterText(m_txtKms, {UpperKey, DigitsOnlyKey});
    FilterText(m_txtMake, {UpperKey});
    FilterText(m_txtModel, {UpperKey});
    FilterText(m_txtColor, {LettersOnlyKey}, stars);
    FilterText(m_txtTestedBy, {LettersOnlyKey});
    // Free text, but still no control characters.
    FilterText(m_txtEngineType, {});
    for (QLineEdit* line : m_txtLine)
        FilterText(line, {});

    // ENTER, ESC, the arrows and the focus rules come through the screen's key preview (eventFilter).

    // A name typed over an entry the arrows picked is the operator's: the pick is dropped.
    connect(m_txtCname, &QLineEdit::textEdited, this, [this] {
        if (m_listFill == ListFill::Customer) selectListRow(-1);
    });
    connect(m_txtVno, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) FieldEnable();
    });
    for (QLineEdit* box : {m_txtMake, m_txtModel, m_txtColor})
        connect(box, &QLineEdit::textEdited, this, [this, box] { onTyped(box); });
}

QWidget* FrmEntry::logicalField(QObject* watched) const {
    if (!watched->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(watched);
    if (w != m_cbYr && m_cbYr->isAncestorOf(w)) return m_cbYr;
    return w;
}

bool FrmEntry::eventFilter(QObject* watched, QEvent* e) {
    // The screen's own keys first (ESC while the meter exchange runs).
    if (Screen::eventFilter(watched, e)) return true;
    if (m_unloaded || m_exchange || (e->type() != QEvent::KeyPress && e->type() != QEvent::FocusIn))
        return false;
    QWidget* field = logicalField(watched);
    if (!field || !isAncestorOf(field)) return false;
    if (e->type() == QEvent::FocusIn) {
        onFocus(field);
        return false;
    }
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onEnter(field)) return true;
        break;
    case Qt::Key_Escape:
        if (onEscape(field)) return true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The earlier owners' names stay closed until an arrow in the name box asks for them.
        if (field == m_txtCname && !m_list1->isVisible() && m_listFill == ListFill::Customer &&
            m_pick->rowCount() > 0) {
            m_list1->show();
            m_list1->raise();
        }
        for (QLineEdit* box : {m_txtCname, m_txtMake, m_txtModel, m_txtColor}) {
            if (field != box || !m_list1->isVisible()) continue;
            if (k->key() == Qt::Key_Up)
                ListStepUp(m_list1, box);
            else
                ListStepDown(m_list1, box);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool FrmEntry::onEnter(QWidget* field) {
    if (field == m_txtCname) {
        takeListSelection(m_txtCname, ListFill::Customer);
        m_txtVno->setFocus();
    } else if (field == m_txtVno) {
        if (blank(m_txtVno)) {
            m_ctx.prompter.message(QStringLiteral("Enter vehicle number"), PromptIcon::Error);
            return true;
        }
        Assign();
        FieldEnable();
        m_txtEno->setFocus();
    } else if (field == m_txtEno) {
        m_txtChassisno->setFocus();
    } else if (field == m_txtChassisno) {
        m_txtKms->setFocus();
    } else if (field == m_txtKms) {
        m_txtMake->setFocus();
    } else if (field == m_txtMake) {
        if (takeListSelection(m_txtMake, ListFill::Make)) {
            m_newMake = false;
            m_txtModel->clear();
            ModelAdd();
        } else {
            hideList();
            m_newMake = true;
        }
        m_txtModel->setFocus();
    } else if (field == m_txtModel) {
        if (!takeListSelection(m_txtModel, ListFill::Model)) m_newMake = true;
        hideList();
        m_cbType->setFocus();
    } else if (field == m_cbType) {
        m_cbYr->setFocus();
    } else if (field == m_cbYr) {
        m_txtColor->setFocus();
    } else if (field == m_txtColor) {
        takeListSelection(m_txtColor, ListFill::Colour);
        m_txtTestedBy->setFocus();
    } else if (field == m_txtTestedBy) {
        const StateRules rules = m_ctx.rules();
        if (rules.asksEngineType())
            m_txtEngineType->setFocus();
        else if (rules.asksAddressAndVehicleMode())
            m_txtLine[0]->setFocus();
        else
            (m_txtMobile ? static_cast<QWidget*>(m_txtMobile) : m_save)->setFocus();
    } else if (field == m_txtEngineType || field == m_txtLine[2] || field == m_cbBS) {
        (m_txtMobile ? static_cast<QWidget*>(m_txtMobile) : m_save)->setFocus();
    } else if (m_txtMobile && field == m_txtMobile) {
        m_save->setFocus();
    } else if (field == m_txtLine[0]) {
        m_txtLine[1]->setFocus();
    } else if (field == m_txtLine[1]) {
        m_txtLine[2]->setFocus();
    } else {
        return false; // "Save" takes ENTER itself
    }
    return true;
}

bool FrmEntry::onEscape(QWidget* field) {
    QWidget* back = nullptr;
    if (field == m_txtCname) {
        quitTest();
        return true;
    }
    if (field == m_txtVno) {
        CusNameAdd();
        back = m_txtCname;
    } else if (field == m_txtEno) {
        back = m_txtVno;
    } else if (field == m_txtChassisno) {
        back = m_txtEno;
    } else if (field == m_txtKms) {
        back = m_txtChassisno;
    } else if (field == m_txtMake) {
        hideList();
        back = m_txtKms;
    } else if (field == m_txtModel) {
        back = m_txtMake;
    } else if (field == m_cbType) {
        back = m_txtModel;
    } else if (field == m_cbYr) {
        back = m_cbType;
    } else if (field == m_txtColor) {
        back = m_cbYr;
    } else if (field == m_txtTestedBy) {
        back = m_txtColor;
    } else if (field == m_txtEngineType || field == m_txtLine[0] || field == m_cbBS ||
               (m_txtMobile && field == m_txtMobile)) {
        back = m_txtTestedBy;
    } else if (field == m_txtLine[1]) {
        back = m_txtLine[0];
    } else if (field == m_txtLine[2]) {
        back = m_txtLine[1];
    }
    if (!back) return false;
    back->setFocus();
    return true;
}

void FrmEntry::onFocus(QWidget* field) {
    if (field == m_txtVno) {
        placeholder(m_txtCname, QStringLiteral("XXX"));
        hideList();
    } else if (field == m_txtEno) {
        if (blank(m_txtVno)) {
            m_txtVno->setFocus();
            return;
        }
        FieldEnable();
        hideList();
    } else if (field == m_txtChassisno) {
        placeholder(m_txtEno, QStringLiteral("*****"));
        hideList();
    } else if (field == m_txtKms) {
        placeholder(m_txtChassisno, QStringLiteral("*****"));
        hideList();
    } else if (field == m_txtMake) {
        placeholder(m_txtKms, QStringLiteral("0"));
        MakeAdd();
    } else if (field == m_txtModel) {
        if (blank(m_txtMake)) {
            // The focus moves before the box, so closing the box does not bring it back here.
            m_txtMake->setFocus();
            m_ctx.prompter.message(QStringLiteral("Select vehicle make"), PromptIcon::Error);
            return;
        }
        ModelAdd();
    } else if (field == m_cbType) {
        if (blank(m_txtModel)) {
            m_txtModel->setFocus();
            m_ctx.prompter.message(QStringLiteral("Select vehilce make"), PromptIcon::Error);
            return;
        }
        hideList();
        if (m_cbType->count() <= 1) {
            const QString chosen = m_cbType->currentText();
            fillVehicleTypes();
            m_cbType->setCurrentIndex(m_cbType->findText(chosen));
        }
    } else if (field == m_cbYr) {
        if (m_cbType->currentIndex() < 0) {
            m_cbType->setFocus();
            return;
        }
        hideList();
    } else if (field == m_txtColor) {
        if (!m_cbYr->date().isValid()) {
            m_cbYr->setFocus();
            m_ctx.prompter.message(QStringLiteral("Select year of registration"), PromptIcon::Error);
            return;
        }
        if (blank(m_txtChassisno)) {
            m_txtChassisno->setText(QStringLiteral("*****"));
            hideList();
        } else {
            ColourAdd();
        }
    } else if (field == m_txtTestedBy) {
        placeholder(m_txtColor, QStringLiteral("*****"));
        hideList();
    } else if (field == m_save) {
        placeholder(m_txtColor, QStringLiteral("*****"));
    } else if (field == m_txtEngineType || field == m_cbBS || field == m_txtLine[0] ||
               field == m_txtLine[1] || field == m_txtLine[2]) {
        hideList();
    }
}

void FrmEntry::placeholder(QLineEdit* box, const QString& text) {
    if (blank(box)) box->setText(text);
}

// ---- the pick list

// The model holds the entries already; this places the list under its field and shows it.
void FrmEntry::showList(QLineEdit* below, ListFill fill, int heightTwips) {
    m_list1->setCurrentIndex({});
    m_list1->clearSelection();
    m_list1->scrollToTop();
    const QPoint at = below->mapTo(this, QPoint(0, below->height()));
    m_list1->setGeometry(at.x(), at.y(), below->width(), heightTwips / kTwipsPerPixel);
    m_listFill = fill;
    if (m_pick->rowCount() == 0) { // nothing to offer: no empty box over the fields below
        m_list1->hide();
        return;
    }
    m_list1->show();
    m_list1->raise();
}

void FrmEntry::hideList() {
    m_list1->hide();
}

bool FrmEntry::takeListSelection(QLineEdit* box, ListFill fill) {
    const QModelIndex current = m_list1->currentIndex();
    if (!m_list1->isVisible() || m_listFill != fill || !current.isValid()) return false;
    // The list only completes what the box holds (an arrow or a click put the entry there, or typing chose
    // the first entry that begins with it): text typed after that is never replaced by the selection.
    const QString entry = current.data().toString();
    if (!entry.startsWith(box->text(), Qt::CaseInsensitive)) return false;
    box->setText(entry);
    return true;
}

void FrmEntry::selectListRow(int row) {
    m_list1->setCurrentIndex(m_pick->index(row, 0));
    if (row < 0) m_list1->clearSelection();
}

void FrmEntry::onTyped(QLineEdit* box) {
    const ListFill fill = box == m_txtMake    ? ListFill::Make
                          : box == m_txtModel ? ListFill::Model
                                              : ListFill::Colour;
    if (!m_list1->isVisible() || m_listFill != fill) return;
    selectListRow(FirstStartingWith(m_pick->entries(), box->text()));
}

void FrmEntry::onListClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A click fills the field the list is showing entries for.
    QLineEdit* box = nullptr;
    switch (m_listFill) {
    case ListFill::Customer:
        box = m_txtCname;
        break;
    case ListFill::Make:
        box = m_txtMake;
        break;
    case ListFill::Model:
        box = m_txtModel;
        break;
    case ListFill::Colour:
        box = m_txtColor;
        break;
    case ListFill::None:
        return;
    }
    m_list1->setCurrentIndex(index);
    box->setText(index.data().toString());
    box->setFocus();
    box->setCursorPosition(box->text().size());
}

void FrmEntry::CusNameAdd() {
    if (!m_ctx.mainDb) return;
    // Filled a page at a time: a busy station has hundreds of thousands of earlier customers.
    db::Connection* main = m_ctx.mainDb.get();
    m_pick->setPager(
        [main](const QString& after, int limit) { return CustomerNamesAfter(*main, after, limit); });
    showList(m_txtCname, ListFill::Customer, kListHeightTwips);
    // Not open by itself: it would stand over the boxes below the name from the moment the screen opens,
    // and a name is typed more often than picked. Up or Down opens it.
    hideList();
}

void FrmEntry::MakeAdd() {
    if (!m_ctx.mainDb) return;
    const QStringList makes = MasterMakes(*m_ctx.mainDb);
    m_pick->setEntries(makes);
    showList(m_txtMake, ListFill::Make, kListHeightTwips);
    // Nothing typed: the first make; typed: the first that begins with it, and none when no make does.
    selectListRow(blank(m_txtMake) ? (makes.isEmpty() ? -1 : 0)
                                   : FirstStartingWith(makes, m_txtMake->text()));
}

void FrmEntry::ModelAdd() {
    if (!m_ctx.mainDb) return;
    const QStringList models = MasterModels(*m_ctx.mainDb, m_txtMake->text());
    m_pick->setEntries(models);
    showList(m_txtModel, ListFill::Model, kListHeightTwips);
    selectListRow(blank(m_txtModel) ? (models.isEmpty() ? -1 : 0)
                                    : FirstStartingWith(models, m_txtModel->text()));
    if (m_newMake) hideList();
}

void FrmEntry::ColourAdd() {
    if (!m_ctx.mainDb) return;
    const QStringList colours = EarlierColours(*m_ctx.mainDb);
    if (colours.isEmpty()) {
        hideList();
        return;
    }
    m_pick->setEntries(colours);
    showList(m_txtColor, ListFill::Colour, kColourListHeightTwips);
}

void FrmEntry::Assign() {
    if (!m_ctx.mainDb) return;
    const std::optional<EarlierVehicle> v = EarlierTestOf(*m_ctx.mainDb, m_txtVno->text());
    if (!v) return;
    m_txtEno->setText(v->engineNo);
    m_txtChassisno->setText(v->chassisNo);
    // The box takes digits only: an earlier "1200.5" shows its whole kilometres, not "12005".
    m_txtKms->setText(v->kms.section(QLatin1Char('.'), 0, 0));
    m_txtMake->setText(v->make);
    m_txtModel->setText(v->model);
    m_txtColor->setText(v->colour);
    m_txtTestedBy->setText(v->operatorName);
    const QDate year = StoredYearDate(v->yearOfRegistration, m_cbYr->displayFormat());
    if (year.isValid()) m_cbYr->setDate(year);
    const int type = m_cbType->findText(v->vehicleType);
    if (type >= 0) m_cbType->setCurrentIndex(type);
    const std::optional<QString>* lines[3] = {&v->address1, &v->address2, &v->address3};
    for (int i = 0; i < 3; ++i)
        if (*lines[i]) m_txtLine[i]->setText(**lines[i]);
}

bool FrmEntry::CheckFields() {
    const QList<QLineEdit*> first{m_txtCname, m_txtVno,  m_txtEno,  m_txtChassisno,
                                  m_txtKms,   m_txtMake, m_txtModel};
    for (QLineEdit* box : first)
        if (blank(box)) {
            box->setFocus();
            return false;
        }
    if (m_cbType->currentText().trimmed().isEmpty()) {
        m_cbType->setFocus();
        return false;
    }
    if (!m_cbYr->date().isValid()) {
        m_cbYr->setFocus();
        return false;
    }
    for (QLineEdit* box : {m_txtColor, m_txtTestedBy})
        if (blank(box)) {
            box->setFocus();
            return false;
        }
    if (m_cbBS->currentIndex() < 0) {
        m_cbBS->setFocus();
        return false;
    }
    if (m_txtMobile && !ValidOwnerMobile(m_txtMobile->text())) {
        const QPointer<FrmEntry> self(this);
        m_ctx.prompter.message(
            QStringLiteral("Enter the owner's mobile number: ten digits, the first 6, 7, 8 or 9"),
            PromptIcon::Error);
        if (self) m_txtMobile->setFocus();
        return false;
    }
    return true;
}

void FrmEntry::quitTest() {
    const QPointer<FrmEntry> self(this);
    const bool yes = m_ctx.prompter.ask(QStringLiteral("Do you want to quit the test"), PromptIcon::Question);
    if (self && yes) unload();
}

} // namespace fx
