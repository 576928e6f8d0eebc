/*
 * Builds SQLite files laid out like an older station's databases and reads them back through the
 * jet::Database interface. makeOldLayoutStation creates each file from the current schema, less
 * the tables and columns the older layout lacks, and fills it with rows computed from a running
 * number, so a test can work out what a row should hold. The declared column types join the two
 * halves: jetType chooses them when a table is created, and OldTable turns them back into
 * jet::Type to decide how each cell is converted.
 */
#include "OldLayoutStation.h"

#include "OlderLayout.h"

#include "store/Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fx::test {

namespace {

// Files are both created and reopened with this key, so createFile, OldFile and execOnOldFile have
// to share it.
const QString kKey = QStringLiteral("old");

// The old program's folder also predates the Kerala work table.
const QStringList kAbsentTables = older::absentTables() + QStringList{QStringLiteral("tempreading")};

// The Jet type the old file had for a column of our description.
QString jetType(const QString& table, const schema::Column& c) {
    // Dates are picked by name, before the checks on the schema's type can claim the column. A
    // "dte" column counts as a date in dailyfee only; in another table it takes its type from the
    // checks below.
    if (c.name == QLatin1String("Testdate") || c.name == QLatin1String("Testtime") ||
        (table == QLatin1String("dailyfee") && c.name == QLatin1String("dte")))
        return QStringLiteral("DATETIME");
    if (c.name == QLatin1String("RecCount")) return QStringLiteral("SHORT");
    if (c.type == QLatin1String("REAL")) return QStringLiteral("DOUBLE");
    if (c.type == QLatin1String("INTEGER")) return QStringLiteral("LONG");
    if (c.type == QLatin1String("BLOB")) return QStringLiteral("OLE");
    return QStringLiteral("TEXT");
}

// Goes the other way from jetType: SHORT becomes Integer and LONG becomes LongInteger. It also
// takes SINGLE, BOOLEAN and MEMO, which jetType does not produce. An unknown or empty declaration
// reads as Text, so a new name in jetType needs a line here too.
jet::Type typeOfDeclared(const QString& declared) {
    using T = jet::Type;
    const QString d = declared.toUpper();
    if (d == QLatin1String("DATETIME")) return T::DateTime;
    if (d == QLatin1String("SHORT")) return T::Integer;
    if (d == QLatin1String("LONG")) return T::LongInteger;
    if (d == QLatin1String("DOUBLE")) return T::Double;
    if (d == QLatin1String("SINGLE")) return T::Single;
    if (d == QLatin1String("OLE")) return T::OleObject;
    if (d == QLatin1String("BOOLEAN")) return T::Boolean;
    if (d == QLatin1String("MEMO")) return T::Memo;
    return T::Text;
}

// The columns of the old layout of a table, with their Jet types.
QStringList oldColumns(const schema::Table& t) {
    return older::columnDefinitions(t, [&t](const schema::Column& col) { return jetType(t.name, col); });
}

// Tables are created in the order of schema::tables(), which is the order OldFile::tableNames
// later reports. The caller owns the open connection.
std::unique_ptr<db::Connection> createFile(const QString& path, schema::Db which) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file left from an earlier run would still hold its tables, and CREATE TABLE would fail on
    // them.
    QFile::remove(path);
    auto c = db::Connection::create(path, kKey);
    for (const schema::Table& t : schema::tables()) {
        // This comparison is case-sensitive, unlike the one for dropped columns, so an absent
        // table must be spelled exactly as in the schema.
        if (t.db != which || kAbsentTables.contains(t.name)) continue;
        c->exec(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(db::quoteIdent(t.name), oldColumns(t).join(QStringLiteral(", "))));
    }
    return c;
}

