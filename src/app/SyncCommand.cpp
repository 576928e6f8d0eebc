/*
 * Sends the pending tests of one station to the register and reports what went and what is left.
 * Settings and password file are checked first, before any database is opened. The station's
 * database is then prepared and its pending tests counted before the register is contacted, so
 * that a failure there can still be reported with a number.
 */
#include "app/SyncCommand.h"

#include "store/StationFolder.h"
#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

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
    // Declared outside the try, as are main and options, because the handlers use them. It stays 0
    // until the first count succeeds.
    int pending = 0;
    sync::SyncOptions options;
    try {
        main = db::Connection::open(folder.mainDb(), settings.databasePassword);
        options.batch = settings.syncBatch;
        // This has to come before the next two calls, which read options.archiveSchema.
        sync::AttachForSync(*main, folder, settings, options);
        sync::EnsureStationTable(*main, options.archiveSchema);
        pending = sync::PendingTests(*main, options.archiveSchema);
        auto server = sync::OpenRegister(settings);
        const sync::SyncOutcome done = sync::SyncPending(*main, *server, options);
        // Counted again from the database instead of subtracting done.sent. This number alone
        // decides the exit code: 3 left gives 1, none left gives 0.
        pending = sync::PendingTests(*main, options.archiveSchema);
        std::fprintf(out, "%-28s %d\n", "sent to the register", done.sent);
        std::fprintf(out, "%-28s %d\n", "still to send", pending);
        if (!done.refused.isEmpty()) {
            std::fprintf(out, "%-28s %lld\n", "refused by the register",
                         static_cast<long long>(done.refused.size()));
            for (const QString& s : done.refused)
                std::fprintf(out, "    %s\n", qPrintable(s));
        }
        return pending == 0 ? 0 : 1;
    } catch (const sync::RegisterRefused& e) {
        // Trying again changes nothing: the register's administrator has to.
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e.message()));
        std::fprintf(out, "%-28s %d\n", "still to send", pending);
        return 3;
    } catch (const db::DbError& e) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e.message()));
        return 2;
    } catch (const pg::PgError& e) {
        // What the register committed is recorded; the rest goes with the next sync.
        try {
            // A DbError thrown inside this handler would not reach the handler above, hence the
            // inner try. If the count fails, the earlier number is kept and printed below.
            if (main) pending = sync::PendingTests(*main, options.archiveSchema);
        } catch (const db::DbError& count) {
            std::fprintf(err, "fumetrix: the tests still to send could not be counted again: %s\n",
                         qPrintable(count.message()));
        }
        std::fprintf(err, "fumetrix: the register did not take the tests: %s\n", qPrintable(e.message()));
        std::fprintf(out, "%-28s %d\n", "still to send", pending);
        return 1;
    }
}

} // namespace fx
