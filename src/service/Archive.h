// The archive of old tests (the database pair in trash/): moving tests between the working pair and the
// archive, and clearing the test history.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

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

// The chunks clean-up and restore move in: one transaction of at most this many tests, or about this long.
constexpr int kMoveChunkTests = 200;
constexpr int kMoveChunkMs = 40;

// Moves tests with their photos from one pair to the other. A chunk of tests moves in one transaction over
// the four attached files: each photo and row is copied and deleted with the rest of its chunk, so an
// interruption at any moment leaves every test in exactly one of the pairs.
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

    // What one chunk did: row ids taken from the list, and how many of them were still there and moved.
    struct Chunk {
        int taken = 0, moved = 0;
    };
    // Moves ids[first...] in one transaction: at most `maxTests`, and no more once `timeUp()` says so (at
    // least one is taken). Throws db::DbError; nothing of the chunk moved then.
    Chunk moveChunk(const QVector<qint64>& ids, int first, int maxTests, const std::function<bool()>& timeUp);

private:
    bool moveOne(qint64 rowid);
    void alignColumns(const QString& fromSchema, const QString& toSchema, const QString& table);
    QString columnList(const QString& schema, const QString& table);
    std::unique_ptr<db::Connection> m_db;
    QString m_readingColumns, m_imageColumns;
    // The statements of every move, prepared once (declared after the connection: they go first).
    std::optional<db::Statement> m_serialOf, m_copyPhotos, m_copyTest, m_dropPhotos, m_dropTest;
    bool m_sealsInSource = false, m_sealsInTarget = false;
};

// The job-number reset: every test, photo and daily fee of the working pair and every test and photo of the
// archive go, and the test counter restarts at 0 (the job counter and the fee summary stay). One
// transaction: it all happens or nothing does. A new chain of seals begins, signed under `sealKey`. Throws
// db::DbError.
void ResetJobNumber(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                    const QString& sealKey);

// Empties the archive ("Empty" on the archive viewer); the seals of its tests, kept in the working
// database's chain, become deletion records signed under `sealKey`. Throws db::DbError.
void EmptyArchive(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                  const QString& sealKey);

// Deletes one archived test and its photos by serial number (its seal as above). Throws db::DbError.
void DeleteArchivedTest(const DatabasePair& working, const DatabasePair& archive, const QString& key,
                        const QString& sealKey, const QString& serialNo);

} // namespace fx::service
