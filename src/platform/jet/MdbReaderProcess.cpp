// The program's end of the reader process: starts fumetrix-mdb-reader on a file, reads its frames, and
// watches it (silence, warnings, memory) while it waits for the next one.
#include "JetWire.h"
#include "platform/jet/JetReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstring>

#ifdef __linux__
#include <unistd.h>
#endif

namespace fx::jet {

namespace {

// The longest single wait in fill. The warnings, the silence and the memory are checked after each
// wait, so a silent reader is looked at about 20 times a second.
constexpr int kPollMs = 50;

// FX_MDB_READER names another reader (a build folder's, for the tests); else the one beside this program.
QString defaultProgram() {
    const QString env = qEnvironmentVariable("FX_MDB_READER");
    if (!env.isEmpty()) return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fumetrix-mdb-reader"));
}

// The resident size of a process in MB; -1 where it cannot be read.
qint64 residentMb(qint64 pid) {
#ifdef __linux__
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100
    // MB.
    QFile f(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    if (parts.size() < 2) return -1;
    return parts[1].toLongLong() * sysconf(_SC_PAGESIZE) / (1 << 20);
#else
    (void)pid;
    // -1 is never above a limit of 0 or more, so the memory check in fill has no effect here.
    return -1;
#endif
}

// Owns the reader process and the bytes it has sent. The database and its tables share one Stream,
// so a table can still be read after its database object is gone, and the process is stopped when
// the last of them goes. The stream only runs forward: a frame once passed cannot be read again.
class Stream {
public:
    Stream(const QString& path, const ReaderLimits& limits) : m_limits(limits) {
        const QString program = limits.program.isEmpty() ? defaultProgram() : limits.program;
        // Keeps the library's warnings on standard error apart from the frames on standard output.
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start(program, {path, QString::number(limits.memoryMb), QString::number(limits.cpuSeconds)},
                     QIODevice::ReadOnly);
        if (!m_proc.waitForStarted(10000))
            throw Error((QStringLiteral("cannot start the reader ") + program + QStringLiteral(": ") +
                         m_proc.errorString())
                            .toStdString());
    }
    ~Stream() { stop(); }

    // Where the reading is, for a message: set by the table being read.
    QString table;
    qint64 rows = 0;
    int generation = 0;   // the table being read; an older table object reads no further
    bool inTable = false; // its rows are still coming

    qint64 warnings() const { return m_warnings; }

    // The next frame: its kind and its payload's reader (valid until the next call). Throws Error.
    char next(wire::Reader& payload) {
        // The last payload's reader points into m_buf, so its frame is dropped only now. The
        // append in fill may move the buffer as well.
        m_buf.remove(0, m_pos);
        m_pos = 0;
        fill(4);
        // A frame is a 4-byte length in the machine's own byte order, a kind byte and the payload,
        // and the length counts the kind byte. With n = 9 the frame takes 13 bytes: the kind at 4
        // and 8 payload bytes from 5. The range is checked before the second fill, so a damaged
        // length is not waited for.
        quint32 n = 0;
        std::memcpy(&n, m_buf.constData(), 4);
        if (n == 0 || n > wire::kMaxFrame) fail(QStringLiteral("the reader sent a damaged stream"));
        fill(4 + qsizetype(n));
        m_pos = 4 + qsizetype(n);
        payload = wire::Reader(m_buf.constData() + 5, qsizetype(n) - 1);
        return m_buf.at(4);
    }

    // The place is taken from table, inTable and rows: 12 rows into table A the message ends with
    // "(in table A after row 12)".
    [[noreturn]] void fail(const QString& why) {
        stop();
        const QString where = table.isEmpty() ? QStringLiteral("before the first table")
                              : inTable ? QStringLiteral("in table %1 after row %2").arg(table).arg(rows)
                                        : QStringLiteral("after table %1").arg(table);
        throw Error(QStringLiteral("%1 (%2)").arg(why, where).toStdString());
    }

private:
    // kill needs no help from the reader, so it also ends one that loops. Once the process has
    // ended this does nothing, so the destructor may follow fail.
    void stop() {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }

    void countWarnings() {
        const QByteArray err = m_proc.readAllStandardError();
        // Newlines are counted, so a warning that arrives in two pieces counts once, when its end
        // comes.
        m_warnings += err.count('\n');
        if (m_warnings > m_limits.maxWarnings)
            fail(QStringLiteral("the reading library wrote more than %1 warnings and was stopped")
                     .arg(m_limits.maxWarnings));
    }

    // Waits until the buffer holds `n` bytes, watching the reader meanwhile. Only the time spent waiting
    // for this reader counts as its silence (another file's reader may be read in between).
    void fill(qsizetype n) {
        QElapsedTimer quiet;
        quiet.start();
        while (m_buf.size() < n) {
            // Bytes restart the silence clock even if they do not complete the frame, so a large
            // frame arriving slowly is not taken for silence.
            if (m_proc.bytesAvailable() > 0) {
                m_buf.append(m_proc.readAll());
                quiet.restart();
                continue;
            }
            // A reader that has ended may leave unread bytes, such as its last frames, so these
            // are fetched before its end is treated as early.
            if (m_proc.state() == QProcess::NotRunning) {
                countWarnings();
                m_buf.append(m_proc.readAll());
                if (m_buf.size() >= n) return;
                ended();
            }
            m_proc.waitForReadyRead(kPollMs);
            countWarnings();
            if (quiet.elapsed() > m_limits.silenceMs)
                fail(QStringLiteral("the reader sent nothing for %1 s and was stopped")
                         .arg(m_limits.silenceMs / 1000.0));
            // Under AddressSanitizer the reader sets no address-space limit, which leaves this
            // check as the memory limit.
            const qint64 mb = residentMb(m_proc.processId());
            if (mb > m_limits.memoryMb)
                fail(
                    QStringLiteral("the reader used more than %1 MB and was stopped").arg(m_limits.memoryMb));
        }
    }

    [[noreturn]] void ended() {
        if (m_proc.exitStatus() == QProcess::CrashExit) {
            // For a crash exitCode holds the signal number, such as 11 for a segmentation fault on
            // Linux.
            const int sig = m_proc.exitCode();
            fail(QStringLiteral("the reader crashed (signal %1: %2)")
                     .arg(sig)
                     .arg(QString::fromLocal8Bit(strsignal(sig))));
        }
        fail(QStringLiteral("the reader ended early (exit code %1)").arg(m_proc.exitCode()));
    }

    ReaderLimits m_limits;
    QProcess m_proc;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qint64 m_warnings = 0;
};

// Hands out the rows of one table, fetching a batch frame whenever the last one is used up. It
// stays readable only while its generation is the stream's.
class ProcTable final : public Table {
public:
    // The fields must be read in the order RunReader writes them: name, row count, column count,
    // then name, type and scale for each column.
    ProcTable(std::shared_ptr<Stream> s, wire::Reader& head) : m_s(std::move(s)), m_batch(nullptr, 0) {
        m_name = head.str();
        m_rowCount = head.i64();
        const quint32 n = head.u32();
        if (!head.ok() || n > 4096) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
        for (quint32 i = 0; i < n; ++i) {
            Column c;
            c.name = head.str();
            c.type = Type(head.u32());
            c.scale = head.i32();
            m_columns.push_back(c);
        }
        if (!head.ok()) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
        // The stream's state changes only after the header has passed its checks, so a failure
        // above is still reported with the table before it.
        m_generation = ++m_s->generation;
        m_s->table = m_name;
        m_s->rows = 0;
        m_s->inTable = true;
    }

    QString name() const override { return m_name; }
    const QVector<Column>& columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_rowCount; }

    bool next(QVector<Cell>& row) override {
        // An outdated table must stop here even with rows left in its batch, because m_batch
        // points into a buffer that has moved on.
        if (m_done || m_generation != m_s->generation) return false;
        // A loop, since a batch may announce 0 rows. A batch of 3 sets m_left to 3 and serves
        // three calls without touching the stream.
        while (m_left == 0) {
            const char kind = m_s->next(m_batch);
            if (kind == wire::TableEnd) {
                m_done = true;
                m_s->inTable = false;
                return false;
            }
            if (kind != wire::Rows) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
            m_left = m_batch.u32();
        }
        row.resize(m_columns.size());
        for (Cell& c : row)
            c = m_batch.cell();
        // One check covers the whole row. Rows carry no cell count of their own; the number of
        // columns alone tells where a row ends.
        if (!m_batch.ok()) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
        --m_left;
        ++m_s->rows;
        return true;
    }

private:
    std::shared_ptr<Stream> m_s;
    QString m_name;
    qint64 m_rowCount = 0;
    QVector<Column> m_columns;
    wire::Reader m_batch;
    quint32 m_left = 0;
    int m_generation = 0;
    bool m_done = false;
};

// Waits for the first frame while it is constructed, so a file the reader cannot open is reported
// here and not at the first table.
class ProcDatabase final : public Database {
public:
    ProcDatabase(const QString& path, const ReaderLimits& limits)
        : m_s(std::make_shared<Stream>(path, limits)) {
        wire::Reader r(nullptr, 0);
        const char kind = m_s->next(r);
        if (kind == wire::Fatal) throw Error(r.str().toStdString());
        if (kind != wire::Tables) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
        const quint32 n = r.u32();
        // Testing ok() on each round ends the loop at the first failed read, whatever count was
        // sent.
        for (quint32 i = 0; i < n && r.ok(); ++i)
            m_names << r.str();
        if (!r.ok()) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
    }

