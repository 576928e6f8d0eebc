/*
 * Runs SQL on a PostgreSQL server through libpq and turns each answer into a Result whose cells
 * are texts or null. Parameters go through Bound, which holds their bytes during the libpq call. A
 * statement runs at once with exec or is split into send and receive; both ways end in takeResult,
 * which copies the rows and clears libpq's result. m_sent marks a statement whose answer is still
 * due, and until receive or discardSent clears it, exec, send and copyIn throw. Failures reach the
 * caller as PgError, except in rollback and discardSent, which throw nothing.
 */
#include "Pg.h"

#include <QDate>
#include <QLoggingCategory>
#include <QTime>

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace fx::pg {

namespace {
Q_LOGGING_CATEGORY(lcPg, "fx.pg")

QString errorText(const char* s) {
    // libpq ends its messages with a newline, which trimmed removes.
    return QString::fromUtf8(s).trimmed();
}

// The server's notices (an IF NOT EXISTS that skipped) are not errors: they stay out of the program's output.
void dropNotice(void*, const char*) {}

} // namespace

// The base class is initialized before the members, so message is read for runtime_error before it
// is moved from.
PgError::PgError(QString message, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)),
      m_sqlState(std::move(sqlState)) {}

int Result::column(const QString& name) const {
    // The name must match in case too, and of two columns with the same name the first is found.
    const int i = int(m_names.indexOf(name));
    if (i < 0) throw PgError(QStringLiteral("no column ") + name + QStringLiteral(" in the result"));
    return i;
}

QVariant Result::value(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_names.size())
        throw PgError(QStringLiteral("no value at row %1, column %2").arg(row).arg(col));
    // The cells lie row after row: with 3 columns, row 2, column 1 is at index 7. The cast makes
    // the product qsizetype, so a large result does not overflow int.
    return m_values[qsizetype(row) * m_names.size() + col];
}

// Results arrive in text format, where bytea is "\x" and two hex digits per byte: "\x4a4b" gives 2
// bytes. NULL gives an empty array, as an empty bytea does; only value tells them apart.
QByteArray Result::bytes(int row, const QString& name) const {
    const QVariant v = value(row, name);
    if (v.isNull()) return {};
    const QByteArray text = v.toString().toLatin1();
    if (!text.startsWith("\\x"))
        throw PgError(QStringLiteral("column ") + name + QStringLiteral(" is not bytea"));
    return QByteArray::fromHex(text.mid(2));
}

std::unique_ptr<Connection> Connection::open(const QString& conninfo, const QString& passfile) {
    const QByteArray info = conninfo.toUtf8();
    const QByteArray pass = passfile.toLocal8Bit();
    // dbname with expand_dbname takes the whole connection string or URL; the keywords after it add to it.
    // A register that does not answer at all gives up after 10 seconds (a connection string's own
    // connect_timeout, read after this one, wins): a sync never hangs on a server that is gone.
    std::vector<const char*> keys{"connect_timeout", "dbname", "client_encoding"};
    // Pairs with keys by position, and a later keyword overrides an earlier one. So
    // client_encoding, placed after dbname, wins over the connection string, and the UTF-8
    // conversions in this code hold.
    std::vector<const char*> values{"10", info.constData(), "UTF8"};
    if (!passfile.isEmpty()) {
        keys.push_back("passfile");
        values.push_back(pass.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!c) throw PgError(QStringLiteral("out of memory"));
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = errorText(PQerrorMessage(c));
        // libpq hands back a connection object even when connecting failed. It must be finished,
        // and its message copied before that.
        PQfinish(c);
        throw PgError(msg);
    }
    PQsetNoticeProcessor(c, dropNotice, nullptr);
    // From here the Connection owns c and closes it in its destructor.
    return std::unique_ptr<Connection>(new Connection(c));
}

