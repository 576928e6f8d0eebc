#include "sync/RegisterServer.h"

#include <QFile>
#include <QRegularExpression>

namespace fx::sync {

namespace {

// Held while the schema is made or upgraded, so that two administrators at once wait for each other.
constexpr qint64 kSchemaLock = 7146001;

// The group role every centre's role belongs to: what a station may do at all. Its rows are then limited
// by the policies to the centre of the connected role.
const QString kStationGroup = QStringLiteral("register_station");

// Version 1: the tables as stations made them before the register had an administrator.
const char* const kVersion1[] = {
    "CREATE TABLE IF NOT EXISTS register_schema (version integer NOT NULL)",
    // One row per test of every centre: every column as the station holds it (by name), its seal, the
    // photo when the station sends photos, where the test is on the station (working, archive, deleted),
    // and how many versions of it came.
    "CREATE TABLE IF NOT EXISTS register_test ("
    " centre_code text NOT NULL,"
    " serialno text NOT NULL,"
    " test jsonb NOT NULL,"
    " seal_seq bigint,"
    " seal_link text,"
    " seal_tag text,"
    " photo bytea,"
    " place text NOT NULL DEFAULT 'working',"
    " versions integer NOT NULL DEFAULT 1,"
    " first_received timestamptz NOT NULL DEFAULT now(),"
    " last_received timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (centre_code, serialno))",
    "ALTER TABLE register_test ADD COLUMN IF NOT EXISTS place text NOT NULL DEFAULT 'working'",
    "INSERT INTO register_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM register_schema)",
};

// Version 2: the centres and their roles, owned by the administrator, with row-level security; the
// summary views for the chain's own tools.
const char* const kVersion2[] = {
    // Stations made version 1 with or without the test's place on the station.
    "ALTER TABLE register_test ADD COLUMN IF NOT EXISTS place text NOT NULL DEFAULT 'working'",
    // A station that made version 1 owned the tables, and an owner passes every policy.
    "ALTER TABLE register_schema OWNER TO CURRENT_USER",
    "ALTER TABLE register_test OWNER TO CURRENT_USER",
    // Centre codes are kept in capitals (the stations compared them without case).
    "UPDATE register_test SET centre_code = upper(centre_code) WHERE centre_code <> upper(centre_code)",
    "CREATE TABLE register_centre ("
    " centre_code text PRIMARY KEY CHECK (centre_code ~ '^[A-Z0-9]{1,20}$'),"
    " role_name text NOT NULL UNIQUE,"
    " profile jsonb,"
    " profile_received timestamptz)",
    "REVOKE ALL ON register_schema, register_test, register_centre FROM PUBLIC",
    "GRANT SELECT ON register_schema TO register_station",
    "GRANT SELECT, INSERT, UPDATE ON register_test TO register_station",
    "GRANT SELECT ON register_centre TO register_station",
    "GRANT UPDATE (profile, profile_received) ON register_centre TO register_station",
    "ALTER TABLE register_test ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE register_centre ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY own_centre ON register_test"
    " USING (centre_code = (SELECT c.centre_code FROM register_centre c WHERE c.role_name = current_user))"
    " WITH CHECK (centre_code = (SELECT c.centre_code FROM register_centre c WHERE c.role_name = "
    "current_user))",
    "CREATE POLICY own_centre ON register_centre USING (role_name = current_user)"
    " WITH CHECK (role_name = current_user)",
    // A station's text that is not a date or a number counts as none rather than stopping a view.
    "CREATE FUNCTION register_date(t text) RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$"
    " BEGIN RETURN substr(t, 1, 10)::date; EXCEPTION WHEN others THEN RETURN NULL; END $$",
    "CREATE FUNCTION register_number(t text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$"
    " BEGIN RETURN t::numeric; EXCEPTION WHEN others THEN RETURN NULL; END $$",
    // Per centre and test date (and month): tested, passed (PASS), failed (FAIL), aborted (any other
    // result), cancelled (cancel = 1) and the fees. The views read as the one who asks: a station's role
    // sees its own centre only.
    "CREATE VIEW daily_summary WITH (security_invoker = true) AS"
    " SELECT centre_code, register_date(test->>'Testdate') AS test_date,"
    " count(*) AS tested,"
    " count(*) FILTER (WHERE upper(test->>'Result') = 'PASS') AS passed,"
    " count(*) FILTER (WHERE upper(test->>'Result') = 'FAIL') AS failed,"
    " count(*) FILTER (WHERE upper(coalesce(test->>'Result', '')) NOT IN ('PASS', 'FAIL')) AS aborted,"
    " count(*) FILTER (WHERE trim(test->>'cancel') = '1') AS cancelled,"
    " coalesce(sum(register_number(test->>'Fee')), 0) AS fees"
    " FROM register_test GROUP BY 1, 2",
    "CREATE VIEW monthly_summary WITH (security_invoker = true) AS"
    " SELECT centre_code, date_trunc('month', test_date)::date AS month,"
    " sum(tested)::bigint AS tested, sum(passed)::bigint AS passed, sum(failed)::bigint AS failed,"
    " sum(aborted)::bigint AS aborted, sum(cancelled)::bigint AS cancelled, sum(fees) AS fees"
    " FROM daily_summary GROUP BY 1, 2",
    "REVOKE ALL ON daily_summary, monthly_summary FROM PUBLIC",
    "GRANT SELECT ON daily_summary, monthly_summary TO register_station",
};

// Version 3: every version of a test as the register received it, kept by the register itself: a station's
// role can update its own rows (it sends new versions), so what a row was is kept where no station's role can
// read, change or delete it.
const char* const kVersion3[] = {
    "CREATE TABLE register_history ("
    " centre_code text NOT NULL,"
    " serialno text NOT NULL,"
    " test jsonb NOT NULL,"
    " seal_seq bigint,"
    " seal_link text,"
    " seal_tag text,"
    " place text,"
    " versions integer,"
    " received timestamptz NOT NULL DEFAULT now(),"
    " received_by text NOT NULL DEFAULT session_user)",
    "CREATE INDEX register_history_test ON register_history (centre_code, serialno)",
    "REVOKE ALL ON register_history FROM PUBLIC",
    "INSERT INTO register_history (centre_code, serialno, test, seal_seq, seal_link, seal_tag, place, "
    "versions, received) SELECT centre_code, serialno, test, seal_seq, seal_link, seal_tag, place, versions, "
    "last_received FROM register_test",
    "CREATE FUNCTION register_keep_history() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ BEGIN"
    " INSERT INTO register_history (centre_code, serialno, test, seal_seq, seal_link, seal_tag, place, "
    "versions)"
    " VALUES (NEW.centre_code, NEW.serialno, NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag, NEW.place,"
    " NEW.versions);"
    " RETURN NULL; END $$",
    "REVOKE ALL ON FUNCTION register_keep_history() FROM PUBLIC",
    "CREATE TRIGGER keep_history AFTER INSERT OR UPDATE ON register_test FOR EACH ROW EXECUTE FUNCTION "
    "register_keep_history()",
};

struct Step {
    int version;
    const char* const* sql;
    int count;
};
const Step kSteps[] = {
    {1, kVersion1, int(std::size(kVersion1))},
    {2, kVersion2, int(std::size(kVersion2))},
    {3, kVersion3, int(std::size(kVersion3))},
};
static_assert(std::size(kSteps) == kRegisterVersion);

// Runs a statement whose names the server quoted: `format` is a fixed text with %I for each name and %L
// for each literal, the values are bound. Names and literals never reach the SQL unquoted.
void execFormatted(pg::Connection& c, const char* format, const pg::Params& values) {
    QString args;
    for (int i = 0; i < values.size(); ++i)
        args += QStringLiteral(", $%1::text").arg(i + 2);
    const pg::Result r = c.exec(QStringLiteral("SELECT format($1::text") + args + QStringLiteral(") AS sql"),
                                pg::Params{QString::fromLatin1(format)} + values);
    c.exec(r.text(0, QStringLiteral("sql")));
}

int versionOf(pg::Connection& c) {
    if (c.exec(QStringLiteral("SELECT to_regclass('register_schema') IS NULL AS missing"))
            .text(0, QStringLiteral("missing")) == QLatin1String("t"))
        return 0;
    const QVariant v =
        c.exec(QStringLiteral("SELECT max(version) AS v FROM register_schema")).value(0, QStringLiteral("v"));
    return v.isNull() ? 0 : v.toInt();
}

bool roleExists(pg::Connection& c, const QString& role) {
    return c.exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {role}).rows() > 0;
}

} // namespace

