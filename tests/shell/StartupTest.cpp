#include "ShellStation.h"
#include "StoreTestHelpers.h"

#include "app/RegisterScreens.h"
#include "shell/screens/FrmWelcome.h"
#include "store/RecordSeal.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace fx {
namespace {

using test::ShellStation;

QString text(const ShellStation& s, const char* label) {
    auto* l = s.control<QLabel>(QString::fromLatin1(label));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(label));
}

TEST(Startup, InitialisingScreenThenTheMainScreenWithTheStationLabels) {
    ShellStation s;
    s.station.setCustomer({{QStringLiteral("StationName"), QStringLiteral("GREEN PUC CENTRE")},
                           {QStringLiteral("StateName"), QStringLiteral("KERALA")}});
    s.frame->start();
    s.clock.advance(999);
    EXPECT_TRUE(s.frame->screens().isEmpty());
    s.clock.advance(1);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmBlack"));
    EXPECT_EQ(text(s, "Label1"), QStringLiteral("Initialising......"));
    EXPECT_FALSE(s.top()->isEnabled());

    s.clock.advance(500);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    EXPECT_EQ(s.frame->screens().size(), 1); // the initialising screen is gone
    EXPECT_EQ(text(s, "LbName"), QStringLiteral("GREEN PUC CENTRE"));
    EXPECT_EQ(text(s, "LbState"), QStringLiteral("KERALA"));
    EXPECT_EQ(text(s, "LbVer"), QStringLiteral("Ver : 1.27 02/02/2018"));
    EXPECT_EQ(text(s, "LbEnter"), QStringLiteral("Press \"ENTER\" for conducting test"));
    EXPECT_EQ(text(s, "LbF1"), QStringLiteral("Press \"F1\" for special options"));
    EXPECT_EQ(text(s, "LbEsc"), QStringLiteral("Press \"ESC\" to quit"));
    EXPECT_TRUE(s.control(QStringLiteral("FrameCamera"))->isHidden());
    EXPECT_TRUE(qobject_cast<FrmWelcome*>(s.top())->promptCycleRunning());
    EXPECT_FALSE(s.ctx->dbOpenFailed);
    ASSERT_TRUE(s.ctx->mainDb && s.ctx->imageDb);

    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    const QString link = QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")))
                             .filePath(QStringLiteral("applications/%1.desktop").arg(exe));
    EXPECT_TRUE(QFile::exists(link)) << link.toStdString();
}