    QStringList tableNames() override { return m_names; }
    qint64 warnings() const override { return m_s->warnings(); }

    // Searches forward only, so tables must be asked for in the order of tableNames. With A, B and
    // C, asking for B passes over A; asking for A afterwards runs through C to Done and throws.
    std::unique_ptr<Table> table(const QString& name) override {
        ++m_s->generation;
        for (;;) {
            if (m_s->inTable) {
                skipRest();
                continue;
            }
            wire::Reader r(nullptr, 0);
            const char kind = m_s->next(r);
            if (kind == wire::Done) throw Error((QStringLiteral("cannot read table ") + name).toStdString());
            if (kind == wire::TableFailed) {
                const QString failed = r.str(), why = r.str();
                // Only the wanted table's failure is thrown; the stream stays at the next frame,
                // so later tables can still be asked for.
                if (failed == name) throw Error(why.toStdString());
                continue;
            }
            if (kind != wire::Table) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
            // Built for unwanted tables too: the constructor sets inTable, which makes the next
            // round skip their rows.
            auto t = std::make_unique<ProcTable>(m_s, r);
            if (t->name() == name) return t;
        }
    }

private:
    // Skips the rows of the table being read, up to its end.
    void skipRest() {
        wire::Reader r(nullptr, 0);
        for (;;) {
            const char kind = m_s->next(r);
            if (kind == wire::TableEnd) break;
            if (kind != wire::Rows) m_s->fail(QStringLiteral("the reader sent a damaged stream"));
        }
        m_s->inTable = false;
    }

    std::shared_ptr<Stream> m_s;
    QStringList m_names;
};

} // namespace

std::unique_ptr<Database> openMdbInReader(const QString& path, const ReaderLimits& limits) {
    // Checked first, so a missing file is reported without starting a process.
    if (!QFileInfo(path).isFile()) throw Error((QStringLiteral("no such file: ") + path).toStdString());
    return std::make_unique<ProcDatabase>(path, limits);
}

} // namespace fx::jet
