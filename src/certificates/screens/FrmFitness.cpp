/*
 * Shows the fitness checklist, stores it and then opens the certificate viewer on the same test.
 * The constructor builds the widgets, fills in what the pending test knows and puts the cursor in
 * the vehicle number. Fields, checks and remarks sit in arrays that build, fillFromTest and entry
 * index alike, so their order must agree everywhere. A separate chain of widgets, ending in Save,
 * drives Enter and Escape through the event filter. Saving works once: after a successful store,
 * further calls do nothing.
 */
#include "certificates/screens/FrmFitness.h"

#include "certificates/ViewerList.h"
#include "certificates/screens/OpenCertificateViewer.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::cert {

namespace {

// The name becomes the box's object name, and the caption is the label beside it.
struct FieldDef {
    const char* name;
    const char* caption;
};
// The header boxes, in the order of FitnessField (and of Enter).
const FieldDef kFields[kFitnessFields] = {
    {"TxtVno", "Vehicle No."},     {"TxtExpire", "Expiry Date"},
    {"TxtDate", "Date"},           {"TxtIssued", "Issued/Renewed From"},
    {"TxtName", "Owner's Name"},   {"TxtAddress", "Address"},
    {"TxtEngno", "Engine No."},    {"TxtChassis", "Chassis No."},
    {"TxtMake", "Make"},           {"TxtModel", "Model"},
    {"TxtColor", "Colour"},        {"TxtTax", "Tax Valid Upto"},
    {"TxtToken", "Tax Token No."},
};

// Headings in the order of the marks: heading m stands over the checks whose index starts at m *
// kFitnessItems.
const char* const kMarkHeads[kFitnessMarks] = {"Check Fitment", "Make/Tyre Rating", "Check Condition",
                                               "Check Functioning", "Test"};

QLabel* whiteLabel(QWidget* parent, const QString& text, bool bold = false) {
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Trims each part and leaves out the blank ones, so "12 Main Road", "" and " Ward 3 " give "12
// Main Road, Ward 3" with no stray comma.
QString joined(std::initializer_list<QString> parts) {
    QStringList out;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) out << p.trimmed();
    return out.join(QStringLiteral(", "));
}

} // namespace

// The order matters: fillFromTest writes through pointers that build sets, and the focus needs the
// vehicle number box to exist.
FrmFitness::FrmFitness(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmFitness"), parent) {
    setBackground(QColor(0, 0, 96));
    build();
    fillFromTest();
    applyButtonConventions();
    m_fields[VehicleNo]->setFocus();
}

