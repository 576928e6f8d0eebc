// The suite's template PostgreSQL cluster, made before the tests that need a server and removed after them
// (the CTest fixture PgTemplate): pg_template make NAME | remove NAME. Without root or the server's
// packages there is nothing to make, and the tests that need a server skip.
#include "PgServer.h"
#include "TestTemp.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // In the tests' temporary folder, where their servers look for it.
    fx::test::chooseTempFolder();
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() != 3 || (a[1] != QLatin1String("make") && a[1] != QLatin1String("remove"))) {
        std::fprintf(stderr, "usage: pg_template make|remove NAME\n");
        return 2;
    }
    QString why;
    if (a[1] == QLatin1String("make") && !fx::test::PgServer::possible(&why)) {
        std::printf("no template: %s\n", qPrintable(why));
        return 0;
    }
    const QString error = a[1] == QLatin1String("make") ? fx::test::PgServer::makeTemplate(a[2])
                                                        : fx::test::PgServer::removeTemplate(a[2]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "pg_template %s: %s\n", qPrintable(a[1]), qPrintable(error));
        return 1;
    }
    return 0;
}
