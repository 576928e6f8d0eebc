// A private CUPS print system for a test process: its own cupsd with its configuration, spool and logs in a
// temporary folder, listening on a Unix socket only, and a cups-pdf queue as the default printer. The folder
// and the queue are named after the process: the CUPS library keeps the first server it was pointed at for
// the life of the process, so a second daemon in the same process comes up on the same socket.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fx::test {

class CupsDaemon {
public:
    // Starts the daemon and adds the queue; CUPS_SERVER then points this process at it. ok() tells.
    CupsDaemon();
    // Stops the daemon by its process id and removes the queue's cups-pdf configuration.
    ~CupsDaemon();
    CupsDaemon(const CupsDaemon&) = delete;
    CupsDaemon& operator=(const CupsDaemon&) = delete;

    // The daemon needs root (cups-pdf refuses to run otherwise) and the packages ./dev installs.
    static bool possible(QString* why);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString queue() const { return m_queue; }
    QString outputFolder() const; // where cups-pdf writes the printed pages

    // The operator's view of a queue: stopped (jobs wait) or rejecting (jobs are refused).
    bool stopQueue(const QString& reason = {});
    bool rejectJobs(const QString& reason = {});
    bool resumeQueue(); // running and accepting again

    // Waits until no job is pending and `count` PDFs are in the output folder (60 s at most); their paths,
    // oldest first.
    QStringList waitForPdfs(int count);
    int pendingJobs();
    // The daemon's error log, for a failure's message.
    QString log() const;

private:
    bool run(const QString& program, const QStringList& args, QString* out = nullptr);
    bool start();

    QString m_dir, m_queue, m_pdfConfig, m_error;
    QProcess m_cupsd;
};

} // namespace fx::test