// Inserts the tests numbered first to first + count - 1, and none when count is 0. The 21 column
// names and the 21 bound values pair up by position, so a change to one list needs the same change
// in the other.
void fillReadings(db::Connection& c, int first, int count) {
    const QStringList cols{
        QStringLiteral("Jobno"),       QStringLiteral("Serialno"), QStringLiteral("Customername"),
        QStringLiteral("VehicleNo"),   QStringLiteral("make"),     QStringLiteral("model"),
        QStringLiteral("vehicletype"), QStringLiteral("Testdate"), QStringLiteral("Testtime"),
        QStringLiteral("Validtill"),   QStringLiteral("Fee"),      QStringLiteral("O1"),
        QStringLiteral("K1"),          QStringLiteral("Oavg"),     QStringLiteral("Kavg"),
        QStringLiteral("Result"),      QStringLiteral("RecCount"), QStringLiteral("SpecOT"),
        QStringLiteral("ir1"),         QStringLiteral("mr1"),      QStringLiteral("tm1")};
    db::Statement ins = c.prepare(db::insertSql(QStringLiteral("reading"), cols));
    const QDate day0(2024, 1, 31);
    for (int n = first; n < first + count; ++n) {
        // Integer division puts two tests on each day: 1 and 2 fall on 31 January 2024, 3 and 4 on
        // 1 February.
        const QDate d = day0.addDays((n - 1) / 2);
        const double date = jetDays(d.year(), d.month(), d.day());
        // A time without a date lies on day zero, so only the fraction is left: 10:15:30 is 36930
        // / 86400, about 0.4274.
        const double time = jetDays(1899, 12, 30, 10, 15, 30);
        // Test 7 gets Serialno KA000007 and VehicleNo KA01AB0007. The vehicle number keeps four
        // digits by wrapping at 10000, so it repeats in large sets while the serial does not.
        // Validtill is text, unlike the two day numbers before it.
        ins.bindAll({QString::number(n),
                     QStringLiteral("KA%1").arg(n, 6, 10, QLatin1Char('0')),
                     QStringLiteral("OWNER %1").arg(n),
                     QStringLiteral("KA01AB%1").arg(n % 10000, 4, 10, QLatin1Char('0')),
                     QStringLiteral("TATA"),
                     QStringLiteral("407"),
                     QStringLiteral("LMV"),
                     date,
                     time,
                     d.addYears(1).toString(QStringLiteral("dd/MM/yyyy")),
                     100.0,
                     35.2,
                     1.21,
                     QStringLiteral("35.2"),
                     QStringLiteral("1.21"),
                     QStringLiteral("PASS"),
                     7,
                     n % 2 ? QStringLiteral("60") : QStringLiteral("75"),
                     750,
                     2400,
                     1.5});
        ins.step();
        // SQLite takes no new bindings on a statement that has been stepped until it is reset.
        ins.reset();
    }
}

// Jobno in image1 holds the serial text, such as KA000001, and not the number that reading has
// under the same name. It matches reading.Serialno, so both functions must format the serial
// alike.
void fillPhotos(db::Connection& c, int first, int count) {
    db::Statement ins = c.prepare(QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, ?, ?)"));
    for (int n = first; n < first + count; ++n) {
        const QString serial = QStringLiteral("KA%1").arg(n, 6, 10, QLatin1Char('0'));
        const QByteArray jpeg = oldPhoto(n);
        ins.bindAll(
            {serial, QStringLiteral("d:\\Fumetrix\\photo\\%1.jpg").arg(n), n % 2 ? oleWrapped(jpeg) : jpeg});
        ins.step();
        ins.reset();
    }
}

