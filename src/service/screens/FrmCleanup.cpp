/*
 * Lets the user choose a date range and moves its tests from the working databases to the archive.
 * ok() asks for confirmation, has PrepareMoveRun() set up a MoveRun and starts it; finish()
 * reports the end and leaves the screen. m_run is set while a move is under way and turns
 * previewKey() into a stop key handler. m_left marks a screen already closing, so that neither
 * ok() nor leave() acts twice.
 */
#include "service/screens/FrmCleanup.h"

#include "service/screens/DateRange.h"
#include "service/screens/MoveRun.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace fx::service {

FrmCleanup::FrmCleanup(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmCleanup"), parent) {
    setBackground(QColor(0, 0, 64));
    auto* frame = new QGroupBox(QStringLiteral("Cleanup Data"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: white; } QLabel { color: white; }"));
    auto* g = new QGridLayout(frame);
    const QDate today = ctx.clock.today();
    // The range starts as wide as the pickers allow, from the earliest test date to today.
    m_from = MakeDatePicker(frame, QStringLiteral("DTPicker1"), today, kEarliestTestDate);
    m_to = MakeDatePicker(frame, QStringLiteral("DTPicker2"), today, today);
    g->addWidget(new QLabel(QStringLiteral("From"), frame), 0, 0);
    g->addWidget(m_from, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("To"), frame), 1, 0);
    g->addWidget(m_to, 1, 1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), frame);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    for (QPushButton* b : {m_ok, m_cancel})
        b->setAutoDefault(true);
    g->addWidget(m_ok, 2, 0);
    g->addWidget(m_cancel, 2, 1);
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    g->addWidget(m_progress, 3, 0, 1, 2);
    auto* outer = new QGridLayout(this);
    outer->addWidget(frame, 0, 0, Qt::AlignCenter);

    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    // The filter sees "To" gain the focus, the moment its lower bound is taken from "From".
    m_to->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &FrmCleanup::ok);
    connect(m_cancel, &QPushButton::clicked, this, &FrmCleanup::leave);
    enableKeyPreview();
    m_from->setFocus();
}

bool FrmCleanup::previewKey(QKeyEvent* e) {
    // A held key acts once on this screen; the Up and Down arrows are the exception and may
    // repeat.
    if (e->isAutoRepeat() && e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) return false;
    if (m_run) {
        // While tests move, ESC stops after the chunk in hand; nothing else acts.
        if (e->key() == Qt::Key_Escape) m_run->stop();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* f = focusWidget();
    // A date edit holds an inner line edit, so the focus may be on a child of the picker and not
    // on the picker itself.
    const bool inFrom = f == m_from || m_from->isAncestorOf(f);
    const bool inTo = f == m_to || m_to->isAncestorOf(f);
    if (enter && inFrom) {
        m_to->setFocus();
        return true;
    }
    if (enter && inTo) {
        m_ok->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Escape && inTo) {
        m_from->setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Escape && inFrom) {
        // The screen may be destroyed while the question is open; the guarded pointer tells
        // whether leave() can still be called.
        const QPointer<FrmCleanup> self(this);
        if (ctx().prompter.ask(QStringLiteral("Do you want to quit?"), PromptIcon::Question) && self) leave();
        return true;
    }
    return false;
}

// Raises the minimum of "To" to the date in "From" when the focus arrives. With "From" on the 10th
// and "To" on the 5th, "To" moves up to the 10th, because Qt lifts a date that lies below a new
// minimum.
bool FrmCleanup::eventFilter(QObject* watched, QEvent* e) {
    // "To" never goes before "From".
    if (watched == m_to && e->type() == QEvent::FocusIn) m_to->setMinimumDate(m_from->date());
    return Screen::eventFilter(watched, e);
}

void FrmCleanup::ok() {
    if (m_run || m_left) return;
    const QPointer<FrmCleanup> self(this);
    Prompter& p = ctx().prompter;
    // Answering No closes the screen and does not return to the dates.
    if (!p.ask(QStringLiteral("Do you want to clear data?"), PromptIcon::Question)) {
        if (self) leave();
        return;
    }
    if (!self) return;
    const MoveStart started = PrepareMoveRun(ctx(), WorkingPair(ctx().folder), ArchivePair(ctx().folder),
                                             m_from->date(), m_to->date(), this, m_progress, m_run);
    if (!self) return;
    // With nothing to move the screen closes; on other results short of a start it stays open with
    // its dates.
    if (started == MoveStart::NoData) leave();
    if (started != MoveStart::Started) return;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    // The disabled buttons can't hold the focus, so the screen takes it and ESC still reaches
    // previewKey().
    setFocus();
    // Connected before the start, so that a run that ends at once is not missed.
    connect(m_run, &MoveRun::finished, this, &FrmCleanup::finish);
    m_run->start();
}

void FrmCleanup::finish(int moved, int total, bool stopped, const QString& error) {
    // The run is still emitting its signal here, so it is deleted later and not on the spot. The
    // pointer is cleared before the message opens, so moving() is already false by then.
    m_run->deleteLater();
    m_run = nullptr;
    m_progress->hide();
    const QPointer<FrmCleanup> self(this);
    TellMoveEnd(ctx().prompter, QStringLiteral("Data Cleared"), moved, total, stopped, error);
    if (self) leave();
}

void FrmCleanup::leave() {
    if (m_left) return;
    m_left = true;
    closeSelf(); // the frame re-enables the console and focuses "Clean&up Data"
}

} // namespace fx::service
