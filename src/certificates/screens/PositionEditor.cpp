#include "certificates/screens/PositionEditor.h"

#include "certificates/CertificatePositions.h"
#include "certificates/LeadingNumber.h"
#include "certificates/PositionForm.h"
#include "certificates/PositionPresets.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::cert {

namespace {

// A colour number as the old program stored it: red + 256 green + 65536 blue.
QString colourNumber(const QColor& c) {
    return QString::number(c.red() + 256 * c.green() + 65536 * c.blue());
}

QColor colourOf(const QString& number) {
    const int n = int(leadingNumber(number));
    return QColor(n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff);
}

QLineEdit* coordinateBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(5);
    box->setFixedWidth(60);
    FilterText(box, {DigitsOnlyKey}); // pasted and dropped text too
    return box;
}

} // namespace

struct PositionEditor::Item {
    const PositionItem* def;
    QLabel* label = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    QCheckBox* check = nullptr;
};

PositionEditor::PositionEditor(AppContext& ctx, bool rejection, const QString& name, QWidget* parent)
    : Screen(ctx, name, parent), m_rejection(rejection),
      m_table(rejection ? QStringLiteral("rejprintersetting") : QStringLiteral("printersetting")),
      m_rules(ctx.rules()) {
    m_pickColour = [this](const QColor& current, std::function<void(const QColor&)> chosen) {
        auto* dialog = new QColorDialog(current, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QColorDialog::colorSelected, this, [chosen](const QColor& c) { chosen(c); });
        dialog->open(); // window-modal and answered by a signal: nothing waits here
    };
    build();
    loadRow();
    connectAids();
    chainKeys();
    applyButtonConventions();
}

// The rows' controls belong to the screen; the rows themselves to this list.
PositionEditor::~PositionEditor() {
    qDeleteAll(m_items);
}

PositionEditor::Item* PositionEditor::item(const char* xColumn) {
    for (Item* i : m_items)
        if (qstricmp(i->def->x, xColumn) == 0) return i;
    return nullptr;
}

void PositionEditor::buildRow(QWidget* parent, QGridLayout* grid, int row, Item& it) {
    const QString box = QLatin1String(it.def->box);
    QString caption = QLatin1String(it.def->label);
    if (m_rules.tamilNaduPositions() && qstrcmp(it.def->x, "SerialnoX") == 0)
        caption = QStringLiteral("I.D Number");
    it.label = new QLabel(caption, parent);
    it.x = coordinateBox(parent, QStringLiteral("Txt") + box + QLatin1Char('X'));
    it.y = coordinateBox(parent, QStringLiteral("Txt") + box + QLatin1Char('Y'));
    it.check = new QCheckBox(parent);
    it.check->setObjectName(QStringLiteral("Chk") + box);
    grid->addWidget(it.label, row, 0);
    grid->addWidget(it.x, row, 1);
    grid->addWidget(it.y, row, 2);
    grid->addWidget(it.check, row, 3);
    if (it.def->group == PositionGroup::TamilNadu && !m_rules.tamilNaduPositions())
        for (QWidget* w : {static_cast<QWidget*>(it.label), static_cast<QWidget*>(it.x),
                           static_cast<QWidget*>(it.y), static_cast<QWidget*>(it.check)})
            w->hide();
}

