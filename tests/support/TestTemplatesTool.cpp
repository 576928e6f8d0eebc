// The suite's templates, made before the tests that copy them and removed after them (the CTest fixtures
// StationTemplate and PgTemplate): test_templates make|remove station|pg NAME. Without root or the
// server's packages there is no cluster to make, and the tests that need a server skip.
#include "PgServer.h"
#include "TempStation.h"
#include "TestTemp.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // In the tests' temporary folder, where they look for them.
    fx::test::chooseTempFolder();
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    const bool make = a.size() == 4 && a[1] == QLatin1String("make");
    if (a.size() != 4 || (!make && a[1] != QLatin1String("remove")) ||
        (a[2] != QLatin1String("station") && a[2] != QLatin1String("pg"))) {
        std::fprintf(stderr, "usage: test_templates make|remove station|pg NAME\n");
        return 2;
    }
    QString error;
    if (a[2] == QLatin1String("station")) {
        error = make ? fx::test::makeStationTemplate(a[3]) : fx::test::removeStationTemplate(a[3]);
    } else {
        QString why;
        if (make && !fx::test::PgServer::possible(&why)) {
            std::printf("no cluster: %s\n", qPrintable(why));
            return 0;
        }
        error = make ? fx::test::PgServer::makeTemplate(a[3]) : fx::test::PgServer::removeTemplate(a[3]);
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "test_templates %s %s: %s\n", qPrintable(a[1]), qPrintable(a[2]),
                     qPrintable(error));
        return 1;
    }
    return 0;
}
