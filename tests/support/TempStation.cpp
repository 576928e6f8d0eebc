/*
 * Gives a test a station folder of its own by copying four ready database files instead of
 * creating them. templateFor() picks the source: the suite's template if the environment names one
 * and the password is the default, else a station made once per password and kept for the process.
 * The constructor copies the files, saves the settings and opens the main and image databases,
 * which the row helpers then write to. makeStationTemplate() and suiteTemplate() must agree on the
 * folder's layout: the station in one subfolder, the derived key in a file beside it.
 */
#include "TempStation.h"

#include "store/StationCreation.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace fx::test {

namespace {

// The station is a subfolder, so that the temporary folder's own path is never the station's root.
QString stationPath(const QTemporaryDir& d) {
    if (!d.isValid()) throw std::runtime_error("cannot create a temporary folder");
    return d.path() + QStringLiteral("/station");
}

// The suite's template of that name, in the temporary folder (empty for a name of other characters).
QString suiteTemplateFolder(const QString& name) {
    // The name becomes part of a path that is removed recursively, so slashes and dots are
    // refused. An unset variable gives an empty name, which fails the match as well.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch()) return {};
    return QDir::temp().filePath(QStringLiteral("fumetrix-station-template-") + name);
}

// The suite's template station for the default key, when FX_STATION_TEMPLATE names one that is there; its
// key is then this process's too.
std::unique_ptr<StationFolder> suiteTemplate(const QString& key) {
    // makeStationTemplate() uses default settings, so its files open with the default password and
    // no other.
    if (key != StationSettings().databasePassword) return nullptr;
    const QString dir = suiteTemplateFolder(qEnvironmentVariable("FX_STATION_TEMPLATE"));
    QFile derived(dir + QStringLiteral("/key"));
    // An empty dir would make the path /key, so dir is tested before the file is opened.
    if (dir.isEmpty() || !derived.open(QIODevice::ReadOnly)) return nullptr;
    auto folder = std::make_unique<StationFolder>(dir + QStringLiteral("/station"));
    const QByteArray k = derived.readAll();
    // One stored key serves all four files because makeStationTemplate() refuses a set whose keys
    // differ.
    for (const QString& f :
         {folder->mainDb(), folder->imageDb(), folder->trashMainDb(), folder->trashImageDb()})
        db::rememberDerivedKey(f, key, k);
    return folder;
}

// One station per database key and process (the suite's, or one made by createStation here); each
// TempStation copies its files, which spares the key derivation of four new databases per test.
const StationFolder& templateFor(const QString& key) {
    // Static, so a station made here lasts until the process exits, when its QTemporaryDir removes
    // it. For the suite's template the first pointer stays null, and the shared folder is left for
    // the other processes.
    static std::map<QString, std::pair<std::unique_ptr<QTemporaryDir>, std::unique_ptr<StationFolder>>> made;
    auto& slot = made[key];
    if (!slot.second) slot.second = suiteTemplate(key);
    if (!slot.second) {
        slot.first = std::make_unique<QTemporaryDir>();
        slot.second = std::make_unique<StationFolder>(stationPath(*slot.first));
        StationSettings s;
        s.databasePassword = key;
        createStation(slot.second->root(), s);
    }
    return *slot.second;
}

// QFile::copy does not overwrite, so the target must not exist yet. It carries the source's
// permissions over, hence the explicit owner read and write: the copy must be writable even if the
// template is not.
void copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        throw std::runtime_error((u"cannot copy "_s + from + u" to "_s + to).toStdString());
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Returns an empty string on success, else what failed; exceptions from creating the station are
// turned into text too.
QString makeStationTemplate(const QString& name) {
    const QString dir = suiteTemplateFolder(name);
    if (dir.isEmpty()) return QStringLiteral("no template name");
    // Made aside and moved into place whole: a test that looks meanwhile finds none, never half of one.
    const QString part = dir + QStringLiteral(".part");
    // Clears what an earlier run left: old files in the part folder would mix with the new ones,
    // and the rename below needs the final name to be free.
    QDir(part).removeRecursively();
    QDir(dir).removeRecursively();
    try {
        const StationFolder folder(part + QStringLiteral("/station"));
        const StationSettings settings;
        createStation(folder.root(), settings);
        const QByteArray key = db::derivedKey(folder.mainDb(), settings.databasePassword);
        // The four files share one salt (a process makes its new files with one), so one key opens them.
        for (const QString& f : {folder.imageDb(), folder.trashMainDb(), folder.trashImageDb()})
            if (db::derivedKey(f, settings.databasePassword) != key)
                return QStringLiteral("the template's files do not share one key");
        // The key file and the folder object live inside the try block, so the file is closed
        // before the folder is moved.
        QFile out(part + QStringLiteral("/key"));
        if (!out.open(QIODevice::WriteOnly) || out.write(key) != key.size() || !out.flush())
            return QStringLiteral("cannot write ") + out.fileName();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    if (!QDir().rename(part, dir))
        return QStringLiteral("cannot move ") + part + QStringLiteral(" to ") + dir;
    return {};
}

// A folder that is already gone counts as removed, so a second call succeeds.
QString removeStationTemplate(const QString& name) {
    const QString dir = suiteTemplateFolder(name);
    if (dir.isEmpty()) return QStringLiteral("no template name");
    return QDir(dir).removeRecursively() ? QString() : QStringLiteral("cannot remove ") + dir;
}

// m_folder is computed from m_dir, so m_dir must be initialised first. The folders are made before
// the copies because QFile::copy does not create them. The settings file is written fresh from the
// caller's settings; only the databases come from the template.
TempStation::TempStation(const StationSettings& settings)
    : m_folder(stationPath(m_dir)), m_settings(settings) {
    const StationFolder& t = templateFor(m_settings.databasePassword);
    for (const QString& d : {m_folder.dataDir(), m_folder.trashDir(), m_folder.photoDir()})
        if (!QDir().mkpath(d)) throw std::runtime_error((u"cannot create "_s + d).toStdString());
    copyFile(t.mainDb(), m_folder.mainDb());
    copyFile(t.imageDb(), m_folder.imageDb());
    copyFile(t.trashMainDb(), m_folder.trashMainDb());
    copyFile(t.trashImageDb(), m_folder.trashImageDb());
    if (!m_settings.save(m_folder.iniPath())) throw std::runtime_error("cannot write the station settings");
    reopen();
}

TempStation::~TempStation() = default;

// Until reopen() both pointers are null, so setCustomer() and insertReading() must not be called
// in between.
void TempStation::close() {
    m_image.reset();
    m_main.reset();
}

// Opens the main and image databases only; a test that needs the trash databases opens them
// itself.
void TempStation::reopen() {
    close();
    m_main = db::Connection::open(m_folder.mainDb(), m_settings.databasePassword);
    m_image = db::Connection::open(m_folder.imageDb(), m_settings.databasePassword);
}

// Has no WHERE, so it changes every row of customer. A column name cannot be bound as a parameter,
// so it is quoted into the statement.
void TempStation::setCustomer(const QString& column, const QVariant& value) {
    m_main->exec(QStringLiteral("UPDATE customer SET %1 = ?").arg(db::quoteIdent(column)), {value});
}

// Runs one UPDATE per entry, in the hash's arbitrary order.
void TempStation::setCustomer(const QHash<QString, QVariant>& values) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setCustomer(it.key(), it.value());
}

// Numbers the test by the row count plus one: with two rows stored, the next gets Jobno 3,
// Serialno 000003 and VehicleNo KA01AB0003. After a deletion a number can come up again, so a test
// that deletes rows should pass its own.
qint64 TempStation::insertReading(const QHash<QString, QVariant>& values) {
    const qint64 n = m_main->first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toLongLong() + 1;
    QHash<QString, QVariant> v{
        {QStringLiteral("Jobno"), QString::number(n)},
        {QStringLiteral("Serialno"), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))},
        {QStringLiteral("Customername"), QStringLiteral("OWNER %1").arg(n)},
        {QStringLiteral("VehicleNo"), QStringLiteral("KA01AB%1").arg(n, 4, 10, QLatin1Char('0'))},
        {QStringLiteral("vehicletype"), QStringLiteral("CAR")},
        {QStringLiteral("Testdate"), QDate(2024, 1, 31)},
        {QStringLiteral("Testtime"), QTime(10, 0, 0)},
        {QStringLiteral("Validtill"), QDate(2025, 1, 30)},
        {QStringLiteral("Result"), QStringLiteral("PASS")},
        {QStringLiteral("RecCount"), 7},
        {QStringLiteral("PrePrintedNo"), QStringLiteral("-----")},
        {QStringLiteral("Remarks"), QStringLiteral("-----")},
        {QStringLiteral("cancel"), QStringLiteral("0")},
    };
    // The caller's values replace defaults of the same key. Keys are compared with case, so spell
    // them as above: jobno would be added beside Jobno.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        v.insert(it.key(), it.value());
    QStringList cols;
    db::Params params;
    // Names and values are gathered in one pass, which keeps them paired whatever order the hash
    // gives.
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        cols << it.key();
        params << it.value();
    }
    m_main->exec(db::insertSql(QStringLiteral("reading"), cols), params);
    return m_main->lastInsertRowId();
}

} // namespace fx::test