// Puts one row in each settings and summary table, then adds the tests. A column named here must
// not be in older::droppedColumns, or the insert fails because the file has no such column.
void fillMain(db::Connection& c, const OldLayoutOptions& o, int firstTest, int tests) {
    // testcount comes from the options and is independent of the rows in reading: by default it is
    // 41 beside 3 tests.
    older::insert(c, QStringLiteral("customer"),
                  {QStringLiteral("StationName"), QStringLiteral("Address1"), QStringLiteral("CentreCode"),
                   QStringLiteral("CommPort"), QStringLiteral("testcount"), QStringLiteral("StateCode"),
                   QStringLiteral("Password"), QStringLiteral("PREVIOUSJOB"),
                   QStringLiteral("VALIDITYPERIOD"), QStringLiteral("BSIV_VALIDITY")},
                  {QStringLiteral("OLD STATION"), QStringLiteral("MG ROAD"), QStringLiteral("C17"), 2,
                   o.testCount, QStringLiteral("KA"), QStringLiteral("SECRET"), 0, 6.0, 12.0});
    older::insert(c, QStringLiteral("serialno"),
                  {QStringLiteral("ScodeFlag"), QStringLiteral("CcodeFlag"), QStringLiteral("YearFlag"),
                   QStringLiteral("Digits")},
                  {1, 0, 1, 6.0});
    older::insert(c, QStringLiteral("printersetting"),
                  {QStringLiteral("Jobnox"), QStringLiteral("Orientation")}, {1000, 1});
    older::insert(c, QStringLiteral("rejprintersetting"),
                  {QStringLiteral("Jobnox"), QStringLiteral("Orientation")}, {1200, 1});
    older::insert(c, QStringLiteral("DelhiSummary"), {QStringLiteral("BUSTOT")}, {3.0});
    older::insert(c, QStringLiteral("fee"),
                  {QStringLiteral("Fee2W"), QStringLiteral("Fee3W"), QStringLiteral("Fee4W"),
                   QStringLiteral("FeeOther"), QStringLiteral("FeeBus")},
                  {50.0, 60.0, 70.0, 0.0, 90.0});
    older::insert(
        c, QStringLiteral("master"),
        {QStringLiteral("Make"), QStringLiteral("Model"), QStringLiteral("Category"),
         QStringLiteral("DelCat")},
        {QStringLiteral("TATA"), QStringLiteral("407"), QStringLiteral("LMV"), QStringLiteral("4W")});
    // This row is fixed. It agrees with fillReadings when there are at least two tests: tests 1
    // and 2 fall on 31 January at 100.0 each, which gives the total of 200.0 and the count of 2.
    older::insert(c, QStringLiteral("dailyfee"),
                  {QStringLiteral("dte"), QStringLiteral("FeeTotal"), QStringLiteral("Count2W"),
                   QStringLiteral("Count3W"), QStringLiteral("Count4W"), QStringLiteral("CountBus")},
                  {jetDays(2024, 1, 31), 200.0, 0.0, 0.0, 2.0, 0.0});
    fillReadings(c, firstTest, tests);
}

} // namespace