// The start-up's waits end with their screen: the frame's first second, the initialising screen's 500 ms and
// the main screen's prompt cycle go no further once the frame or the screen is gone.
TEST(Startup, AStartUpScreenClosedInsideItsWaitGoesNoFurther) {
    {
        ShellStation s;
        s.frame->start();
        s.clock.advance(500);
        s.frame.reset(); // the program ends inside the frame's first second
        s.clock.advance(2000);
        EXPECT_FALSE(s.ctx->mainDb);
    }
    {
        ShellStation s;
        s.frame->start();
        s.clock.advance(1200);
        ASSERT_EQ(s.topName(), QStringLiteral("FrmBlack"));
        s.frame->closeScreen(s.top());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // gone inside the wait
        s.clock.advance(1000);
        EXPECT_TRUE(s.frame->screens().isEmpty());
        EXPECT_FALSE(s.ctx->mainDb); // the databases were never opened
        EXPECT_TRUE(s.prompter.allConsumed());
    }
    {
        ShellStation s;
        s.start();
        ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
        QPointer<QWidget> welcome = s.top();
        s.frame->closeScreen(welcome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(welcome.isNull());
        s.clock.advance(3000); // its prompt cycle's timer went with it
        EXPECT_TRUE(s.frame->screens().isEmpty());
    }
}

// The real start-up screens on a station of an older release: what the initialising screen and the main
// screen's load must have done is in the database and the context afterwards.
TEST(Startup, OldStationIsUpgradedAndItsProfileFormatAndFeesAreLoaded) {
    ShellStation s;
    RegisterScreens(*s.ctx, *s.frame); // the serial-number format is loaded through the program's wiring
    test::makeOldMainDatabase(s.station);
    s.station.main().exec(QStringLiteral("INSERT INTO serialno (ScodeFlag, CcodeFlag, YearFlag, Digits) "
                                         "VALUES (1, 0, 1, 4)"));
    s.station.close();
    s.start();
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    EXPECT_EQ(text(s, "LbName"), QStringLiteral("OLD STATION"));

    // Both upgrade steps, the profile's and the format's columns, the fee totals' table: every column of
    // the current layout is there.
    db::Connection& main = *s.ctx->mainDb;
    for (const schema::Table& t : schema::tables()) {
        if (t.db != schema::Db::Main) continue;
        QStringList want = t.columnNames();
        for (QString& c : want)
            c = c.toLower();
        want.sort();
        EXPECT_EQ(test::sortedColumns(main, t.name), want) << t.name.toStdString();
    }
    const db::Row r = main.first(QStringLiteral("SELECT * FROM reading ORDER BY Jobno"));
    EXPECT_EQ(r.text(QStringLiteral("OT10")), QStringLiteral("60"));     // start-up upgrade
    EXPECT_EQ(r.text(QStringLiteral("RPMLIMITS")), QStringLiteral("-")); // main screen's upgrade
    EXPECT_EQ(main.first(QStringLiteral("SELECT serialno FROM customer")).text(0), QStringLiteral("-"));

    // Profile, serial-number format and fee row in memory.
    EXPECT_EQ(s.ctx->profile.StateCode, QStringLiteral("KA"));
    EXPECT_EQ(s.ctx->profile.SerialPrefix, QStringLiteral("KA%1").arg(s.clock.today().year()));
    EXPECT_EQ(s.ctx->profile.SerialDigits, 4);
    EXPECT_EQ(s.ctx->fees.fee2W, 50);
    EXPECT_EQ(s.ctx->fees.fee3W, 60);
    EXPECT_EQ(s.ctx->fees.fee4W, 70);
    EXPECT_EQ(s.ctx->fees.feeBus, 90);
}

TEST(Startup, OlderPositionRowsGainTheirNewerColumns) {
    ShellStation s;
    db::Connection& main = s.station.main();
    for (const char* table : {"printersetting", "rejprintersetting"}) {
        const QString t = QString::fromLatin1(table);
        main.exec(QStringLiteral("DROP TABLE %1").arg(t));
        main.exec(QStringLiteral("CREATE TABLE %1 (Jobnox INTEGER)").arg(t));
        main.exec(QStringLiteral("INSERT INTO %1 VALUES (1000)").arg(t));
    }
    s.frame->start();
    s.clock.advance(1500);
    ASSERT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
    const db::Row pass = s.ctx->mainDb->first(QStringLiteral("SELECT * FROM printersetting"));
    for (const char* col : {"Addressx", "Addressy", "ChkAddress", "Statex", "ChkState", "OTX", "ChkOT"})
        EXPECT_EQ(pass.value(QLatin1String(col)), 0) << col;
    for (const char* col : {"PUCBACKGROUND", "PUCFOREGROUND", "FITNESSBACKGROUND", "FITNESSFOREGROUND"})
        EXPECT_EQ(pass.text(QLatin1String(col)), QStringLiteral("0")) << col;
    EXPECT_EQ(pass.value(QStringLiteral("Jobnox")), 1000);
    const db::Row rej = s.ctx->mainDb->first(QStringLiteral("SELECT * FROM rejprintersetting"));
    for (const char* col : {"Addressx", "Statey", "OTY"})
        EXPECT_EQ(rej.value(QLatin1String(col)), 0) << col;
    EXPECT_FALSE(rej.has(QStringLiteral("PUCBACKGROUND")));
    // The main screen's load step keeps both rows in memory for the viewer and the certificates.
    EXPECT_EQ(s.ctx->certificatePositions("Jobnox"), 1000);
    EXPECT_EQ(s.ctx->rejCertificatePositions("Jobnox"), 1000);
    EXPECT_EQ(s.ctx->rejCertificatePositions("OTX"), 0);
}

// The bytes of every database file, to show that a failed start wrote nothing.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> out;
    for (const char* sub : {"data", "trash"}) {
        QDirIterator it(QDir(root).filePath(QString::fromLatin1(sub)), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                out.insert(f.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
        }
    }
    return out;
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(bytes);
}

TEST(Startup, DatabaseThatDoesNotOpenLeadsToTheErrorScreenAndTheNextKeyEnds) {
    // A main database without its customer row has lost the station's profile and counters: damaged too.
    enum Fault { MissingMain, EmptyMain, WrongKey, DamagedImage, NoCustomerRow };
    for (Fault fault : {MissingMain, EmptyMain, WrongKey, DamagedImage, NoCustomerRow}) {
        SCOPED_TRACE(fault);
        ShellStation s;
        if (fault == NoCustomerRow) s.station.main().exec(QStringLiteral("DELETE FROM customer"));
        s.station.close();
        const StationFolder& f = s.station.folder();
        if (fault == MissingMain) QFile::remove(f.mainDb());
        if (fault == EmptyMain) QFile(f.mainDb()).resize(0);
        if (fault == WrongKey) s.ctx->settings.databasePassword = QStringLiteral("not the key");
        if (fault == DamagedImage) overwrite(f.imageDb(), QByteArray(4096, 'x'));
        const auto before = snapshot(f.root());

        s.start();
        ASSERT_EQ(s.topName(), QStringLiteral("FrmIniError"));
        EXPECT_EQ(s.frame->screens().size(), 2); // the initialising screen stays behind it
        EXPECT_TRUE(s.ctx->dbOpenFailed);
        EXPECT_FALSE(s.ctx->mainDb);
        EXPECT_FALSE(s.ctx->imageDb);
        EXPECT_EQ(text(s, "LbError"), QStringLiteral("ERROR"));
        EXPECT_EQ(text(s, "Label1"),
                  QStringLiteral("* Make Sure that the following files are in the correct location"));
        EXPECT_TRUE(text(s, "Label2").contains(QStringLiteral("\"Fumetrix.db\"")));
        EXPECT_TRUE(text(s, "Label2").contains(u'"' + f.dataDir() + u'"'));
        EXPECT_TRUE(text(s, "Label2").contains(u'"' + f.trashDir() + u'"'));
        EXPECT_TRUE(text(s, "Label3").contains(QStringLiteral("\"imagestore.db\"")));
        EXPECT_TRUE(text(s, "Label4").contains(QStringLiteral("\"photo\"")));
        EXPECT_TRUE(text(s, "Label5").contains(QStringLiteral("\"key\"")));
        EXPECT_FALSE(s.control<QLabel>(QStringLiteral("LbLegacy"))); // no old files here

        EXPECT_EQ(s.ended->count(), 0);
        s.clock.advance(10000);
        EXPECT_EQ(s.ended->count(), 0); // only a key ends it
        QTest::keyClick(s.top(), Qt::Key_Space);
        EXPECT_EQ(s.ended->count(), 1);
        EXPECT_EQ(snapshot(f.root()), before);
    }
}

// A folder moved over from the old program: its databases are named with the command that imports them.
TEST(Startup, ErrorScreenNamesTheOldProgramsFilesAndHowToImportThem) {
    ShellStation s;
    s.station.close();
    const StationFolder& f = s.station.folder();
    for (const QString& p : {f.mainDb(), f.imageDb(), f.trashMainDb(), f.trashImageDb()})
        QFile::remove(p);
    const QString oldMain = f.dataDir() + QStringLiteral("/Fumetrix.mdb");
    const QString oldImage = f.dataDir() + QStringLiteral("/imagestore.MDB");
    for (const QString& p : {oldMain, oldImage})
        overwrite(p, QByteArray(4096, 'j'));

    s.start();
    ASSERT_EQ(s.topName(), QStringLiteral("FrmIniError"));
    EXPECT_TRUE(text(s, "Label2").contains(QStringLiteral("\"Fumetrix.db\""))); // the usual lines stay
    EXPECT_EQ(
        text(s, "LbLegacy"),
        QStringLiteral("The folder holds the old program's databases \"%1\", \"%2\"").arg(oldMain, oldImage));
    EXPECT_TRUE(text(s, "LbImport")
                    .contains(QStringLiteral("fumetrix --import-legacy \"%1\" NEW_FOLDER").arg(f.root())))
        << text(s, "LbImport").toStdString();
    QTest::keyClick(s.top(), Qt::Key_Space);
    EXPECT_EQ(s.ended->count(), 1);
}

} // namespace
} // namespace fx