bool ValidCentreCode(const QString& code) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,20}$"));
    return plain.match(code).hasMatch();
}

QString CentreRole(const QString& code) {
    return QStringLiteral("centre_") + code.toLower();
}

QByteArray PasswordFor(const QString& passfile, const QString& user) {
    QFile f(passfile);
    if (passfile.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    const QByteArray want = user.toUtf8();
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().chopped(0).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QVector<QByteArray> fields(1);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (ch == '\\' && i + 1 < line.size()) {
                fields.last() += line[++i];
            } else if (ch == ':' && fields.size() < 5) {
                fields.push_back({});
            } else {
                fields.last() += ch;
            }
        }
        if (fields.size() == 5 && fields[3] == want) return fields[4];
    }
    return {};
}

RegisterInit InitRegister(pg::Connection& admin, const QStringList& centres, const QString& passfile) {
    for (const QString& code : centres)
        if (!ValidCentreCode(code))
            throw std::invalid_argument(
                QStringLiteral("centre code \"%1\" refused: 1 to 20 letters and digits")
                    .arg(code)
                    .toStdString());
    RegisterInit out;
    pg::Transaction t(admin);
    admin.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {kSchemaLock});
    out.fromVersion = versionOf(admin);
    if (out.fromVersion > kRegisterVersion)
        throw pg::PgError(QStringLiteral("the register's schema is version %1, newer than this program's %2: "
                                         "upgrade it with a newer program")
                              .arg(out.fromVersion)
                              .arg(kRegisterVersion));
    if (!roleExists(admin, kStationGroup)) execFormatted(admin, "CREATE ROLE %I NOLOGIN", {kStationGroup});
    for (const Step& s : kSteps) {
        if (s.version <= out.fromVersion) continue;
        for (int i = 0; i < s.count; ++i)
            admin.exec(QLatin1String(s.sql[i]));
        admin.exec(QStringLiteral("UPDATE register_schema SET version = $1"), {s.version});
    }
    out.toVersion = kRegisterVersion;

    for (const QString& given : centres) {
        CentreSetup c{given.toUpper(), CentreRole(given)};
        if (roleExists(admin, c.role)) {
            const pg::Result r = admin.exec(
                QStringLiteral(
                    "SELECT rolsuper OR rolbypassrls AS bypasses FROM pg_roles WHERE rolname = $1"),
                {c.role});
            if (r.text(0, QStringLiteral("bypasses")) == QLatin1String("t"))
                throw std::invalid_argument(
                    QStringLiteral("the role %1 exists and passes every row policy (superuser or bypassrls): "
                                   "it cannot be a centre's role")
                        .arg(c.role)
                        .toStdString());
            execFormatted(admin, "ALTER ROLE %I LOGIN", {c.role});
            execFormatted(admin, "GRANT %I TO %I", {kStationGroup, c.role});
        } else {
            execFormatted(admin, "CREATE ROLE %I LOGIN IN ROLE %I", {c.role, kStationGroup});
            c.roleCreated = true;
        }
        const QByteArray password = PasswordFor(passfile, c.role);
        if (!password.isEmpty()) {
            execFormatted(admin, "ALTER ROLE %I PASSWORD %L",
                          {c.role, admin.encryptPassword(c.role, password)});
            c.passwordSet = true;
        }
        // A code that names another role already, or a role that another code has, is refused by the keys.
        admin.exec(QStringLiteral("INSERT INTO register_centre (centre_code, role_name) VALUES ($1, $2) "
                                  "ON CONFLICT (centre_code) DO NOTHING"),
                   {c.code, c.role});
        const pg::Result held = admin.exec(
            QStringLiteral("SELECT role_name FROM register_centre WHERE centre_code = $1"), {c.code});
        if (held.text(0, QStringLiteral("role_name")) != c.role)
            throw std::invalid_argument(QStringLiteral("centre %1 already has the role %2 on the register")
                                            .arg(c.code, held.text(0, QStringLiteral("role_name")))
                                            .toStdString());
        out.centres << c;
    }
    t.commit();
    return out;
}

