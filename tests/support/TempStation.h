// A temporary station folder (a copy of one made by createStation), with both databases open, for tests.
#pragma once

#include "platform/db/Database.h"
#include "store/StationFolder.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace fx::test {

// The suite's template station: a station of the default settings, made once per run by the CTest fixture
// StationTemplate, with the database key derived for it. Every TempStation of the default key in a process
// that FX_STATION_TEMPLATE points at it copies it, so no test process derives a key or builds a schema for
// its stations; elsewhere each process makes a template of its own. Both return what failed (empty: done).
QString makeStationTemplate(const QString& name);
QString removeStationTemplate(const QString& name);

class TempStation {
public:
    // Creates the station (default settings unless given) and opens main and image database.
    explicit TempStation(const StationSettings& settings = {});
    ~TempStation();

    const StationFolder& folder() const { return m_folder; }
    const StationSettings& settings() const { return m_settings; }
    QString root() const { return m_folder.root(); }
    db::Connection& main() { return *m_main; }
    db::Connection& image() { return *m_image; }
    std::unique_ptr<db::Connection>& mainPtr() { return m_main; }
    std::unique_ptr<db::Connection>& imagePtr() { return m_image; }

    // Closes both connections (so a test can touch the files) and opens them again.
    void close();
    void reopen();

    // Sets one column of the single customer row, by name ("StateCode", "testcount", "jobcount", ...).
    void setCustomer(const QString& column, const QVariant& value);
    // Sets several customer columns at once.
    void setCustomer(const QHash<QString, QVariant>& values);
    // Inserts a test row: the given columns by name, a few sensible defaults for the rest.
    // Returns the rowid.
    qint64 insertReading(const QHash<QString, QVariant>& values = {});

private:
    QTemporaryDir m_dir;
    StationFolder m_folder;
    StationSettings m_settings;
    std::unique_ptr<db::Connection> m_main;
    std::unique_ptr<db::Connection> m_image;
};

} // namespace fx::test
