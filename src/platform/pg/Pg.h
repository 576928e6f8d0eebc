// PostgreSQL client connection (libpq): a connection string and a password file, statements with bound
// parameters only ($1, $2, ...), results by row and column name, transactions, and the server's error code.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

struct pg_conn;
struct pg_result;

namespace fx::pg {

class PgError : public std::runtime_error {
public:
    // `sqlState` is the server's five-character code (empty when the connection itself failed).
    PgError(QString message, QString sqlState = {});
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    bool connectionLost() const { return m_sqlState.isEmpty() || m_sqlState.startsWith(QLatin1String("08")); }

private:
    QString m_message, m_sqlState;
};

// A text parameter already in UTF-8 (a large JSON text goes without a round through QString).
struct Utf8 {
    QByteArray text;
};

// Bound parameters in the order of $1, $2, ...: QString → text, integral and double → their number, bool →
// true/false, QDate → YYYY-MM-DD, QTime → HH:MM:SS, QByteArray → bytea (sent as binary), Utf8 → text,
// null → NULL.
using Params = QVector<QVariant>;

// A query's rows (values as the server's text; NULL as a null QVariant).
class Result {
public:
    Result() = default;
    int rows() const { return m_rows; }
    int columns() const { return m_names.size(); }
    const QStringList& names() const { return m_names; }
    int column(const QString& name) const; // throws PgError when the result has no such column
    QVariant value(int row, int col) const;
    QVariant value(int row, const QString& name) const { return value(row, column(name)); }
    QString text(int row, const QString& name) const { return value(row, name).toString(); }
    bool isNull(int row, const QString& name) const { return value(row, name).isNull(); }
    // A bytea column's bytes (the server sends them in its hex text form).
    QByteArray bytes(int row, const QString& name) const;
    int affected() const { return m_affected; } // rows an INSERT/UPDATE/DELETE touched

private:
    friend class Connection;
    QStringList m_names;
    QVector<QVariant> m_values; // row by row
    int m_rows = 0;
    int m_affected = 0;
};

class Connection {
public:
    // Connects with a libpq connection string or URL. `passfile` (may be empty) is handed to libpq as its
    // passfile parameter; the password never passes through this program. Throws PgError; its message
    // carries libpq's, which never holds the password.
    static std::unique_ptr<Connection> open(const QString& conninfo, const QString& passfile = {});
    // Whether a connection string or URL carries a password itself (a setting that would show it).
    // A string libpq cannot read counts as carrying one.
    static bool holdsPassword(const QString& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One statement with its parameters (PQexecParams). Throws PgError.
    Result exec(const QString& sql, const Params& params = {});
    // The same in two halves: send() hands the statement to the server and returns while the server works
    // on it; receive() waits for its result (or its error, thrown). One statement at a time: exec() and
    // send() refuse while one sent is not received.
    void send(const QString& sql, const Params& params = {});
    Result receive();
    void begin() { exec(QStringLiteral("BEGIN")); }
    void commit() { exec(QStringLiteral("COMMIT")); }
    void rollback() noexcept; // errors ignored: the transaction is gone either way
    // The form of `password` the server stores for `user` (its password_encryption, e.g. a SCRAM
    // verifier), computed here: a statement that sets a role's password then carries no password.
    QString encryptPassword(const QString& user, const QByteArray& password);
    // COPY ... FROM STDIN with `data` in COPY's text format; returns the rows the server took.
    int copyIn(const QString& copySql, const QByteArray& data);
    bool ok() const; // the connection is up

private:
    explicit Connection(pg_conn* c) : m_conn(c) {}
    void discardSent() noexcept; // a result not received is dropped
    // A statement's result as rows, or its error thrown (the result is freed either way).
    static Result takeResult(pg_result* r, pg_conn* conn);
    pg_conn* m_conn = nullptr;
    bool m_sent = false; // a statement sent is not received yet
};

// Rolls back unless committed: a throw between begin() and commit() leaves nothing half-done.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_c(c) { m_c.begin(); }
    ~Transaction() {
        if (!m_done) m_c.rollback();
    }
    void commit() {
        m_c.commit();
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_c;
    bool m_done = false;
};

} // namespace fx::pg