QString CheckRegister(pg::Connection& server, const QString& centre) {
    const int version = versionOf(server);
    if (version == 0)
        throw RegisterRefused(QStringLiteral(
            "the register has no tables: the chain's administrator makes them with fumetrix --register-init "
            "(a station does not make them)"));
    if (version < kRegisterVersion)
        throw RegisterRefused(
            QStringLiteral("the register's tables are of version %1: the chain's administrator "
                           "upgrades them with fumetrix --register-init")
                .arg(version));
    if (version > kRegisterVersion)
        throw RegisterRefused(QStringLiteral("the register's tables are of version %1, newer than this "
                                             "program writes (%2): update the station's program")
                                  .arg(version)
                                  .arg(kRegisterVersion));
    pg::Result r;
    try {
        r = server.exec(
            QStringLiteral("SELECT current_user AS role, (SELECT c.centre_code FROM register_centre c "
                           "WHERE c.role_name = current_user) AS centre"));
    } catch (const pg::PgError& e) {
        if (e.sqlState() != QLatin1String("42501")) throw;
        r = server.exec(QStringLiteral("SELECT current_user AS role"));
        throw RegisterRefused(QStringLiteral("the role %1 is not a centre's role on the register: refused")
                                  .arg(r.text(0, QStringLiteral("role"))));
    }
    const QString role = r.text(0, QStringLiteral("role"));
    const QString own = r.text(0, QStringLiteral("centre"));
    if (own.isEmpty())
        throw RegisterRefused(
            QStringLiteral("the register has no centre for the role %1: the chain's "
                           "administrator adds it with fumetrix --register-init URL --centre "
                           "CODE")
                .arg(role));
    if (own.compare(centre, Qt::CaseInsensitive) != 0)
        throw RegisterRefused(
            QStringLiteral("the register's role %1 is the one of centre %2, and this station's "
                           "centre code is %3: refused")
                .arg(role, own, centre));
    return own;
}

} // namespace fx::sync
