#include "CupsDaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace fx::test {

namespace {

// cups-pdf reads a queue's settings only from here, by the queue's name.
const QString kPdfConfigDir = QStringLiteral("/etc/cups");
const QString kQueuePrefix = QStringLiteral("fumetrix-test-");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(text.toUtf8()) == text.toUtf8().size();
}

// Queues of test processes that died without cleaning up leave their cups-pdf settings behind.
void removeStaleConfigs() {
    const QDir dir(kPdfConfigDir);
    static const QRegularExpression name(QStringLiteral("^cups-pdf-") + kQueuePrefix +
                                         QStringLiteral("(\\d+)\\.conf$"));
    for (const QString& f :
         dir.entryList({QStringLiteral("cups-pdf-") + kQueuePrefix + QStringLiteral("*.conf")})) {
        const auto m = name.match(f);
        if (m.hasMatch() && ::kill(m.captured(1).toInt(), 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(f));
    }
}

} // namespace

bool CupsDaemon::possible(QString* why) {
    if (::geteuid() != 0) {
        *why = QStringLiteral("the private cupsd and its cups-pdf queue need root");
        return false;
    }
    for (const QString& f :
         {QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/usr/lib/cups/backend/cups-pdf"), kPpd})
        if (!QFileInfo::exists(f)) {
            *why = f + QStringLiteral(" is missing: ./dev installs cups and printer-driver-cups-pdf");
            return false;
        }
    return true;
}

CupsDaemon::CupsDaemon() {
    if (!possible(&m_error)) return;
    m_dir = QDir::temp().filePath(QStringLiteral("fumetrix-cups-%1").arg(QCoreApplication::applicationPid()));
    QDir(m_dir).removeRecursively();
    if (!QDir().mkpath(m_dir)) {
        m_error = QStringLiteral("cannot make ") + m_dir;
        return;
    }
    if (!start() && m_error.isEmpty()) m_error = QStringLiteral("cupsd did not start");
}

bool CupsDaemon::start() {
    // The filters run as the daemon's user (lp), so its folders must be reachable for it.
    QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
    const QDir d(m_dir);
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "out", "pdfspool"})
        d.mkpath(QLatin1String(sub));
    const QString socket = d.filePath(QStringLiteral("cups.sock"));
    const QString files = QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                         "Printcap %1/printcap\n")
                              .arg(d.path());
    const QString conf =
        QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                       "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                       "</Location>\n")
            .arg(socket);
    if (!writeFile(d.filePath(QStringLiteral("cups-files.conf")), files) ||
        !writeFile(d.filePath(QStringLiteral("root/cupsd.conf")), conf)) {
        m_error = QStringLiteral("cannot write the daemon's configuration");
        return false;
    }

    removeStaleConfigs();
    m_queue = kQueuePrefix + QString::number(QCoreApplication::applicationPid());
    m_pdfConfig = QDir(kPdfConfigDir).filePath(QStringLiteral("cups-pdf-%1.conf").arg(m_queue));
    const QString pdfConf =
        QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\n"
                       "GSTmp %1/spool/tmp\nLabel 0\n"
                       // The sheet as the queue got it: no turning of pages by their text.
                       "GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER "
                       "-sDEVICE=pdfwrite -sOutputFile=\"%s\" -dAutoRotatePages=/None "
                       "-dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode "
                       "-dPDFSETTINGS=/prepress -c -f %s\n")
            .arg(d.path());
    if (!writeFile(m_pdfConfig, pdfConf)) {
        m_error = QStringLiteral("cannot write ") + m_pdfConfig;
        m_pdfConfig.clear();
        return false;
    }

    // This process and the tools below talk to the private daemon only, and to its default printer.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                          d.filePath(QStringLiteral("root/cupsd.conf")), QStringLiteral("-s"),
                          d.filePath(QStringLiteral("cups-files.conf"))});
    m_cupsd.setStandardOutputFile(d.filePath(QStringLiteral("log/cupsd.out")));
    m_cupsd.setStandardErrorFile(d.filePath(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    // A test process that crashes takes its daemon with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd: ") + m_cupsd.errorString();
        return false;
    }
    QString answer;
    const QDeadlineTimer deadline(30000);
    while (!(QFileInfo::exists(socket) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &answer) &&
             answer.contains(QLatin1String("is running")))) {
        if (deadline.hasExpired() || m_cupsd.state() != QProcess::Running) {
            m_error = QStringLiteral("cupsd does not answer on ") + socket + QStringLiteral("\n") + log();
            return false;
        }
        QThread::msleep(50);
    }
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), m_queue, QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_queue,
              QStringLiteral("-P"), kPpd, QStringLiteral("-o"),
              QStringLiteral("printer-error-policy=abort-job"), QStringLiteral("-E")}) ||
        !run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue})) {
        if (m_error.isEmpty()) m_error = QStringLiteral("the queue was not added");
        return false;
    }
    return true;
}

CupsDaemon::~CupsDaemon() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate(); // SIGTERM to the daemon's process id
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (!m_pdfConfig.isEmpty()) QFile::remove(m_pdfConfig);
    if (!m_dir.isEmpty()) QDir(m_dir).removeRecursively();
}

QString CupsDaemon::outputFolder() const {
    return QDir(m_dir).filePath(QStringLiteral("out"));
}

bool CupsDaemon::run(const QString& program, const QStringList& args, QString* out) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return false;
    }
    if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

bool CupsDaemon::stopQueue(const QString& reason) {
    QStringList args;
    if (!reason.isEmpty()) args << QStringLiteral("-r") << reason;
    return run(QStringLiteral("cupsdisable"), args << m_queue);
}

bool CupsDaemon::rejectJobs(const QString& reason) {
    QStringList args;
    if (!reason.isEmpty()) args << QStringLiteral("-r") << reason;
    return run(QStringLiteral("cupsreject"), args << m_queue);
}

bool CupsDaemon::resumeQueue() {
    return run(QStringLiteral("cupsenable"), {m_queue}) && run(QStringLiteral("cupsaccept"), {m_queue});
}

int CupsDaemon::pendingJobs() {
    QString out;
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &out)) return -1;
    return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

QStringList CupsDaemon::waitForPdfs(int count) {
    const QDeadlineTimer deadline(60000);
    QFileInfoList pdfs;
    for (;;) {
        pdfs = QDir(outputFolder())
                   .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (pdfs.size() >= count && pendingJobs() == 0) break;
        if (deadline.hasExpired()) break;
        QThread::msleep(50);
    }
    QStringList paths;
    for (const QFileInfo& f : pdfs)
        paths << f.absoluteFilePath();
    return paths;
}

QString CupsDaemon::log() const {
    QFile f(QDir(m_dir).filePath(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace fx::test
