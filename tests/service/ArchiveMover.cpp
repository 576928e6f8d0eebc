// Moves every test of a station folder into its archive in the chunks clean-up moves (one transaction each),
// printing a line per test once its chunk is committed: the process the kill test stops at random moments.
// Usage: archive-mover STATION_DIR KEY
#include "service/Archive.h"
#include "store/StationFolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const fx::StationFolder folder(QString::fromLocal8Bit(argv[1]));
    try {
        fx::service::TestMover mover(fx::service::WorkingPair(folder), fx::service::ArchivePair(folder),
                                     QString::fromLocal8Bit(argv[2]));
        const QVector<qint64> ids = mover.testsBetween(QDate(2003, 1, 1), QDate(2100, 1, 1));
        for (int next = 0; next < ids.size();) {
            QElapsedTimer t;
            t.start();
            const auto chunk = mover.moveChunk(ids, next, fx::service::kMoveChunkTests,
                                               [&t] { return t.elapsed() >= fx::service::kMoveChunkMs; });
            for (int i = 0; i < chunk.taken; ++i)
                std::printf("%lld\n", static_cast<long long>(ids.at(next + i)));
            std::fflush(stdout);
            next += chunk.taken;
            // A breath between chunks, so that the test that kills this process gets to run on a busy machine
            // before every chunk is moved (the kills still fall inside chunks as well as between them).
            QThread::msleep(20);
        }
    } catch (const fx::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
