/*
 * Turns the program's arguments into one action with its folders and options, or into Invalid with
 * a message for the user. A single pass over the arguments records which commands were named and
 * stores their values; a missing value or an unknown argument ends it at once. The combinations
 * are judged after the pass, because options may come in different orders: first the register's
 * commands, which return on their own, then the station's. Nothing here looks at the disk, so a
 * folder that passes may still not exist.
 */
#include "app/CommandLine.h"

#include "store/StationFolder.h"

#include <QDir>

namespace fx {

CommandLine CommandLine::parse(const QStringList& args) {
    CommandLine c;
    // The default station stands unless an option below names another; if several do, the last one
    // wins.
    c.stationDir = StationFolder::defaultRoot();
    bool create = false, station = false, import = false, verify = false, sync = false, backup = false,
         restore = false, regInit = false, regReport = false;
    // Tests just that there is a further argument and that it does not begin with "--". It serves
    // for values of other kinds too, such as a URL or a centre code.
    const auto isFolder = [&args](int i) {
        return i < args.size() && !args[i].startsWith(QLatin1String("--"));
    };
    // Paths are fixed against the current folder at the time of parsing and tidied: "../st/" given
    // in /home/op becomes /home/st.
    const auto absolute = [](const QString& p) {
        return QDir::cleanPath(QDir::current().absoluteFilePath(p));
    };
    // The first entry is the program's own name. An option that takes values moves `i` past them
    // itself, so that they are not read again as arguments.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--import-legacy")) {
            if (!isFolder(i + 1) || !isFolder(i + 2)) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs the old program folder and the new station folder");
                return c;
            }
            import = true;
            c.legacyDir = absolute(args[i + 1]);
            c.stationDir = absolute(args[i + 2]);
            // Two values are used up here and the loop adds one more, so the next argument read is
            // the one after the new station folder.
            i += 2;
            continue;
        }
        if (a == QLatin1String("--restore")) {
            if (!isFolder(i + 1) || !isFolder(i + 2)) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs the backup's folder and the new station folder");
                return c;
            }
            restore = true;
            c.target = absolute(args[i + 1]);
            c.stationDir = absolute(args[i + 2]);
            i += 2;
            continue;
        }
        // The register's own commands take their values after their options.
        const auto value = [&](const QString& what) {
            // Checks the next argument without moving past it. On failure the action and message
            // are already set, and the caller has just to return.
            if (!isFolder(i + 1)) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs ") + what;
                return false;
            }
            return true;
        };
        if (a == QLatin1String("--register-init")) {
            if (!value(QStringLiteral("the register's connection string"))) return c;
            regInit = true;
            c.url = args[++i];
            continue;
        }
        if (a == QLatin1String("--register-report")) {
            // The first value is checked by the helper, the second here; either one missing gives
            // the same message. What the two say is not judged at this point: the kind is checked
            // after the loop, and the period is passed on as written.
            if (!value(QStringLiteral("monthly YYYY-MM or yearly YYYY")) || !isFolder(i + 2)) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs monthly YYYY-MM or yearly YYYY");
                return c;
            }
            regReport = true;
            c.reportKind = args[i + 1];
            c.period = args[i + 2];
            i += 2;
            continue;
        }
        if (a == QLatin1String("--url") || a == QLatin1String("--passfile") || a == QLatin1String("--out") ||
            a == QLatin1String("--centre")) {
            if (!value(a == QLatin1String("--centre") ? QStringLiteral("a centre code")
                                                      : QStringLiteral("a value")))
                return c;
            // The connection string is kept as typed, while the two file options become absolute
            // paths. A repeated --centre adds to the list; a repeat of the others replaces the
            // earlier value.
            const QString v = args[++i];
            if (a == QLatin1String("--url"))
                c.url = v;
            else if (a == QLatin1String("--passfile"))
                c.passfile = absolute(v);
            else if (a == QLatin1String("--out"))
                c.out = absolute(v);
            else
                c.centres << v;
            continue;
        }
        if (a == QLatin1String("--financial")) {
            c.financial = true;
            continue;
        }
        // The backup's target is the one folder named on its own: before or after --station DIR.
        if (a == QLatin1String("--backup")) {
            backup = true;
            continue;
        }
        // Takes the first free-standing folder after --backup. In "--backup --station /s /t" the
        // option uses up /s, so /t is the target. A second free folder, or one placed before
        // --backup, falls through to the unknown argument error.
        if (backup && c.target.isEmpty() && isFolder(i)) {
            c.target = absolute(a);
            continue;
        }
        const bool takesDir = a == QLatin1String("--station") || a == QLatin1String("--create-station");
        if (takesDir) {
            if (!isFolder(i + 1)) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs a folder");
                return c;
            }
            (a == QLatin1String("--station") ? station : create) = true;
            c.stationDir = absolute(args[++i]);
        } else if (a == QLatin1String("--passphrase-file")) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs the file that holds the backup passphrase");
                return c;
            }
            c.passphraseFile = absolute(args[++i]);
        } else if (a == QLatin1String("--demo")) {
            c.demo = true;
        } else if (a == QLatin1String("--verify")) {
            verify = true;
        } else if (a == QLatin1String("--sync")) {
            sync = true;
        } else {
            c.action = Invalid;
            c.error = QStringLiteral("unknown argument ") + a;
            return c;
        }
    }
    // True when the arguments named a station command, --station or --demo. The default folder set
    // at the start does not count, which is why the flags are asked and not stationDir.
    const bool anyStation = backup || restore || verify || sync || create || import || station || c.demo;
    if (regInit || regReport) {
        if ((regInit && regReport) || anyStation) {
            c.action = Invalid;
            c.error = QStringLiteral("--register-init and --register-report go with no station option");
        } else if (regReport && (c.url.isEmpty() || c.out.isEmpty() || !c.centres.isEmpty())) {
            c.action = Invalid;
            c.error = QStringLiteral("--register-report needs --url URL and --out FILE.pdf");
        } else if (regReport && c.reportKind != QLatin1String("monthly") &&
                   c.reportKind != QLatin1String("yearly")) {
            c.action = Invalid;
            c.error = QStringLiteral("--register-report makes the monthly or the yearly statement");
        } else if (regInit && (!c.out.isEmpty() || c.financial)) {
            c.action = Invalid;
            c.error = QStringLiteral("--register-init takes --centre CODE and --passfile FILE only");
        } else {
            c.action = regInit ? RegisterInit : RegisterReport;
        }
        return c;
    }
    // No register command was given, so its options would have no effect. They are refused instead
    // of being ignored: "--station /s --financial" is an error.
    if (!c.url.isEmpty() || !c.out.isEmpty() || !c.passfile.isEmpty() || !c.centres.isEmpty() ||
        c.financial) {
        c.action = Invalid;
        c.error = QStringLiteral("--url, --out, --passfile, --centre and --financial go with the register's "
                                 "commands");
        return c;
    }
    // --verify and --sync count as one here, so the two together give a sum of 1 and are refused
    // further down with their own message. --restore already names its station folder, hence no
    // --station beside it.
    if (int(backup) + int(restore) + int(verify || sync) + int(create) + int(import) > 1 ||
        (restore && station)) {
        c.action = Invalid;
        c.error = QStringLiteral(
            "only one of --create-station, --import-legacy, --verify, --sync, --backup and --restore");
    } else if (backup && c.target.isEmpty()) {
        c.action = Invalid;
        c.error = QStringLiteral("--backup needs the folder to write the backup into");
    } else if (!c.passphraseFile.isEmpty() && !restore) {
        c.action = Invalid;
        c.error = QStringLiteral("--passphrase-file goes with --restore");
    } else if ((backup || restore) && c.demo) {
        c.action = Invalid;
        c.error = QStringLiteral("--demo goes with --create-station");
    } else if (int(create) + int(station) + int(import) > 1) {
        // Two of the commands together were refused above, so what arrives here is --station
        // beside --create-station or --import-legacy.
        c.action = Invalid;
        c.error = QStringLiteral("--station, --create-station and --import-legacy do not go together");
    } else if ((verify || sync) && (create || import || c.demo || (verify && sync))) {
        // Commands of other kinds were refused above; what remains is --demo, or --verify and
        // --sync together, which is reported under --verify.
        c.action = Invalid;
        c.error = (verify ? QStringLiteral("--verify") : QStringLiteral("--sync")) +
                  QStringLiteral(" goes with --station only");
    } else if (c.demo && !create) {
        c.action = Invalid;
        c.error = QStringLiteral("--demo goes with --create-station");
    } else {
        // At most one command flag is still set here, so the order of the tests does not decide
        // the result. With none set the program simply runs, with or without --station.
        c.action = create    ? Create
                   : import  ? ImportLegacy
                   : verify  ? Verify
                   : sync    ? Sync
                   : backup  ? Backup
                   : restore ? Restore
                             : Run;
    }
    return c;
}

// Written by hand and not derived from parse(): an option added or changed there has to be entered
// here as well.
QString CommandLine::usage() {
    return QStringLiteral("usage: fumetrix [--station DIR]\n"
                          "       fumetrix --create-station DIR [--demo]\n"
                          "       fumetrix --import-legacy OLD_FOLDER DIR\n"
                          "       fumetrix --verify [--station DIR]\n"
                          "       fumetrix --sync [--station DIR]\n"
                          "       fumetrix --backup [--station DIR] TARGET\n"
                          "       fumetrix --restore BACKUP DIR [--passphrase-file FILE]\n"
                          "       fumetrix --register-init URL [--passfile FILE] [--centre CODE]...\n"
                          "       fumetrix --register-report monthly YYYY-MM | yearly YYYY [--financial] "
                          "--url URL [--passfile FILE] --out FILE.pdf\n");
}

} // namespace fx
