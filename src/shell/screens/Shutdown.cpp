#include "shell/screens/Shutdown.h"

#include "shell/BackupProgress.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace fx {

namespace {
constexpr int kCloseMs = 2000;
constexpr int kOutcomeMs = 4000; // the backup's outcome stays up long enough to be read
} // namespace

Shutdown::Shutdown(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("Shutdown"), parent) {
    setBackground(Qt::black);
    auto* caption =
        MakeBoldLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Thank You for using the FUMETRIX Smoke Meter"), 36, Qt::yellow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);

    ctx.kiosk.off(); // whatever the start-up set for task switching is cleared before the program goes
    m_timer = ctx.clock.createTimer();
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] {
        if (frame()) frame()->endProgram();
    });
    if (!DailyBackupDue(ctx)) {
        m_timer->start(kCloseMs);
        return;
    }
    // The day closes with its backup: the program ends once it is complete, stopped or failed.
    m_backup = new BackupProgress(ctx, QStringLiteral("Backup of the day"), this);
    layout->addWidget(m_backup, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    setFocusPolicy(Qt::StrongFocus);
    enableKeyPreview();
    m_backup->start(ctx.settings.backupFolder, [this] { backupEnded(); });
    ctx.clock.singleShot(0, this, [this] { setFocus(); });
}

Shutdown::~Shutdown() = default;

bool Shutdown::previewKey(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape || !m_backup || !m_backup->running()) return false;
    m_backup->stop();
    return true;
}

void Shutdown::backupEnded() {
    const StationBackup& b = *m_backup->backup();
    if (b.state() == StationBackup::State::Done) {
        // Older backups go only now that the new one is complete.
        PruneBackups(ctx().settings.backupFolder, b.manifest().centre, ctx().settings.backupKeep);
    } else if (b.state() == StationBackup::State::Failed) {
        // Said, and the day closes all the same.
        const QPointer<Shutdown> self(this);
        ctx().prompter.message(b.error(), PromptIcon::Error);
        if (!self) return;
    }
    m_timer->start(b.state() == StationBackup::State::Done ? kOutcomeMs : kCloseMs);
}

} // namespace fx
