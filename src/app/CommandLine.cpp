#include "app/CommandLine.h"

#include "store/StationFolder.h"

#include <QDir>

namespace fx {

CommandLine CommandLine::parse(const QStringList& args) {
    CommandLine c;
    c.stationDir = StationFolder::defaultRoot();
    bool create = false, station = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool takesDir = a == QLatin1String("--station") || a == QLatin1String("--create-station");
        if (takesDir) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                c.action = Invalid;
                c.error = a + QStringLiteral(" needs a folder");
                return c;
            }
            (a == QLatin1String("--station") ? station : create) = true;
            c.stationDir = QDir::cleanPath(QDir::current().absoluteFilePath(args[++i]));
        } else if (a == QLatin1String("--demo")) {
            c.demo = true;
        } else {
            c.action = Invalid;
            c.error = QStringLiteral("unknown argument ") + a;
            return c;
        }
    }
    if (create && station) {
        c.action = Invalid;
        c.error = QStringLiteral("--station and --create-station do not go together");
    } else if (c.demo && !create) {
        c.action = Invalid;
        c.error = QStringLiteral("--demo goes with --create-station");
    } else {
        c.action = create ? Create : Run;
    }
    return c;
}

QString CommandLine::usage() {
    return QStringLiteral("usage: fumetrix [--station DIR]\n"
                          "       fumetrix --create-station DIR [--demo]\n");
}

} // namespace fx