namespace fx {
namespace {

// Tests stored since the last start are checked against their seals: one changed outside the program is
// reported once; the next start has nothing new to say about it.
TEST(Startup, ATestChangedOutsideTheProgramSinceTheLastStartIsReported) {
    StationSettings settings;
    settings.sealKey = seal::NewSealKey();
    test::ShellStation s(settings);
    for (const char* serial : {"KL0001", "KL0002"}) {
        s.station.insertReading({{QStringLiteral("Serialno"), QLatin1String(serial)}});
        seal::SealTest(s.station.main(), settings.sealKey, QLatin1String(serial));
    }
    s.station.main().exec(u"UPDATE reading SET Result = 'FAIL' WHERE Serialno = 'KL0002'"_s);
    s.prompter.expectMessage(
        QStringLiteral("1 stored test(s) were changed outside the program: their records no "
                       "longer verify. fumetrix --verify lists them."));
    s.start();
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_EQ(s.topName(), QStringLiteral("FrmWelcome"));
}

// The first start says in the installation settings that the station signs its tests; from then on a start
// finds the signed head gone even when every seal was made to look unsigned.
TEST(Startup, TheFirstStartBeginsTheSignedChainAndLaterStartsHoldToIt) {
    StationSettings settings;
    settings.sealKey = seal::NewSealKey();
    {
        test::ShellStation s(settings);
        s.start();
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_TRUE(StationSettings::load(s.station.folder().iniPath()).sealSigningBegan);
        seal::ChainCheck check;
        check.signingBegan = true;
        EXPECT_TRUE(seal::VerifyChain(s.station.main(), settings.sealKey, check).clean());
    }
    settings.sealSigningBegan = true;
    test::ShellStation s(settings);
    s.station.insertReading({{QStringLiteral("Serialno"), QStringLiteral("KL0001")}});
    seal::SealTest(s.station.main(), settings.sealKey, QStringLiteral("KL0001"));
    s.station.main().exec(u"UPDATE testseal SET Ver = 0, Seq = 0, Link = NULL, Tag = NULL"_s);
    s.station.main().exec(u"DELETE FROM sealhead"_s);
    s.prompter.expectMessage(
        QStringLiteral("1 stored test(s) were changed outside the program: their records no "
                       "longer verify. fumetrix --verify lists them."));
    s.start();
    EXPECT_TRUE(s.prompter.allConsumed());
}

} // namespace
} // namespace fx
