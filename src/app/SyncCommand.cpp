#include "app/SyncCommand.h"

#include "store/StationFolder.h"
#include "sync/RegisterSync.h"

#include <QFileInfo>

namespace fx {

int RunSync(const QString& stationDir, std::FILE* out, std::FILE* err) {
    const StationFolder folder(stationDir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    if (settings.syncUrl.isEmpty()) {
        std::fprintf(err, "fumetrix: %s sets no register (sync/url)\n", qPrintable(folder.iniPath()));
        return 2;
    }
    const QString why = sync::CheckPassfile(settings.syncPassfile);
    if (!why.isEmpty()) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(why));
        return 2;
    }
    std::unique_ptr<db::Connection> main;
    int pending = 0;
    try {
        main = db::Connection::open(folder.mainDb(), settings.databasePassword);
        sync::EnsureStationTable(*main);
        sync::SyncOptions options;
        options.batch = settings.syncBatch;
        if (settings.syncPhotos && QFileInfo::exists(folder.imageDb())) {
            main->attach(folder.imageDb(), QStringLiteral("img"), settings.databasePassword);
            options.imageSchema = QStringLiteral("img");
        }
        pending = sync::PendingTests(*main);
        auto server = sync::OpenRegister(settings);
        sync::EnsureServerSchema(*server);
        const int sent = sync::SyncPending(*main, *server, options);
        pending = sync::PendingTests(*main);
        std::fprintf(out, "%-28s %d\n", "sent to the register", sent);
        std::fprintf(out, "%-28s %d\n", "still to send", pending);
        return pending == 0 ? 0 : 1;
    } catch (const db::DbError& e) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e.message()));
        return 2;
    } catch (const pg::PgError& e) {
        // What the register committed is recorded; the rest goes with the next sync.
        try {
            if (main) pending = sync::PendingTests(*main);
        } catch (const db::DbError&) {
        }
        std::fprintf(err, "fumetrix: the register did not take the tests: %s\n", qPrintable(e.message()));
        std::fprintf(out, "%-28s %d\n", "still to send", pending);
        return 1;
    }
}

} // namespace fx
