#include "sync/RegisterServer.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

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

// Sums the rows `rows` selects (with n: 1 for a row written, -1 for one replaced or removed) into the
// register's digest of each range of a chain.
#define FX_SEAL_COLUMNS "centre_code, run, serialno, seal_seq, seal_link, seal_tag"
#define FX_DIGEST_ADD(rows)                                                                                  \
    "INSERT INTO register_digest AS d (centre_code, run, bucket, seals, hash) SELECT k.centre_code, k.run, " \
    "k.seal_seq / 512, sum(k.n), bit_xor(register_seal_hash(k.serialno, k.seal_seq, k.seal_link, "           \
    "k.seal_tag)) FROM (" rows ") k WHERE k.seal_seq > 0 GROUP BY 1, 2, 3 ON CONFLICT (centre_code, run, "   \
    "bucket) DO UPDATE SET seals = d.seals + EXCLUDED.seals, hash = d.hash # EXCLUDED.hash; RETURN NULL;"

// Version 4: the register itself refuses a rewrite, a station's history that starts again is kept apart,
// and the seals of each range of the chain are summed up for a cheap comparison with the station's.
const char* const kVersion4[] = {
    // A station's history starts again (its job numbers reset, a new chain of seals, serial numbers given
    // again from the first): each such run of a centre's tests has its own name, empty for the first.
    "ALTER TABLE register_test ADD COLUMN run text NOT NULL DEFAULT ''",
    "ALTER TABLE register_history ADD COLUMN run text NOT NULL DEFAULT ''",
    "DO $$ BEGIN EXECUTE format('ALTER TABLE register_test DROP CONSTRAINT %I', (SELECT conname FROM "
    "pg_constraint WHERE conrelid = 'register_test'::regclass AND contype = 'p')); END $$",
    "ALTER TABLE register_test ADD PRIMARY KEY (centre_code, run, serialno)",
    "DROP INDEX register_history_test",
    "CREATE INDEX register_history_test ON register_history (centre_code, run, serialno)",
    "CREATE OR REPLACE FUNCTION register_keep_history() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ BEGIN"
    " INSERT INTO register_history (centre_code, run, serialno, test, seal_seq, seal_link, seal_tag, place, "
    "versions)"
    " VALUES (NEW.centre_code, NEW.run, NEW.serialno, NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag,"
    " NEW.place, NEW.versions);"
    " RETURN NULL; END $$",
    // What a new version of a test may change, as the program itself changes a test: cancel, Remarks and
    // PrePrintedNo (signed again: a new tag, and only with them), where it is (working and archive either
    // way, deleted once, when its tag becomes the signed deletion record). Its other values (a column an
    // upgrade added, null, counts as none), its place in the chain (Seq, Link; 0 is an unsigned test's
    // none) and a photo once received stay. Null when the change is one of those, else what it changes.
    // The program's own columns are taken in each spelling a station's table may give them (an older one
    // spells them otherwise).
    "CREATE FUNCTION register_fixed(t jsonb) RETURNS jsonb LANGUAGE sql IMMUTABLE AS $$"
    " SELECT CASE WHEN jsonb_typeof(t) = 'object' THEN jsonb_strip_nulls(t - '{cancel,Cancel,CANCEL,Remarks,"
    "remarks,REMARKS,PrePrintedNo,PreprintedNo,PrePrintedno,Preprintedno,preprintedno,PREPRINTEDNO}'::text[])"
    " ELSE t END $$",
    "CREATE FUNCTION register_refusal(o_test jsonb, o_seq bigint, o_link text, o_tag text, o_place text, "
    "n_test jsonb, n_seq bigint, n_link text, n_tag text, n_place text) RETURNS text LANGUAGE plpgsql "
    "IMMUTABLE SET search_path = public AS $$ DECLARE"
    " deleting boolean := n_place = 'deleted' AND o_place IS DISTINCT FROM 'deleted';"
    " own_changed boolean;"
    " BEGIN"
    " IF o_test IS DISTINCT FROM n_test AND register_fixed(o_test) IS DISTINCT FROM register_fixed(n_test) "
    "THEN RETURN 'its values other than cancel, Remarks and PrePrintedNo'; END IF;"
    " IF (nullif(o_seq, 0), o_link) IS DISTINCT FROM (nullif(n_seq, 0), n_link) THEN"
    " RETURN 'its place in the chain (seal Seq, Link)'; END IF;"
    " IF n_place IS NULL OR n_place NOT IN ('working', 'archive', 'deleted') THEN"
    " RETURN 'its place to one the register does not know'; END IF;"
    " IF o_place = 'deleted' AND n_place <> 'deleted' THEN RETURN 'a test deleted from the archive'; END IF;"
    " own_changed := o_test IS DISTINCT FROM n_test AND jsonb_strip_nulls(o_test) IS DISTINCT FROM"
    " jsonb_strip_nulls(n_test);"
    " IF o_tag IS DISTINCT FROM n_tag AND NOT own_changed AND NOT deleting THEN"
    " RETURN 'its seal tag without the values the program signs again'; END IF;"
    " IF o_tag IS NOT NULL AND own_changed AND o_tag IS NOT DISTINCT FROM n_tag THEN"
    " RETURN 'cancel, Remarks or PrePrintedNo of a signed test without signing it again'; END IF;"
    " RETURN NULL; END $$",
    // Runs before every write of a row, as the administrator: a new row starts at version 1; a new version
    // keeps the row's identity and what register_refusal keeps, or is refused (whoever sends it, with any
    // SQL client); one that changes nothing is left out. The count of versions and the times are the
    // register's own.
    "CREATE FUNCTION register_guard() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ DECLARE why text; BEGIN"
    " IF TG_OP = 'INSERT' THEN"
    " IF NEW.place IS NULL OR NEW.place NOT IN ('working', 'archive', 'deleted') THEN"
    " RAISE EXCEPTION 'the register refuses test %: place % unknown', NEW.serialno, NEW.place"
    " USING ERRCODE = 'insufficient_privilege'; END IF;"
    " NEW.versions := 1; NEW.first_received := now(); NEW.last_received := now(); RETURN NEW; END IF;"
    " IF (NEW.centre_code, NEW.run, NEW.serialno) IS DISTINCT FROM (OLD.centre_code, OLD.run, OLD.serialno) "
    "THEN why := 'its centre, run or serial number';"
    " ELSIF OLD.photo IS NOT NULL AND NEW.photo IS DISTINCT FROM OLD.photo THEN why := 'its photo';"
    " ELSE why := register_refusal(OLD.test, OLD.seal_seq, OLD.seal_link, OLD.seal_tag, OLD.place,"
    " NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag, NEW.place); END IF;"
    " IF why IS NOT NULL THEN"
    " RAISE EXCEPTION 'the register refuses a new version of test % that changes %', OLD.serialno, why"
    " USING ERRCODE = 'insufficient_privilege'; END IF;"
    " IF (NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag, NEW.place, NEW.photo) IS NOT DISTINCT FROM"
    " (OLD.test, OLD.seal_seq, OLD.seal_link, OLD.seal_tag, OLD.place, OLD.photo) THEN RETURN NULL; END IF;"
    " NEW.versions := OLD.versions + 1; NEW.first_received := OLD.first_received;"
    " NEW.last_received := now(); RETURN NEW; END $$",
    "REVOKE ALL ON FUNCTION register_guard() FROM PUBLIC",
    "CREATE TRIGGER guard BEFORE INSERT OR UPDATE ON register_test FOR EACH ROW EXECUTE FUNCTION "
    "register_guard()",
    // Per range of 512 places of a centre's chain (by seal Seq) in each run: how many sealed rows the
    // register holds and the exclusive or of a hash of each one's seal, kept by the register as rows come,
    // change and go. A station compares its own sums with these and reads only the ranges that differ.
    "CREATE TABLE register_digest ("
    " centre_code text NOT NULL,"
    " run text NOT NULL,"
    " bucket bigint NOT NULL,"
    " seals bigint NOT NULL,"
    " hash bigint NOT NULL,"
    " PRIMARY KEY (centre_code, run, bucket))",
    "CREATE FUNCTION register_seal_hash(serialno text, seq bigint, link text, tag text) RETURNS bigint "
    "LANGUAGE sql IMMUTABLE AS $$ SELECT ('x' || substr(md5(serialno || '|' || seq || '|' || "
    "coalesce(link, '') || '|' || coalesce(tag, '')), 1, 16))::bit(64)::bigint $$",
    // The rows a statement wrote count 1, those it replaced or removed -1, summed per range.
    "CREATE FUNCTION register_digest_insert() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ BEGIN " FX_DIGEST_ADD("SELECT " FX_SEAL_COLUMNS
                                                          ", 1 AS n FROM new_rows") " END $$",
    "CREATE FUNCTION register_digest_update() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ BEGIN " FX_DIGEST_ADD(
        "SELECT " FX_SEAL_COLUMNS ", -1 AS n FROM old_rows UNION ALL SELECT " FX_SEAL_COLUMNS
        ", 1 AS n FROM new_rows") " END $$",
    "CREATE FUNCTION register_digest_delete() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ BEGIN " FX_DIGEST_ADD("SELECT " FX_SEAL_COLUMNS
                                                          ", -1 AS n FROM old_rows") " END $$",
    "REVOKE ALL ON FUNCTION register_digest_insert(), register_digest_update(), register_digest_delete() "
    "FROM PUBLIC",
    "CREATE TRIGGER digest_insert AFTER INSERT ON register_test REFERENCING NEW TABLE AS new_rows "
    "FOR EACH STATEMENT EXECUTE FUNCTION register_digest_insert()",
    "CREATE TRIGGER digest_update AFTER UPDATE ON register_test REFERENCING OLD TABLE AS old_rows "
    "NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION register_digest_update()",
    "CREATE TRIGGER digest_delete AFTER DELETE ON register_test REFERENCING OLD TABLE AS old_rows "
    "FOR EACH STATEMENT EXECUTE FUNCTION register_digest_delete()",
    "INSERT INTO register_digest (centre_code, run, bucket, seals, hash) SELECT centre_code, run, "
    "seal_seq / 512, count(*), bit_xor(register_seal_hash(serialno, seal_seq, seal_link, seal_tag)) FROM "
    "register_test WHERE seal_seq > 0 GROUP BY 1, 2, 3",
    "REVOKE ALL ON register_digest FROM PUBLIC",
    "GRANT SELECT ON register_digest TO register_station",
    "ALTER TABLE register_digest ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY own_centre ON register_digest"
    " USING (centre_code = (SELECT c.centre_code FROM register_centre c WHERE c.role_name = current_user))",
    "CREATE INDEX register_test_chain ON register_test (centre_code, run, seal_seq)",
};

