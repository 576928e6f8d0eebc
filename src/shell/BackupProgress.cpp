/*
 * Runs a StationBackup step by step from a single-shot timer and shows how far it is. start()
 * creates the backup and arms the timer; each tick() does one step and arms it again until the
 * backup has finished. Completion, failure and stop() all show the outcome and then run the
 * caller's callback. The functions at the end look up this station's backups in a folder and
 * decide from the newest one's manifest whether another is due.
 */
#include "shell/BackupProgress.h"

#include "station/AppContext.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace fx {

namespace {

// A caption with room for `lines` lines of its text, wrapped.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int pt, bool bold, int lines = 1) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(pt);
    f.setBold(bold);
    l->setFont(f);
    // Reserves the height for later, longer texts: with a line spacing of 20, four lines give 86
    // pixels.
    l->setMinimumHeight(QFontMetrics(f).lineSpacing() * lines + 6);
    return l;
}

} // namespace

BackupProgress::BackupProgress(AppContext& ctx, const QString& title, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_timer(ctx.clock.createTimer()) {
    setObjectName(QStringLiteral("FrameBackup"));
    setStyleSheet(QStringLiteral("QFrame#FrameBackup { background: #000040; border: 2px solid white; }"
                                 "QLabel { color: white; }"));
    setMinimumWidth(640);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 24, 40, 24);
    l->setSpacing(12);
    l->addWidget(label(this, QStringLiteral("LbBackupTitle"), title, 16, true));
    m_status = label(this, QStringLiteral("LbBackupStatus"), QString(), 12, false, 4);
    l->addWidget(m_status);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("BarBackup"));
    m_bar->setRange(0, 100);
    m_bar->setMinimumHeight(28);
    m_bar->setFocusPolicy(Qt::NoFocus);
    l->addWidget(m_bar);
    m_esc = label(this, QStringLiteral("LbBackupEsc"), QStringLiteral("ESC stops the backup."), 12, false);
    l->addWidget(m_esc);
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { tick(); });
}

BackupProgress::~BackupProgress() {
    // The timer's callback uses this panel, so it must not fire while the members are being
    // destroyed.
    m_timer->stop();
}

void BackupProgress::start(const QString& target, std::function<void()> ended) {
    // A tick still pending from an earlier backup must not step the new one. The earlier callback
    // is replaced without being run.
    m_timer->stop();
    m_ended = std::move(ended);
    m_backup = std::make_unique<StationBackup>(m_ctx.folder, m_ctx.settings, target, m_ctx.clock.now());
    m_status->setText(QStringLiteral("Writing the backup into %1 ...").arg(target));
    m_bar->setValue(0);
    m_esc->show();
    m_timer->start(m_gapMs);
}

void BackupProgress::stop() {
    if (!running()) return;
    m_timer->stop();
    m_backup->stop();
    showProgress(m_backup->percent());
    // The callback is moved into a local before it runs, so it may call start() again, which
    // assigns m_ended, without overwriting the function being executed.
    if (auto ended = std::move(m_ended)) ended();
}

bool BackupProgress::running() const {
    return m_backup && !m_backup->finished();
}

void BackupProgress::tick() {
    if (!running()) return;
    int wait = 0;
    try {
        wait = m_backup->step();
    } catch (const std::exception& e) {
        // Nothing the backup knows to say: it is stopped, and its folder removed, all the same.
        m_backup->stop();
        m_status->setText(QString::fromLocal8Bit(e.what()));
    }
    showProgress(m_backup->percent());
    if (!m_backup->finished()) {
        // A step may ask for a longer pause than the gap: with a gap of 1, a wait of 50 gives 50
        // ms and a wait of 0 gives 1 ms.
        m_timer->start(qMax(m_gapMs, wait));
        return;
    }
    if (auto ended = std::move(m_ended)) ended();
}

void BackupProgress::showProgress(int percent) {
    m_bar->setValue(percent);
    if (!m_backup || !m_backup->finished()) return;
    m_status->setText(m_backup->outcome());
    m_esc->hide();
}

QStringList StationBackups(const AppContext& ctx, const QString& target) {
    return ListBackups(target, StationBackup::centreName(ctx.profile.CentreCode, ctx.profile.StationName));
}

bool DailyBackupDue(const AppContext& ctx) {
    const QString target = ctx.settings.backupFolder;
    if (target.isEmpty()) return false;
    const QStringList all = StationBackups(ctx, target);
    if (all.isEmpty()) return true;
    // The list is sorted oldest first, so the last entry is the newest. A manifest that can't be
    // opened or parsed, or has no valid time, makes the backup due.
    QFile mf(all.last() + QLatin1Char('/') + QLatin1String(BackupManifest::kFileName));
    BackupManifest m;
    QString error;
    if (!mf.open(QIODevice::ReadOnly) || !BackupManifest::fromJson(mf.readAll(), m, error) ||
        !m.taken.isValid())
        return true;
    const qint64 age = m.taken.secsTo(ctx.clock.now());
    // With backupEveryHours at 24 the limit is 86400 seconds: an age of 86399 is not due, 86400
    // is. The cast makes the multiplication 64-bit.
    return age < 0 || age >= qint64(ctx.settings.backupEveryHours) * 3600;
}

} // namespace fx
