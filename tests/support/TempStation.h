// A temporary station folder (a copy of one made by createStation), with both databases open, for tests.
#pragma once

#include "platform/db/Database.h"
#include "store/StationFolder.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace fx::test {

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
