// fumetrix --verify on a station folder, as a service engineer or an inspector runs it.
#include "store/RecordSeal.h"
#include "store/StationCreation.h"
#include "store/StationFolder.h"
#include "store/TestFlags.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace fx {
namespace {

struct VerifyRun {
    int code;
    QString out;
};

VerifyRun verify(const QString& dir) {
    QProcess p;
    p.start(QString::fromUtf8(qgetenv("FX_BINARY_DIR")) + QStringLiteral("/bin/fumetrix"),
            {QStringLiteral("--verify"), QStringLiteral("--station"), dir});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(VerifyCommand, SaysWhatWasAlteredAndFailsThen) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("st"));
    createStation(dir);
    const StationFolder folder(dir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    ASSERT_EQ(settings.sealKey.size(), 64); // made with the station
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        for (const char* serial : {"DL0001", "DL0002", "DL0003"}) {
            db::Transaction t(*c);
            c->exec(QStringLiteral("INSERT INTO reading (Serialno, Result, Kavg) VALUES (?, 'FAIL', '2.80')"),
                    {QLatin1String(serial)});
            seal::SealTest(*c, settings.sealKey, QLatin1String(serial));
            t.commit();
        }
    }
    VerifyRun r = verify(dir);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("all signed tests verify")));

    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        c->exec(QStringLiteral("UPDATE reading SET Result = 'PASS' WHERE Serialno = 'DL0002'"));
    }
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("altered"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    DL0002\n")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("    DL0001\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("RECORDS ALTERED")));

    // Once the settings say signing began, a removed head is said; the archive is looked at too.
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        c->exec(QStringLiteral("UPDATE reading SET Result = 'FAIL' WHERE Serialno = 'DL0002'"));
        c->exec(QStringLiteral("DELETE FROM sealhead"));
        auto arc = db::Connection::open(folder.trashMainDb(), settings.databasePassword);
        arc->exec(QStringLiteral("INSERT INTO reading (Result) VALUES ('PASS')"));
    }
    StationSettings began = settings;
    began.sealSigningBegan = true;
    ASSERT_TRUE(began.save(folder.iniPath()));
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("GONE: the signed head of the chain was removed")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    (no serial number)\n")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("CUT")));
}

// The signs of a staged test are sealed with their test: a flag taken off a test is found.
TEST(VerifyCommand, AFlagRowChangedOutsideTheProgramIsReported) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("st"));
    createStation(dir);
    const StationFolder folder(dir);
    const StationSettings settings = StationSettings::load(folder.iniPath());
    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        for (const char* serial : {"KA0001", "KA0002"}) {
            db::Transaction t(*c);
            c->exec(QStringLiteral("INSERT INTO reading (Serialno, Testdate) VALUES (?, '2024-03-15')"),
                    {QLatin1String(serial)});
            seal::SealTest(*c, settings.sealKey, QLatin1String(serial));
            flags::writeFlags(
                *c, settings.sealKey,
                {QLatin1String(serial),
                 QDate(2024, 3, 15),
                 QStringLiteral("ka01ab0001"),
                 7,
                 20.5,
                 {{QLatin1String(flags::kRetest), QStringLiteral("test 4 of this vehicle number "
                                                                 "today (more than 3 a day)")}}});
            t.commit();
        }
    }
    VerifyRun r = verify(dir);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();

    {
        auto c = db::Connection::open(folder.mainDb(), settings.databasePassword);
        c->exec(QStringLiteral("UPDATE testflags SET Kinds = '', Reasons = '' WHERE Serialno = 'KA0002'"));
    }
    r = verify(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("flags altered                1\n    KA0002\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("RECORDS ALTERED")));
}

} // namespace
} // namespace fx
