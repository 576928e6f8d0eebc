#include "service/screens/FrmViewD.h"

#include "service/Archive.h"
#include "service/ArchiveTests.h"
#include "service/screens/DateRange.h"
#include "service/screens/MoveRun.h"
#include "shell/TypedDate.h"
#include "station/AppContext.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace fx::service {

namespace {
Q_LOGGING_CATEGORY(lcViewD, "fx.service.archive")
} // namespace

FrmViewD::FrmViewD(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmViewD"), parent) {
    setBackground(QColor(0, 0, 64));
    auto* frame = new QGroupBox(QStringLiteral("Deleted Data"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: white; }"));
    auto* g = new QGridLayout(frame);
    m_grid = new QTableView(frame);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22); // uniform rows: no per-row measuring
    g->addWidget(m_grid, 0, 0, 1, 3);
    m_picture = new QLabel(frame);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFixedSize(265, 190);
    m_picture->setScaledContents(true);
    m_serial = new QLabel(frame);
    m_serial->setObjectName(QStringLiteral("LbSno"));
    m_serial->setStyleSheet(QStringLiteral("QLabel { color: red; background: yellow; }"));
    g->addWidget(m_picture, 1, 0);
    g->addWidget(m_serial, 2, 0);
    m_restore = new QPushButton(QStringLiteral("Restore"), frame);
    m_restore->setObjectName(QStringLiteral("CmdRestore"));
    m_empty = new QPushButton(QStringLiteral("Empty"), frame);
    m_empty->setObjectName(QStringLiteral("CmdEmpty"));
    m_exit = new QPushButton(QStringLiteral("Exit"), frame);
    m_exit->setObjectName(QStringLiteral("CmdExit"));
    g->addWidget(m_restore, 1, 1);
    g->addWidget(m_empty, 1, 2);
    g->addWidget(m_exit, 2, 2);

    m_dateFrame = new QFrame(frame);
    m_dateFrame->setObjectName(QStringLiteral("FrameDate"));
    auto* dg = new QGridLayout(m_dateFrame);
    const QDate today = ctx.clock.today();
    m_from = MakeDatePicker(m_dateFrame, QStringLiteral("DTPicker1"), today, kEarliestTestDate);
    m_to = MakeDatePicker(m_dateFrame, QStringLiteral("DTPicker2"), today, today);
    auto* fromLabel = new QLabel(QStringLiteral("From"), m_dateFrame);
    fromLabel->setObjectName(QStringLiteral("LbFrom"));
    auto* toLabel = new QLabel(QStringLiteral("To"), m_dateFrame);
    toLabel->setObjectName(QStringLiteral("LbTo"));
    for (QLabel* l : {fromLabel, toLabel})
        l->setStyleSheet(QStringLiteral("QLabel { color: white; }")); // on the navy of the frame
    dg->addWidget(fromLabel, 0, 0);
    dg->addWidget(m_from, 0, 1);
    dg->addWidget(toLabel, 1, 0);
    dg->addWidget(m_to, 1, 1);
    m_ok = new QPushButton(QStringLiteral("Ok"), m_dateFrame);
    m_ok->setObjectName(QStringLiteral("CmdOk"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_dateFrame);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    dg->addWidget(m_ok, 2, 0);
    dg->addWidget(m_cancel, 2, 1);
    m_progress = new QProgressBar(m_dateFrame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    dg->addWidget(m_progress, 3, 0, 1, 2);
    m_dateFrame->hide();
    g->addWidget(m_dateFrame, 3, 0, 1, 3);
    auto* outer = new QGridLayout(this);
    outer->addWidget(frame, 0, 0);

    for (QPushButton* b : {m_restore, m_empty, m_exit, m_ok, m_cancel})
        b->setAutoDefault(true);
    applyButtonConventions();
    TypeDatesAsTyped(this, Screen::ctx().prompter);
    connect(m_restore, &QPushButton::clicked, this, &FrmViewD::openDateFrame);
    connect(m_cancel, &QPushButton::clicked, this, &FrmViewD::closeDateFrame);
    connect(m_ok, &QPushButton::clicked, this, &FrmViewD::restore);
    connect(m_empty, &QPushButton::clicked, this, &FrmViewD::emptyArchive);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeSelf(); });
    enableKeyPreview();

    setButtons(false);
    const DatabasePair archive = ArchivePair(ctx.folder);
    try {
        m_archive = db::Connection::open(archive.main, ctx.settings.databasePassword);
        m_archiveImages = db::Connection::open(archive.image, ctx.settings.databasePassword);
        m_archiveImages->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS image1_jobno ON image1 (Jobno)"));
        m_model = new ArchiveTests(*m_archive, this);
    } catch (const db::DbError& e) {
        // No archive to show: the screen offers only "Exit".
        ctx.clock.singleShot(0, this,
                             [&ctx, text = e.message()] { ctx.prompter.message(text, PromptIcon::Error); });
        m_exit->setEnabled(true);
        m_exit->setFocus();
        clearPhoto();
        return;
    }
    m_grid->setModel(m_model);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentPhoto(); });
    setButtons(true);
    afterChange();
    m_grid->setFocus();
}

