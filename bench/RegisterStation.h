// A large signed station whose tests go to a register: the same station for the register's benchmarks.
#pragma once

#include "platform/db/Database.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "sync/RegisterSync.h"

#include "StoredHistory.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace fx::bench {

struct RegisterStation {
    QTemporaryDir dir;
    std::unique_ptr<StationFolder> folder;
    StationSettings settings;
    std::unique_ptr<db::Connection> main;
    QString passfile; // owner-only, the centre's role and its password

    // `tests` signed tests of `centre`, and the passfile for `role` with `password`.
    RegisterStation(int tests, const QString& centre, const QString& role, const QByteArray& password) {
        folder = std::make_unique<StationFolder>(dir.path() + QStringLiteral("/station"));
        settings.sealKey = seal::NewSealKey();
        settings.sealSigningBegan = true;
        createStation(folder->root(), settings);
        main = db::Connection::open(folder->mainDb(), settings.databasePassword);
        StoreHistory(*main, *folder, settings, tests);
        main->exec(QStringLiteral("UPDATE customer SET CentreCode = ?"), {centre});
        sync::EnsureStationTable(*main);
        passfile = dir.filePath(QStringLiteral("register.pass"));
        QFile f(passfile);
        f.open(QIODevice::WriteOnly);
        f.write("*:*:*:" + role.toUtf8() + ":" + password + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

} // namespace fx::bench