void PositionEditor::build() {
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(
        m_rejection ? QStringLiteral("Rejected Print Setting") : QStringLiteral("Pass Print Setting"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(frame);
    auto* columns = new QHBoxLayout(frame);

    // The items in two halves side by side, each with its heads; the on-photo items in their own frame.
    QGridLayout* halves[2] = {new QGridLayout, new QGridLayout};
    for (QGridLayout* g : halves) {
        g->setVerticalSpacing(1);
        g->addWidget(new QLabel(QStringLiteral("X"), frame), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Y"), frame), 0, 2);
        g->addWidget(new QLabel(QStringLiteral("REQ."), frame), 0, 3);
        columns->addLayout(g);
    }
    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    auto* onPhoto = new QGroupBox(QStringLiteral("On Photo"), frame);
    onPhoto->setObjectName(QStringLiteral("FrameOnPhoto"));
    auto* photoGrid = new QGridLayout(onPhoto);
    right->addWidget(onPhoto);

    int rows[2] = {1, 1}, photoRow = 0;
    int mainIndex = 0;
    for (const PositionItem& d : kPositionItems) {
        auto* it = new Item{&d};
        m_items.push_back(it);
        if (d.group == PositionGroup::OnPhoto) {
            buildRow(onPhoto, photoGrid, photoRow++, *it);
            m_onPhotoX.push_back(it->x);
            m_onPhotoY.push_back(it->y);
            continue;
        }
        const int half = mainIndex++ < 22 ? 0 : 1;
        buildRow(frame, halves[half], rows[half]++, *it);
        if (qstrcmp(d.x, "CenterCodeX") == 0) {
            auto* gap = coordinateBox(frame, QStringLiteral("TxtGap"));
            halves[half]->addWidget(new QLabel(QStringLiteral("Gap between readings"), frame), rows[half], 0);
            halves[half]->addWidget(gap, rows[half]++, 2);
            m_singles.insert(QStringLiteral("GAPY"), gap);
        }
    }
    for (int h = 0; h < 2; ++h)
        halves[h]->setRowStretch(rows[h], 1); // the rows stand at the top
    m_photoSnoX = m_onPhotoX.front();
    photoGrid->addWidget(new QLabel(QStringLiteral("Dimension   of photo"), onPhoto), photoRow++, 0, 1, 4);
    auto* width = coordinateBox(onPhoto, QStringLiteral("TxtPhotoWidth"));
    auto* height = coordinateBox(onPhoto, QStringLiteral("TxtPhotoHeight"));
    photoGrid->addWidget(new QLabel(QStringLiteral("Width"), onPhoto), photoRow, 0);
    photoGrid->addWidget(width, photoRow++, 1);
    photoGrid->addWidget(new QLabel(QStringLiteral("Height"), onPhoto), photoRow, 0);
    photoGrid->addWidget(height, photoRow++, 1);
    m_singles.insert(QStringLiteral("PHOTOWIDTH"), width);
    m_singles.insert(QStringLiteral("PHOTOHEIGHT"), height);

    auto* parameter = new QGroupBox(QStringLiteral("Parameter"), frame);
    parameter->setObjectName(QStringLiteral("FrameParameter"));
    auto* pl = new QVBoxLayout(parameter);
    const auto check = [parameter, pl](const char* name, const char* caption) {
        auto* c = new QCheckBox(QLatin1String(caption), parameter);
        c->setObjectName(QLatin1String(name));
        pl->addWidget(c);
        return c;
    };
    m_chkHeading = check("ChkHeading", "Headings");
    m_chkBorder = check("ChkBorder", "Border");
    m_chkSno = check("ChkSno", "Sno.");
    right->addWidget(parameter);

    auto* orientation = new QGroupBox(QStringLiteral("Printer Orientation"), frame);
    orientation->setObjectName(QStringLiteral("FrameOrientation"));
    auto* ol = new QVBoxLayout(orientation);
    m_optLandscape = new QRadioButton(QStringLiteral("Landscape"), orientation);
    m_optLandscape->setObjectName(QStringLiteral("OptLandscape"));
    m_optPortrait = new QRadioButton(QStringLiteral("Portrait"), orientation);
    m_optPortrait->setObjectName(QStringLiteral("OptPortrait"));
    ol->addWidget(m_optLandscape);
    ol->addWidget(m_optPortrait);
    right->addWidget(orientation);

    const auto button = [frame, right](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), frame);
        b->setObjectName(QLatin1String(name));
        right->addWidget(b);
        return b;
    };
    m_cmdApply = button("CmdApply", "&Ok");
    m_cmdDefault = button("CmdDefault", "&Default");
    m_cmdCnl = button("CmdCnl", "&Cancel");
    if (!m_rejection) {
        m_cmdPucBc = button("CmdPUCBC", "Puc Background");
        m_cmdFtBc = button("CmdFTBC", "Fitness Background");
        // Only Bihar prints the coloured sheets.
        m_cmdPucBc->setVisible(m_rules.printsColouredSheets());
        m_cmdFtBc->setVisible(m_rules.printsColouredSheets());
        connect(m_cmdPucBc, &QPushButton::clicked, this, [this] { pickColour(m_cmdPucBc, m_pucBackground); });
        connect(m_cmdFtBc, &QPushButton::clicked, this,
                [this] { pickColour(m_cmdFtBc, m_fitnessBackground); });
    }
    right->addStretch();
    connect(m_cmdApply, &QPushButton::clicked, this, &PositionEditor::save);
    connect(m_cmdDefault, &QPushButton::clicked, this, &PositionEditor::applyDefault);
    connect(m_cmdCnl, &QPushButton::clicked, this, &PositionEditor::finish);
}

void PositionEditor::loadRow() {
    db::Row row;
    if (ctx().mainDb) {
        try {
            row = ctx().mainDb->first(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdent(m_table)));
        } catch (const db::DbError& e) {
            ctx().prompter.message(e.message(), PromptIcon::Error);
        }
    }
    const PositionForm form = PositionForm::fromRow(row, m_rejection, ctx().certificatePositions);
    m_loading = true;
    for (Item* it : m_items) {
        it->x->setText(form.text(QLatin1String(it->def->x)));
        it->y->setText(form.text(QLatin1String(it->def->y)));
        it->check->setChecked(form.ticked(QLatin1String(it->def->check)));
    }
    for (auto s = m_singles.constBegin(); s != m_singles.constEnd(); ++s)
        s.value()->setText(form.text(s.key()));
    m_chkHeading->setChecked(form.ticked(QStringLiteral("Headings")));
    m_chkBorder->setChecked(form.ticked(QStringLiteral("ChkBorder")));
    m_chkSno->setChecked(form.ticked(QStringLiteral("ChkSno")));
    m_loading = false;
    m_pucBackground = form.pucBackground;
    m_pucForeground = form.pucForeground;
    m_fitnessBackground = form.fitnessBackground;
    m_fitnessForeground = form.fitnessForeground;
}

