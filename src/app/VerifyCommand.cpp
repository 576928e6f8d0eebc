#include "app/VerifyCommand.h"

#include "store/RecordSeal.h"
#include "store/StationFolder.h"
#include "store/TestFlags.h"
#include "sync/RegisterSync.h"

#include <QFileInfo>

namespace fx {

namespace {

void list(std::FILE* out, const char* what, const QStringList& serials) {
    std::fprintf(out, "%-28s %lld\n", what, static_cast<long long>(serials.size()));
    for (const QString& s : serials)
        std::fprintf(out, "    %s\n", qPrintable(s));
}

} // namespace

int RunVerify(const QString& stationDir, std::FILE* out, std::FILE* err) {
    const StationFolder folder(stationDir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    if (settings.sealKey.isEmpty()) {
        std::fprintf(err, "fumetrix: %s has no seal key: none of its tests is signed\n",
                     qPrintable(folder.iniPath()));
        return 2;
    }
    try {
        auto main = db::Connection::open(folder.mainDb(), settings.databasePassword);
        if (!main->hasTable(QStringLiteral("testseal"))) {
            std::fprintf(err, "fumetrix: the station has not signed any test yet (start it once)\n");
            return 2;
        }
        // The archive is read through the same connection, so that a test moved meanwhile is seen in one
        // place only.
        seal::ChainCheck check;
        check.signingBegan = settings.sealSigningBegan;
        if (QFileInfo::exists(folder.trashMainDb())) {
            main->attach(folder.trashMainDb(), QStringLiteral("arc"), settings.databasePassword);
            check.archiveSchema = QStringLiteral("arc");
        }
        const seal::ChainReport r = seal::VerifyChain(*main, settings.sealKey, check);
        std::fprintf(out, "%-28s %d\n", "tests", r.tests);
        std::fprintf(out, "%-28s %d\n", "unsigned (stored before)", r.unsignedTests);
        std::fprintf(out, "%-28s %d\n", "archived", r.archived);
        std::fprintf(out, "%-28s %d\n", "deleted from the archive", r.purged);
        list(out, "altered", r.altered);
        list(out, "deleted", r.missing);
        list(out, "put in outside the program", r.inserted);
        list(out, "chain broken at", r.breaks);
        if (r.endCut) std::fprintf(out, "%-28s %s\n", "chain end", "CUT: the newest signed tests are gone");
        if (r.headGone)
            std::fprintf(out, "%-28s %s\n", "chain head", "GONE: the signed head of the chain was removed");
        std::fprintf(out, "%-28s %d\n", "calibrations unsigned", r.calibrations.unsignedRows);
        list(out, "calibrations altered", r.calibrations.altered);
        list(out, "calibrations deleted", r.calibrations.missing);
        // The signs of a staged test kept with each test are sealed too: a flag taken off, changed or moved.
        const flags::FlagCheck flagCheck = flags::verifyFlags(*main, settings.sealKey);
        list(out, "flags altered", flagCheck.altered);
        list(out, "flags removed", flagCheck.removed);
        // With a register, the chain it received is the anchor: a test signed again after it went there
        // (with the seal key, which is on this PC) no longer matches it.
        bool registerClean = true;
        if (!settings.syncUrl.isEmpty()) {
            try {
                auto server = sync::OpenRegister(settings);
                const QStringList differs =
                    sync::DiffersFromRegister(*main, *server, nullptr, check.archiveSchema);
                list(out, "differs from the register", differs);
                registerClean = differs.isEmpty();
            } catch (const pg::PgError& e) {
                std::fprintf(out, "%-28s %s\n", "register", "not compared: it did not answer");
                std::fprintf(err, "fumetrix: the register: %s\n", qPrintable(e.message()));
            }
        }
        const bool clean = r.clean() && registerClean && flagCheck.clean();
        std::fprintf(out, "%s\n", clean ? "all signed tests verify" : "RECORDS ALTERED");
        return clean ? 0 : 1;
    } catch (const db::DbError& e) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(e.message()));
        return 2;
    }
}

} // namespace fx