FrmViewD::~FrmViewD() {
    delete m_run; // its mover holds the archive open
    m_grid->setModel(nullptr);
    delete m_model; // before the connection it reads
    m_model = nullptr;
}

void FrmViewD::setButtons(bool enabled) {
    for (QPushButton* b : {m_restore, m_empty, m_exit})
        b->setEnabled(enabled);
}

// After loading, a restore, a deletion or emptying: the count decides what can be done.
void FrmViewD::afterChange() {
    if (!m_model || m_model->rowCount() == 0) {
        m_empty->setEnabled(false);
        m_restore->setEnabled(false);
        clearPhoto();
        m_exit->setFocus();
        return;
    }
    if (!m_grid->currentIndex().isValid()) m_grid->setCurrentIndex(m_model->index(0, 0));
    showCurrentPhoto();
}

void FrmViewD::clearPhoto() {
    m_picture->clear();
    m_serial->hide();
}

void FrmViewD::showCurrentPhoto() {
    if (!m_model || m_model->rowCount() == 0) return;
    const QString serial = m_model->serialAt(m_grid->currentIndex().row());
    QImage photo;
    try {
        const db::Row r =
            m_archiveImages->first(QStringLiteral("SELECT Photo FROM image1 WHERE Jobno = ?"), {serial});
        if (!r.isEmpty()) photo = QImage::fromData(r.value(0).toByteArray());
    } catch (const db::DbError& e) {
        qCWarning(lcViewD).noquote() << "the archived photo of" << serial
                                     << "could not be read:" << e.message();
    }
    if (photo.isNull()) {
        clearPhoto();
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(photo));
    m_serial->setText(serial);
    m_serial->show();
}

bool FrmViewD::previewKey(QKeyEvent* e) {
    if (e->isAutoRepeat() && e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) return false;
    if (m_run) {
        if (e->key() == Qt::Key_Escape) m_run->stop();
        return true;
    }
    QWidget* f = focusWidget();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (m_dateFrame->isVisible()) {
        if (enter && f == m_from) {
            m_to->setFocus();
            return true;
        }
        if (enter && f == m_to) {
            m_ok->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Escape && f == m_to) {
            m_from->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Escape && f == m_from) {
            closeDateFrame();
            return true;
        }
        return false;
    }
    if (e->key() == Qt::Key_D && (e->modifiers() & Qt::ControlModifier) && f == m_grid) {
        deleteCurrent();
        return true;
    }
    return false;
}

void FrmViewD::openDateFrame() {
    m_dateFrame->show();
    setButtons(false);
    m_from->setFocus();
}

void FrmViewD::closeDateFrame() {
    m_dateFrame->hide();
    setButtons(true);
    afterChange();
    if (m_restore->isEnabled()) m_restore->setFocus();
}

void FrmViewD::deleteCurrent() {
    if (!m_model || m_model->rowCount() == 0) return;
    const int row = m_grid->currentIndex().row();
    const QString serial = m_model->serialAt(row);
    try {
        DeleteArchivedTest(WorkingPair(ctx().folder), ArchivePair(ctx().folder),
                           ctx().settings.databasePassword, ctx().settings.sealKey, serial);
        if (ctx().testsChanged) ctx().testsChanged(); // the register marks it deleted soon
        m_model->refresh();
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), 0));
    afterChange();
}

void FrmViewD::restore() {
    if (m_run) return;
    const QPointer<FrmViewD> self(this);
    Prompter& p = ctx().prompter;
    if (!p.ask(QStringLiteral("Do you want to restore data?"), PromptIcon::Question)) {
        if (self) closeDateFrame();
        return;
    }
    if (!self) return;
    const MoveStart started = PrepareMoveRun(ctx(), ArchivePair(ctx().folder), WorkingPair(ctx().folder),
                                             m_from->date(), m_to->date(), this, m_progress, m_run);
    if (!self) return;
    if (started == MoveStart::NoData) closeDateFrame();
    if (started != MoveStart::Started) return;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    setFocus();
    connect(m_run, &MoveRun::finished, this, &FrmViewD::restored);
    m_run->start();
}

void FrmViewD::restored(int moved, int total, bool stopped, const QString& error) {
    m_run->deleteLater();
    m_run = nullptr;
    m_progress->hide();
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    const QPointer<FrmViewD> self(this);
    TellMoveEnd(ctx().prompter, QStringLiteral("Data Restore"), moved, total, stopped, error);
    if (!self) return;
    m_model->refresh();
    closeDateFrame();
}

void FrmViewD::emptyArchive() {
    setButtons(false);
    try {
        EmptyArchive(WorkingPair(ctx().folder), ArchivePair(ctx().folder), ctx().settings.databasePassword,
                     ctx().settings.sealKey);
        if (ctx().testsChanged) ctx().testsChanged();
    } catch (const db::DbError& e) {
        const QPointer<FrmViewD> self(this);
        ctx().prompter.message(e.message(), PromptIcon::Error);
        if (self) setButtons(true);
        return;
    }
    const QPointer<FrmViewD> self(this);
    ctx().prompter.message(QStringLiteral("Data Removed"), PromptIcon::Information);
    if (!self) return;
    m_model->refresh();
    setButtons(true);
    afterChange();
}

} // namespace fx::service