void FrmFitness::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 8);
    outer->setSpacing(4);
    auto* title = whiteLabel(this, QStringLiteral("CERTIFICATE OF FITNESS"), true);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    // Header: three columns of caption and box.
    auto* head = new QGridLayout;
    head->setVerticalSpacing(2);
    for (int f = 0; f < kFitnessFields; ++f) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(kFields[f].name));
        m_fields[f] = box;
        // Five boxes go down each column, and every column takes two grid columns, caption and
        // box. Field 7, the chassis number, lands in row 2 with its caption in column 2 and its
        // box in column 3.
        const int row = f % 5, col = (f / 5) * 2;
        head->addWidget(whiteLabel(this, QLatin1String(kFields[f].caption)), row, col);
        head->addWidget(box, row, col + 1);
    }
    outer->addLayout(head);

    // The fifteen items: five checks and a remark each.
    const bool bihar = ctx().rules().fitnessAfterCommercialTest();
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->addWidget(whiteLabel(this, QStringLiteral("Item"), true), 0, 0);
    for (int m = 0; m < kFitnessMarks; ++m)
        grid->addWidget(whiteLabel(this, QLatin1String(kMarkHeads[m]), true), 0, m + 1, Qt::AlignHCenter);
    grid->addWidget(whiteLabel(this, QStringLiteral("Remarks"), true), 0, kFitnessMarks + 1);
    // Items count from 1 here because row 0 of the grid holds the headings and fitnessItemCaption
    // takes the item number; the arrays and object names count from 0.
    for (int i = 1; i <= kFitnessItems; ++i) {
        auto* caption = whiteLabel(this, fitnessItemCaption(i, bihar));
        caption->setObjectName(QStringLiteral("LbItem%1").arg(i));
        grid->addWidget(caption, i, 0);
        for (int m = 0; m < kFitnessMarks; ++m) {
            // Checks are numbered column by column. With fifteen items, the third mark (m = 2) of
            // item 4 is 2 * 15 + 4 - 1 = 33. The tab order below uses the same formula, and
            // entry() copies the checks by this index.
            const int index = m * kFitnessItems + i - 1;
            auto* check = new QCheckBox(this);
            check->setObjectName(QStringLiteral("Check1_%1").arg(index));
            m_checks[index] = check;
            grid->addWidget(check, i, m + 1, Qt::AlignHCenter);
        }
        auto* remark = new QLineEdit(this);
        remark->setObjectName(QStringLiteral("TxtRem1_%1").arg(i - 1));
        m_remarks[i - 1] = remark;
        grid->addWidget(remark, i, kFitnessMarks + 1);
    }
    grid->setColumnStretch(kFitnessMarks + 1, 1);
    outer->addLayout(grid);

    auto* foot = new QHBoxLayout;
    foot->addWidget(whiteLabel(this, QStringLiteral("Letter of Authority No.")));
    m_letterNo = new QLineEdit(this);
    m_letterNo->setObjectName(QStringLiteral("TxtLetterNo"));
    foot->addWidget(m_letterNo);
    foot->addWidget(whiteLabel(this, QStringLiteral("Valid  Upto ")));
    m_letterValid = new QLineEdit(this);
    m_letterValid->setObjectName(QStringLiteral("TxtLetterValid"));
    foot->addWidget(m_letterValid);
    // The legend: what a ticked and a clear box stand for. Neither can be changed.
    m_legendOk = new QCheckBox(QStringLiteral("OK"), this);
    m_legendOk->setObjectName(QStringLiteral("ChkLegendOK"));
    m_legendOk->setChecked(true);
    m_legendNa = new QCheckBox(QStringLiteral("NA"), this);
    m_legendNa->setObjectName(QStringLiteral("ChkLegendNA"));
    for (QCheckBox* legend : {m_legendOk, m_legendNa}) {
        QPalette p = legend->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        legend->setPalette(p);
        legend->setFocusPolicy(Qt::NoFocus);
        foot->addWidget(legend);
    }
    // A click is undone at once. Setting the state back emits toggled a second time, but that call
    // finds the state already right and emits nothing, so the loop ends there.
    connect(m_legendOk, &QCheckBox::toggled, this, [this] { m_legendOk->setChecked(true); });
    connect(m_legendNa, &QCheckBox::toggled, this, [this] { m_legendNa->setChecked(false); });
    m_cmdSave = new QPushButton(QStringLiteral("Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("CmdSave"));
    m_cmdSave->setMinimumSize(140, 36);
    foot->addWidget(m_cmdSave);
    outer->addLayout(foot);
    connect(m_cmdSave, &QPushButton::clicked, this, &FrmFitness::save);

    // The chain for Enter and Escape leaves the check boxes out. Save must stay its last member:
    // the event filter steps to at + 1 for every other widget without checking the end.
    for (QLineEdit* f : m_fields)
        m_chain.push_back(f);
    for (QLineEdit* r : m_remarks)
        m_chain.push_back(r);
    m_chain.push_back(m_letterNo);
    m_chain.push_back(m_letterValid);
    m_chain.push_back(m_cmdSave);
    for (QWidget* w : m_chain)
        w->installEventFilter(this);

    // Tab walks the sheet as it reads: the header, then each item's five checks and its remark row by row,
    // then the letter and Save last (Enter keeps to the text boxes).
    QVector<QWidget*> tabs(m_fields.begin(), m_fields.end());
    // Turns the column-by-column numbering into rows: item 0 gives checks 0, 15, 30, 45 and 60,
    // then its remark.
    for (int i = 0; i < kFitnessItems; ++i) {
        for (int m = 0; m < kFitnessMarks; ++m)
            tabs.push_back(m_checks[m * kFitnessItems + i]);
        tabs.push_back(m_remarks[i]);
    }
    tabs << m_letterNo << m_letterValid << m_cmdSave;
    // setTabOrder links only two widgets at a time, so the whole order is made from neighbouring
    // pairs.
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs[i], tabs[i + 1]);
}

