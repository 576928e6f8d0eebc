#include "app/RegisterCommand.h"

#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

#include <stdexcept>

namespace fx {

namespace {

// The administrator's connection: no password in the string, the password file owner-only.
std::unique_ptr<pg::Connection> openAdmin(const CommandLine& cl, std::FILE* err, int* code) {
    if (pg::Connection::holdsPassword(cl.url)) {
        std::fprintf(err, "fumetrix: the connection string holds a password (or cannot be read): refused; "
                          "the password belongs in the file --passfile names\n");
        *code = 2;
        return nullptr;
    }
    const QString why = sync::CheckPassfile(cl.passfile);
    if (!why.isEmpty()) {
        std::fprintf(err, "fumetrix: %s\n", qPrintable(why));
        *code = 2;
        return nullptr;
    }
    try {
        return pg::Connection::open(cl.url, cl.passfile);
    } catch (const pg::PgError& e) {
        std::fprintf(err, "fumetrix: the register does not answer: %s\n", qPrintable(e.message()));
        *code = 1;
        return nullptr;
    }
}

} // namespace

int RunRegisterInit(const CommandLine& cl, std::FILE* out, std::FILE* err) {
    int code = 0;
    auto admin = openAdmin(cl, err, &code);
    if (!admin) return code;
    try {
        const sync::RegisterInit r = sync::InitRegister(*admin, cl.centres, cl.passfile);
        std::fprintf(out, "%-28s version %d", "register schema", r.toVersion);
        if (r.fromVersion == r.toVersion)
            std::fprintf(out, " (as it was)\n");
        else if (r.fromVersion == 0)
            std::fprintf(out, " (made)\n");
        else
            std::fprintf(out, " (upgraded from %d)\n", r.fromVersion);
        for (const sync::CentreSetup& c : r.centres) {
            std::fprintf(out, "centre %-21s role %s %s, %s\n", qPrintable(c.code), qPrintable(c.role),
                         c.roleCreated ? "made" : "there already",
                         c.passwordSet ? "password set from the password file"
                                       : "no password set (the password file has no line for the role)");
        }
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(err, "fumetrix: %s\n", e.what());
        return 2;
    } catch (const pg::PgError& e) {
        std::fprintf(err, "fumetrix: the register was not changed: %s\n", qPrintable(e.message()));
        return 1;
    }
}

int RunRegisterReport(const CommandLine& cl, std::FILE* out, std::FILE* err) {
    (void)cl;
    (void)out;
    std::fprintf(err, "fumetrix: not yet\n");
    return 1;
}

} // namespace fx