void PositionEditor::connectAids() {
    Item* photo = item("PhotoX");
    connect(photo->x, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_loading) return;
        for (QLineEdit* b : m_onPhotoX)
            b->setText(t);
    });
    if (m_rejection)
        connect(photo->y, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (m_loading) return;
            for (QLineEdit* b : m_onPhotoY)
                b->setText(t);
        });
    const auto average = [this](Item* column, Item* avg) {
        if (!m_rejection)
            connect(column->x, &QLineEdit::textChanged, this, [this, avg](const QString& t) {
                if (!m_loading) avg->x->setText(t);
            });
        connect(column->y, &QLineEdit::textChanged, this, [this, column, avg] {
            if (m_loading) return;
            if (const auto y = PositionForm::averageY(column->y->text(), m_rejection)) avg->y->setText(*y);
        });
    };
    average(item("Opax"), item("Opaavgx"));
    average(item("Kval"), item("Kvalavgx"));
    for (QLineEdit* b : m_onPhotoX)
        b->installEventFilter(this);
    for (QLineEdit* b : m_onPhotoY)
        b->installEventFilter(this);
}

void PositionEditor::chainKeys() {
    for (int i = 0; i < kPositionWalked; ++i) {
        Item* it = m_items[i];
        if (it->x->isHidden()) continue; // the Tamil Nadu rows elsewhere
        if (i == kPositionBeforeGap) m_chain.push_back(m_singles.value(QStringLiteral("GAPY")));
        m_chain.push_back(it->x);
        m_chain.push_back(it->y);
    }
    m_chain.push_back(m_optLandscape);
    m_chain.push_back(m_optPortrait);
    QWidget* previous = nullptr;
    for (QWidget* w : m_chain) {
        w->installEventFilter(this);
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
    for (int i = kPositionWalked; i < m_items.size(); ++i) {
        m_items[i]->x->installEventFilter(this);
        m_items[i]->y->installEventFilter(this);
    }
    for (QLineEdit* s : m_singles)
        s->installEventFilter(this);
    for (QPushButton* b : {m_cmdApply, m_cmdDefault, m_cmdCnl})
        b->installEventFilter(this);
    if (!m_chain.isEmpty()) m_chain.front()->setFocus();
}

void PositionEditor::keepInsidePhoto(QLineEdit* box) {
    Item* photo = item("PhotoX");
    QLineEdit* edge = m_onPhotoX.contains(box) ? photo->x : photo->y;
    const QString inside = PositionForm::insidePhoto(box->text(), edge->text());
    if (inside != box->text()) box->setText(inside);
}

bool PositionEditor::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn) &&
        (m_onPhotoX.contains(box) || m_onPhotoY.contains(box))) {
        // Items printed over the photo never start outside it; the serial number's X is checked on leaving.
        if (e->type() == QEvent::FocusOut || box != m_photoSnoX) keepInsidePhoto(box);
    }
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const int at = m_chain.indexOf(w);
        if (enter && (w == m_optLandscape || w == m_optPortrait)) {
            m_cmdApply->setFocus();
            return true;
        }
        if (enter && at >= 0) {
            m_chain[at + 1]->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape && at >= 0) {
            if (at > 0) m_chain[at - 1]->setFocus();
            return true;
        }
        if (enter && qobject_cast<QPushButton*>(w)) {
            static_cast<QPushButton*>(w)->click();
            return true;
        }
        if (enter && box) {
            focusNextChild();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

void PositionEditor::applyDefault() {
    const Preset* p = m_rejection ? RejPreset(m_rules.code()) : PassPreset(m_rules.code());
    if (p) fillPreset(*p);
}

void PositionEditor::fillPreset(const Preset& p) {
    // CHKCLEAR: every check box off first.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (c->objectName().startsWith(QLatin1String("CHK"), Qt::CaseInsensitive)) c->setChecked(false);
    for (const PresetItem& pi : p.items) {
        Item* it = item(pi.xColumn);
        if (!it) continue;
        if (pi.x != kKeep) it->x->setText(QString::number(pi.x));
        if (pi.y != kKeep) it->y->setText(QString::number(pi.y));
        it->check->setChecked(pi.tick);
    }
    const auto single = [this](const char* column, int v) {
        if (v != kKeep) m_singles.value(QLatin1String(column))->setText(QString::number(v));
    };
    single("GAPY", p.gap);
    single("PHOTOWIDTH", p.photoWidth);
    single("PHOTOHEIGHT", p.photoHeight);
    m_chkHeading->setChecked(p.headings);
    m_chkBorder->setChecked(p.border);
    m_chkSno->setChecked(p.sno);
    if (p.orientation == 1) m_optPortrait->setChecked(true);
}

void PositionEditor::pickColour(QPushButton* button, QString& held) {
    m_pickColour(colourOf(held), [this, button, &held](const QColor& c) {
        held = colourNumber(c);
        QPalette pal = button->palette();
        pal.setColor(QPalette::Button, c);
        button->setPalette(pal);
        button->setAutoFillBackground(true);
    });
}

void PositionEditor::save() {
    setEnabled(false);
    m_cmdApply->setEnabled(false);
    // Disabling the screen took the focus away: a refusal gives it to the box at fault, or back to "&Ok".
    const auto refuse = [this](const QString& text, PromptIcon icon, QLineEdit* atFault = nullptr) {
        const QPointer<PositionEditor> self(this);
        ctx().prompter.message(text, icon);
        if (!self) return;
        setEnabled(true);
        m_cmdApply->setEnabled(true);
        if (atFault && atFault->isVisibleTo(this)) {
            atFault->setFocus();
            atFault->selectAll();
        } else {
            m_cmdApply->setFocus();
        }
    };
    // The boxes in the order the operator walks them, then the rest.
    QVector<QLineEdit*> boxes;
    for (QWidget* w : m_chain)
        if (auto* b = qobject_cast<QLineEdit*>(w)) boxes.push_back(b);
    for (QLineEdit* b : findChildren<QLineEdit*>())
        if (!boxes.contains(b)) boxes.push_back(b);
    for (QLineEdit* b : boxes) {
        if (PositionForm::overLimit(b->text())) {
            refuse(QStringLiteral("Value of ") + b->objectName() + QStringLiteral(" greater than limit"),
                   PromptIcon::Error, b);
            return;
        }
    }

    PositionForm form(m_rejection);
    for (Item* it : m_items) {
        form.setText(QLatin1String(it->def->x), it->x->text());
        form.setText(QLatin1String(it->def->y), it->y->text());
        form.setTicked(QLatin1String(it->def->check), it->check->isChecked());
    }
    for (auto s = m_singles.constBegin(); s != m_singles.constEnd(); ++s)
        form.setText(s.key(), s.value()->text());
    form.setTicked(QStringLiteral("Headings"), m_chkHeading->isChecked());
    form.setTicked(QStringLiteral("ChkBorder"), m_chkBorder->isChecked());
    form.setTicked(QStringLiteral("ChkSno"), m_chkSno->isChecked());
    form.landscape = m_optLandscape->isChecked();
    form.pucBackground = m_pucBackground;
    form.pucForeground = m_pucForeground;
    form.fitnessBackground = m_fitnessBackground;
    form.fitnessForeground = m_fitnessForeground;
    try {
        if (!ctx().mainDb)
            throw db::DbError(db::ErrorKind::OpenFailed, QStringLiteral("no database is open"));
        SavePositionRow(*ctx().mainDb, m_table, form.row());
        // The certificates and the viewer read the copies in memory: they take the new values at once.
        LoadPositionRows(ctx());
    } catch (const db::DbError& e) {
        refuse(e.message(), PromptIcon::Error);
        return;
    }
    ctx().prompter.message(QStringLiteral("Data saved"), PromptIcon::Information);
    finish();
}

void PositionEditor::finish() {
    emit closed();
    closeSelf(); // the frame gives the focus back to the button that opened the screen
}

Printersetting::Printersetting(AppContext& ctx, QWidget* parent)
    : PositionEditor(ctx, false, QStringLiteral("Printersetting"), parent) {}

RejPrintersetting::RejPrintersetting(AppContext& ctx, QWidget* parent)
    : PositionEditor(ctx, true, QStringLiteral("RejPrintersetting"), parent) {}

PositionEditor* openPositionEditor(AppContext& ctx, bool rejection, QWidget* opener) {
    PositionEditor* editor = rejection ? static_cast<PositionEditor*>(new RejPrintersetting(ctx))
                                       : static_cast<PositionEditor*>(new Printersetting(ctx));
    if (ctx.frame) {
        ctx.frame->push(editor, opener);
    } else {
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
    }
    return editor;
}

void RegisterPositionEditors(AppContext& ctx, MDIForm1& frame) {
    frame.registerScreen(QLatin1String(screens::kPassPrintSetting),
                         [&ctx](QWidget* opener) { openPositionEditor(ctx, false, opener); });
    frame.registerScreen(QLatin1String(screens::kRejPrintSetting),
                         [&ctx](QWidget* opener) { openPositionEditor(ctx, true, opener); });
}

} // namespace fx::cert