// Version 5: the register counts, per test, the versions that changed its values (cancel, Remarks or
// PrePrintedNo, signed again), and not those that only moved it: a station compares those few tests value by
// value, since their tag is one the station sent again and no longer anchors the values the station holds.
const char* const kVersion5[] = {
    "ALTER TABLE register_test ADD COLUMN own_changes integer NOT NULL DEFAULT 0",
    // A test whose versions so far held other values than it holds now (the register's history of them)
    // counts once; a version that only moved it, or added a column as null, does not.
    "ALTER TABLE register_test DISABLE TRIGGER USER",
    "UPDATE register_test t SET own_changes = 1 WHERE EXISTS (SELECT 1 FROM register_history h WHERE "
    "h.centre_code = t.centre_code AND h.run = t.run AND h.serialno = t.serialno AND "
    "jsonb_strip_nulls(h.test) IS DISTINCT FROM jsonb_strip_nulls(t.test))",
    "ALTER TABLE register_test ENABLE TRIGGER USER",
    "CREATE OR REPLACE FUNCTION register_guard() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public AS $$ DECLARE why text; BEGIN"
    " IF TG_OP = 'INSERT' THEN"
    " IF NEW.place IS NULL OR NEW.place NOT IN ('working', 'archive', 'deleted') THEN"
    " RAISE EXCEPTION 'the register refuses test %: place % unknown', NEW.serialno, NEW.place"
    " USING ERRCODE = 'insufficient_privilege'; END IF;"
    " NEW.versions := 1; NEW.own_changes := 0; NEW.first_received := now(); NEW.last_received := now();"
    " RETURN NEW; END IF;"
    " IF (NEW.centre_code, NEW.run, NEW.serialno) IS DISTINCT FROM (OLD.centre_code, OLD.run, OLD.serialno) "
    "THEN why := 'its centre, run or serial number';"
    " ELSIF OLD.photo IS NOT NULL AND NEW.photo IS DISTINCT FROM OLD.photo THEN why := 'its photo';"
    " ELSE why := register_refusal(OLD.test, OLD.seal_seq, OLD.seal_link, OLD.seal_tag, OLD.place,"
    " NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag, NEW.place); END IF;"
    " IF why IS NOT NULL THEN"
    " RAISE EXCEPTION 'the register refuses a new version of test % that changes %', OLD.serialno, why"
    " USING ERRCODE = 'insufficient_privilege'; END IF;"
    " IF (NEW.test, NEW.seal_seq, NEW.seal_link, NEW.seal_tag, NEW.place, NEW.photo) IS NOT DISTINCT FROM"
    " (OLD.test, OLD.seal_seq, OLD.seal_link, OLD.seal_tag, OLD.place, OLD.photo) THEN RETURN NULL; END IF;"
    " NEW.own_changes := OLD.own_changes + CASE WHEN jsonb_strip_nulls(OLD.test) IS DISTINCT FROM"
    " jsonb_strip_nulls(NEW.test) THEN 1 ELSE 0 END;"
    " NEW.versions := OLD.versions + 1; NEW.first_received := OLD.first_received;"
    " NEW.last_received := now(); RETURN NEW; END $$",
    "CREATE INDEX register_test_own_changes ON register_test (centre_code, run) WHERE own_changes > 0",
};

struct Step {
    int version;
    const char* const* sql;
    int count;
};
const Step kSteps[] = {
    {1, kVersion1, int(std::size(kVersion1))}, {2, kVersion2, int(std::size(kVersion2))},
    {3, kVersion3, int(std::size(kVersion3))}, {4, kVersion4, int(std::size(kVersion4))},
    {5, kVersion5, int(std::size(kVersion5))},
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

RegisterInit InitRegister(pg::Connection& admin, const QStringList& centres, const QString& passfile,
                          int upTo) {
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
    upTo = std::clamp(upTo, 1, kRegisterVersion);
    for (const Step& s : kSteps) {
        if (s.version <= out.fromVersion || s.version > upTo) continue;
        for (int i = 0; i < s.count; ++i)
            admin.exec(QLatin1String(s.sql[i]));
        admin.exec(QStringLiteral("UPDATE register_schema SET version = $1"), {s.version});
    }
    out.toVersion = std::max(out.fromVersion, upTo);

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