bool Connection::holdsPassword(const QString& conninfo) {
    char* error = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (error) PQfreemem(error);
    // A string libpq cannot parse counts as holding a password. An empty one, as in "host=db
    // password=", does not.
    if (!opts) return true;
    bool holds = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) holds = true;
    PQconninfoFree(opts);
    return holds;
}

Connection::~Connection() {
    if (m_conn) PQfinish(m_conn);
}

bool Connection::ok() const {
    // The state libpq last saw; nothing is sent to the server to find out.
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

namespace {

// The parameters as libpq takes them (the texts kept alive while it reads them).
struct Bound {
    explicit Bound(const Params& params) {
        const auto n = std::size_t(params.size());
        // Sized once before the loop, so the pointers stored in values keep pointing at their
        // bytes.
        data.resize(n);
        values.assign(n, nullptr);
        lengths.assign(n, 0);
        formats.assign(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            const QVariant& v = params[qsizetype(k)];
            // A null keeps its nullptr in values, which libpq sends as NULL. An empty text has a
            // valid pointer and length 0, so it stays an empty text.
            if (v.isNull()) continue;
            // Utf8 wraps bytes that are already text and go in text format, whereas a plain
            // QByteArray is sent as binary.
            if (v.metaType() == QMetaType::fromType<Utf8>()) {
                data[k] = v.value<Utf8>().text;
            } else {
                switch (v.typeId()) {
                case QMetaType::QByteArray:
                    data[k] = v.toByteArray();
                    formats[k] = 1;
                    break;
                case QMetaType::Bool:
                    data[k] = v.toBool() ? "true" : "false";
                    break;
                case QMetaType::QDate:
                    data[k] = v.toDate().toString(Qt::ISODate).toLatin1();
                    break;
                case QMetaType::QTime:
                    // Whole seconds only: 08:30:15.250 is sent as "08:30:15".
                    data[k] = v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // 17 significant digits bring back the same double: 0.1 goes out as
                    // "0.10000000000000001".
                    data[k] = QByteArray::number(v.toDouble(), 'g', 17);
                    break;
                default:
                    data[k] = v.toString().toUtf8();
                }
            }
            values[k] = data[k].constData();
            lengths[k] = int(data[k].size());
        }
    }
    int count() const { return int(values.size()); }
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

} // namespace

Result Connection::exec(const QString& sql, const Params& params) {
    // libpq would silently throw away the pending answer when the next statement starts, so this
    // refuses first.
    if (m_sent) throw PgError(QStringLiteral("a statement sent is not received yet"));
    const Bound b(params);
    const QByteArray text = sql.toUtf8();
    // No parameter types are given, so the server infers them from the statement. The last 0 asks
    // for results as text, which takeResult relies on.
    PGresult* r = PQexecParams(m_conn, text.constData(), b.count(), nullptr, b.values.data(),
                               b.lengths.data(), b.formats.data(), 0);
    return takeResult(r, m_conn);
}

void Connection::send(const QString& sql, const Params& params) {
    if (m_sent) throw PgError(QStringLiteral("a statement sent is not received yet"));
    const Bound b(params);
    const QByteArray text = sql.toUtf8();
    if (PQsendQueryParams(m_conn, text.constData(), b.count(), nullptr, b.values.data(), b.lengths.data(),
                          b.formats.data(), 0) != 1)
        throw PgError(errorText(PQerrorMessage(m_conn)));
    // Set only once libpq has taken the statement, so a failed send leaves no answer to wait for.
    // libpq has copied the parameters by then, and b may go.
    m_sent = true;
}

Result Connection::receive() {
    if (!m_sent) throw PgError(QStringLiteral("no statement was sent"));
    // Cleared before anything can throw, so a statement that failed on the server does not block
    // the next one.
    m_sent = false;
    PGresult* first = PQgetResult(m_conn);
    // The rest (none for one statement) until libpq says the statement is done.
    while (PGresult* more = PQgetResult(m_conn))
        PQclear(more);
    // Comes after the loop because it may throw, and libpq takes no new statement until
    // PQgetResult has returned null.
    return takeResult(first, m_conn);
}

void Connection::discardSent() noexcept {
    if (!m_sent) return;
    m_sent = false;
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

// Takes over r and clears it before throwing or returning. The state and message point into r, so
// they are copied first.
Result Connection::takeResult(pg_result* r, pg_conn* conn) {
    if (!r) throw PgError(errorText(PQerrorMessage(conn)));
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QString msg = errorText(PQresultErrorMessage(r));
        const QString code = state ? QString::fromLatin1(state) : QString();
        PQclear(r);
        // The result's own message can be empty, and then the connection's is used. The code stays
        // empty when the error carries no SQLSTATE.
        throw PgError(msg.isEmpty() ? errorText(PQerrorMessage(conn)) : msg, code);
    }
    Result out;
    out.m_rows = PQntuples(r);
    const int cols = PQnfields(r);
    for (int c = 0; c < cols; ++c)
        out.m_names << QString::fromUtf8(PQfname(r, c));
    out.m_values.reserve(qsizetype(out.m_rows) * cols);
    for (int row = 0; row < out.m_rows; ++row)
        for (int c = 0; c < cols; ++c)
            out.m_values << (PQgetisnull(r, row, c) ? QVariant()
                                                    : QVariant(QString::fromUtf8(PQgetvalue(r, row, c),
                                                                                 PQgetlength(r, row, c))));
    // PQcmdTuples gives the count as text, "3" after inserting 3 rows. For a statement without a
    // count, such as CREATE TABLE, it is empty and becomes 0.
    out.m_affected = QByteArray(PQcmdTuples(r)).toInt();
    PQclear(r);
    return out;
}

QString Connection::encryptPassword(const QString& user, const QByteArray& password) {
    // With no algorithm named, libpq asks the server for its password_encryption setting and
    // hashes accordingly.
    char* e = PQencryptPasswordConn(m_conn, password.constData(), user.toUtf8().constData(), nullptr);
    if (!e) throw PgError(errorText(PQerrorMessage(m_conn)));
    const QString out = QString::fromLatin1(e);
    PQfreemem(e);
    return out;
}

int Connection::copyIn(const QString& copySql, const QByteArray& data) {
    if (m_sent) throw PgError(QStringLiteral("a statement sent is not received yet"));
    PGresult* r = PQexec(m_conn, copySql.toUtf8().constData());
    const bool started = r && PQresultStatus(r) == PGRES_COPY_IN;
    // Read before PQclear, which frees the text. PQclear accepts null, so a missing result needs
    // no case of its own.
    const QString startError = r ? errorText(PQresultErrorMessage(r)) : errorText(PQerrorMessage(m_conn));
    PQclear(r);
    if (!started) throw PgError(startError);
    if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1 || PQputCopyEnd(m_conn, nullptr) != 1)
        throw PgError(errorText(PQerrorMessage(m_conn)));
    // Whether the rows were accepted shows only in this result, after the end of the data; a bad
    // line in the data is reported here.
    r = PQgetResult(m_conn);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString msg = r ? errorText(PQresultErrorMessage(r)) : errorText(PQerrorMessage(m_conn));
    const int rows = r ? QByteArray(PQcmdTuples(r)).toInt() : 0;
    PQclear(r);
    // Runs before the throw below, so the connection is free for the next statement even when the
    // copy was refused.
    while ((r = PQgetResult(m_conn)))
        PQclear(r);
    if (!ok) throw PgError(msg);
    return rows;
}

void Connection::rollback() noexcept {
    // Must come first, since exec refuses to run while an answer is due.
    discardSent();
    try {
        if (ok()) exec(QStringLiteral("ROLLBACK"));
    } catch (const PgError& e) {
        // The server drops an unfinished transaction with its connection in any case.
        qCWarning(lcPg).noquote() << "ROLLBACK failed:" << e.message();
    } catch (...) {
        qCWarning(lcPg) << "ROLLBACK failed";
    }
}

} // namespace fx::pg