// Adds the time to the whole days as a fraction of 86400 seconds: 31 January 2024 is 45322.0, and
// noon that day 45322.5.
double jetDays(int y, int m, int d, int hh, int mm, int ss) {
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

QByteArray oldPhoto(int n) {
    // A small baseline JPEG's outline: markers with lengths, one scan whose data holds a stuffed FF 00.
    QByteArray b("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // The sizes are spelled out because the literals contain zero bytes, where a QByteArray made
    // from a bare pointer would end. An edit to the bytes must change the size too.
    b += QByteArray("\xFF\xDB\x00\x05\x00\x11\x22", 7);
    b += QByteArray("\xFF\xDA\x00\x04\x01\x02", 6);
    // The digits make photos differ in content or length: 1 gives fifty bytes and 11 gives a
    // hundred, though both are all ones.
    b += QByteArray::number(n).repeated(50) + QByteArray("\xFF\x00\x33", 3);
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

// The picture is stored unchanged at offset 32, after pieces of 8, 16 and 8 bytes.
QByteArray oleWrapped(const QByteArray& jpeg) {
    // The OLE object header (15 1C), a package's names, the file, then presentation data with marker-like
    // bytes.
    QByteArray b("\x15\x1C\x2F\x00\x02\x00\x00\x00", 8);
    b += QByteArray("Package\0Package\0", 16);
    b += QByteArray("\x01\x05\x00\x00\x02\x00\x00\x00", 8);
    b += jpeg;
    // The tail has its own FF D9, so a reader that cuts at the last such pair would take six bytes
    // too many.
    b += QByteArray("\x01\x05\x00\x00\xFF\xD9\xFF\xD8\x00\x00", 10);
    return b;
}

void makeOldLayoutStation(const QString& oldFolder, const OldLayoutOptions& o) {
    {
        // The block closes the data pair before the trash pair is begun.
        auto main = createFile(oldFolder + QStringLiteral("/data/Fumetrix.mdb"), schema::Db::Main);
        // One transaction spares a commit for every row. Being declared after the connection, it
        // is also destroyed before it.
        db::Transaction t(*main);
        fillMain(*main, o, 1, o.tests);
        t.commit();
        auto image = createFile(oldFolder + QStringLiteral("/data/imagestore.MDB"), schema::Db::Image);
        db::Transaction ti(*image);
        fillPhotos(*image, 1, o.photos);
        ti.commit();
    }
    // Without trash nothing is written there, and a trash folder already in place stays as it is.
    if (!o.trash) return;
    auto main = createFile(oldFolder + QStringLiteral("/trash/Fumetrix.mdb"), schema::Db::Main);
    // The deleted test takes the next free number: with 3 tests it is 4, dated 1 February 2024.
    // The trash file's other tables stay empty.
    fillReadings(*main, o.tests + 1, 1);
    auto image = createFile(oldFolder + QStringLiteral("/trash/imagestore.MDB"), schema::Db::Image);
    fillPhotos(*image, o.tests + 1, 1);
}

// Uses a connection of its own for the one statement. A failure to open reaches the caller as
// db::DbError, not as jet::Error.
void execOnOldFile(const QString& path, const QString& sql, const db::Params& params) {
    db::Connection::open(path, kKey)->exec(sql, params);
}

namespace {

// Reads one table forward, once, through a statement on the connection it was given. It does not
// own that connection, so the OldFile must outlive it.
class OldTable final : public jet::Table {
public:
    OldTable(db::Connection& c, const QString& name)
        : m_name(name),
          m_stmt(c.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteIdent(name)))) {
        // Fields 1 and 2 of table_info are the name and the declared type. Its rows come in the
        // order of SELECT *, so m_columns[i] describes value i in next().
        for (const db::Row& r : c.query(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdent(name))))
            m_columns.push_back({r.text(1), typeOfDeclared(r.text(2))});
        m_count = c.first(QStringLiteral("SELECT count(*) FROM %1").arg(db::quoteIdent(name)))
                      .value(0)
                      .toLongLong();
    }
    QString name() const override { return m_name; }
    const QVector<jet::Column>& columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_count; }
    // Reuses the caller's row: every cell is overwritten and its old error cleared. At the end it
    // returns false and leaves the row alone.
    bool next(QVector<jet::Cell>& row) override {
        if (!m_stmt.step()) return false;
        row.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant v = m_stmt.value(i);
            jet::Cell& cell = row[i];
            cell.error.clear();
            // Without this branch a null would turn into 0, false or an empty text in the
            // conversions below.
            if (v.isNull()) {
                cell.value = QVariant();
                continue;
            }
            using T = jet::Type;
            // The declared type decides, since SQLite may store a value differently: a whole day
            // number such as 45322 can be kept as an integer in a DATETIME column and still comes
            // out as a double.
            switch (m_columns[i].type) {
            case T::DateTime:
            case T::Double:
            case T::Single:
                cell.value = v.toDouble();
                break;
            case T::Integer:
            case T::LongInteger:
                cell.value = v.toLongLong();
                break;
            case T::Boolean:
                cell.value = v.toBool();
                break;
            case T::OleObject:
                cell.value = v.toByteArray();
                break;
            default:
                cell.value = v.toString();
                break;
            }
        }
        return true;
    }

private:
    QString m_name;
    db::Statement m_stmt;
    QVector<jet::Column> m_columns;
    qint64 m_count = 0;
};

// Owns the connection that its tables read through, so it must be kept while any of them is in
// use.
class OldFile final : public jet::Database {
public:
    explicit OldFile(const QString& path) : m_conn(db::Connection::open(path, kKey)) {}
    QStringList tableNames() override {
        QStringList out;
        for (const db::Row& r : m_conn->query(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")))
            out << r.text(0);
        return out;
    }
    std::unique_ptr<jet::Table> table(const QString& name) override {
        return std::make_unique<OldTable>(*m_conn, name);
    }

private:
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace

std::unique_ptr<jet::Database> openOldLayoutFile(const QString& path) {
    try {
        return std::make_unique<OldFile>(path);
    } catch (const db::DbError& e) {
        // Users of the jet interface expect jet::Error, so a failed open is translated here.
        throw jet::Error(e.message().toStdString());
    }
}

} // namespace fx::test