// Copies what the pending test holds and dates the sheet today. The expiry, issue and tax boxes
// are not touched and start empty for the operator.
void FrmFitness::fillFromTest() {
    const PendingTest& t = ctx().pendingTest;
    m_fields[VehicleNo]->setText(t.vehicleNo);
    m_fields[Date]->setText(ctx().clock.today().toString(QStringLiteral("dd/MM/yyyy")));
    m_fields[OwnerName]->setText(t.customerName);
    m_fields[Make]->setText(t.make);
    m_fields[Model]->setText(t.model);
    m_fields[EngineNo]->setText(t.engineNo);
    m_fields[ChassisNo]->setText(t.chassisNo);
    m_fields[Colour]->setText(t.colour);
    m_fields[OwnerAddress]->setText(joined({t.address1, t.address2, t.address3}));
    if (ctx().rules().fitnessAfterCommercialTest())
        for (int i = 1; i <= kFitnessItems; ++i) {
            // Shown from its start: a remark longer than its box is cut at its end, not at its beginning.
            m_remarks[i - 1]->setText(biharDefaultRemark(i));
            m_remarks[i - 1]->setCursorPosition(0);
        }
}

// Takes the sheet as it stands, texts untrimmed, under the context's current serial number, which
// is also the one the viewer is opened with after saving.
FitnessEntry FrmFitness::entry() const {
    FitnessEntry e;
    e.jobNo = ctx().currentSerialNo;
    for (int f = 0; f < kFitnessFields; ++f)
        e.fields[f] = m_fields[f]->text();
    for (int i = 0; i < kFitnessChecks; ++i)
        e.checks[i] = m_checks[i]->isChecked();
    for (int i = 0; i < kFitnessItems; ++i)
        e.remarks[i] = m_remarks[i]->text();
    e.letterNo = m_letterNo->text();
    e.letterValid = m_letterValid->text();
    return e;
}

// Enter moves on and, on Save, presses the button; Escape moves back. Both are consumed for
// widgets in the chain, so Escape on the first box does nothing at all. Other keys, and widgets
// outside the chain, go on to Screen.
bool FrmFitness::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int at = m_chain.indexOf(static_cast<QWidget*>(watched));
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (at >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (watched == m_cmdSave)
                m_cmdSave->click();
            else
                m_chain[at + 1]->setFocus();
            return true;
        }
        if (at >= 0 && key == Qt::Key_Escape) {
            if (at > 0) m_chain[at - 1]->setFocus();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

void FrmFitness::save() {
    if (m_saved) return;
    AppContext& c = ctx();
    try {
        // Thrown so that a missing database takes the same path as a failed store: a message, and
        // the sheet stays open.
        if (!c.mainDb) throw db::DbError(db::ErrorKind::OpenFailed, QStringLiteral("no database is open"));
        SaveFitness(*c.mainDb, entry());
    } catch (const db::DbError& e) {
        // Nothing was stored: the operator stays on the checklist.
        const QPointer<FrmFitness> self(this);
        // The screen may be gone by the time the message is closed, so the guarded pointer is
        // checked before a member is used.
        c.prompter.message(e.message(), PromptIcon::Error);
        if (self) m_cmdSave->setFocus();
        return;
    }
    // Set only after the store succeeded, so a failed attempt can be repeated.
    m_saved = true;
    const ViewerRequest viewer = ViewerRequest::justCompleted(c.currentSerialNo);
    MDIForm1* f = frame();
    // The opener is looked up while the frame still holds this screen, and the viewer takes it
    // over as its own. The screen is discarded last, after saved() has been emitted from it.
    if (f && f->screens().contains(this)) {
        openCertificateViewer(c, viewer, f->openerOf(this));
        emit saved();
        f->discard(this);
        return;
    }
    openCertificateViewer(c, viewer, nullptr);
    emit saved();
    closeSelf();
}

// With a frame, the screen is pushed onto it together with its opener. Without one it is a window
// of its own that deletes itself on closing, so the returned pointer must not be kept beyond that.
FrmFitness* openFitness(AppContext& ctx, QWidget* opener) {
    auto* screen = new FrmFitness(ctx);
    if (ctx.frame) {
        ctx.frame->push(screen, opener);
    } else {
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    }
    return screen;
}

// The stored callback holds the context by reference, so the context must outlive the
// registration.
void RegisterFitness(AppContext& ctx, MDIForm1& frame) {
    frame.registerScreen(QLatin1String(screens::kFitness),
                         [&ctx](QWidget* opener) { openFitness(ctx, opener); });
}

} // namespace fx::cert
