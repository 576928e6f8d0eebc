// The archive of old tests (the database pair in trash/): moving tests between the working pair and the
// archive, and clearing the test history.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

namespace fx {
class StationFolder;
}

namespace fx::service {

// A test database and its image database.
struct DatabasePair {
    QString main, image;
};
DatabasePair WorkingPair(const StationFolder& folder);
DatabasePair ArchivePair(const StationFolder& folder);

// Moves tests with their photos from one pair to the other. Each test moves in one transaction over the
// four attached files: its photo and row are copied and deleted together, so an interruption at any moment
// leaves every test in exactly one of the pairs.
class TestMover {
public:
    // Opens the source's test database and attaches the other three files, all with the station's key.
    // Columns the source has and the target lacks (a target from before an upgrade) are added to the target
    // first, so nothing is lost on the way. Throws db::DbError.
    TestMover(const DatabasePair& from, const DatabasePair& to, const QString& key);
    ~TestMover();

    // The tests dated from..to (both days included), in the order the table returns them.
    QVector<qint64> testsBetween(const QDate& from, const QDate& to);
    // Moves one test (by its row id) and the photos under its serial number. False when the test is no
    // longer in the source. Throws db::DbError; nothing moved then.
    bool move(qint64 rowid);

private:
    void alignColumns(const QString& fromSchema, const QString& toSchema, const QString& table);
    QString columnList(const QString& schema, const QString& table);
    std::unique_ptr<db::Connection> m_db;
    QString m_readingColumns, m_imageColumns;
    bool m_sealsInSource = false, m_sealsInTarget = false;
};

// The job-number reset: every test, photo and daily fee of the working pair and every test and photo of the
// archive go, and the test counter restarts at 0 (the job counter and the fee summary stay). One
// transaction: it all happens or nothing does. Throws db::DbError.
void ResetJobNumber(const DatabasePair& working, const DatabasePair& archive, const QString& key);

// Empties the archive ("Empty" on the archive viewer); the seals of its tests, kept in the working
// database's chain, are marked as deleted by the program. Throws db::DbError.
void EmptyArchive(const DatabasePair& working, const DatabasePair& archive, const QString& key);

// Deletes one archived test and its photos by serial number (its seal marked as above). Throws db::DbError.
void DeleteArchivedTest(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                        const QString& serialNo);

} // namespace fx::service
