// Moves every test of a station folder into its archive, one transaction per test, and says so on each:
// the process the kill test stops at random moments. Usage: archive-mover STATION_DIR KEY
#include "service/Archive.h"
#include "store/StationFolder.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const fx::StationFolder folder(QString::fromLocal8Bit(argv[1]));
    try {
        fx::service::TestMover mover(fx::service::WorkingPair(folder), fx::service::ArchivePair(folder),
                                     QString::fromLocal8Bit(argv[2]));
        const QVector<qint64> ids = mover.testsBetween(QDate(2003, 1, 1), QDate(2100, 1, 1));
        for (qint64 id : ids) {
            mover.move(id);
            std::printf("%lld\n", static_cast<long long>(id));
            std::fflush(stdout);
        }
    } catch (const fx::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
