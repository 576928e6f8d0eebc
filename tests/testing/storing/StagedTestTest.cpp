// The signs of a staged test as the storing step finds and keeps them: each flag just inside and just
// outside its threshold, the seal over them, and a storing step that goes on when the flags cannot be kept.
#include "StoringFixture.h"
#include "TestImages.h"

#include "store/RecordSeal.h"
#include "store/TestFlags.h"
#include "testing/PhotoHash.h"
#include "testing/StagedTest.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cmath>
#include <functional>

namespace fx::test {
namespace {

QSet<QString> kindsOf(const QVector<flags::Flag>& fs) {
    QSet<QString> out;
    for (const flags::Flag& f : fs)
        out.insert(f.kind);
    return out;
}

// Trials that agree with themselves: opacity from K, speeds in order, a warm engine, 20 s each.
TrialValues plausibleTrials() {
    TrialValues t;
    t.RecCount = 6;
    t.Result = QStringLiteral("PASS");
    for (int i = 0; i < 4; ++i) {
        t.IdleRpm[i] = int16_t(740 + i);
        t.MaxRpm[i] = int16_t(5470 + i);
        t.KValue[i] = 1.0 + i / 10.0;
        t.Opacity[i] = std::round(1000.0 * (1.0 - std::exp(-t.KValue[i] * kOpticalLengthM))) / 10.0;
        t.OilTemp[i] = 80;
        t.FlushTime[i] = 2.0;
    }
    return t;
}

struct ValueCase {
    const char* name;
    std::function<void(TrialValues&)> change;
    qint64 seconds; // ENTER to judgement
    QSet<QString> kinds;
};

TEST(StagedTestValues, EachThresholdJustInsideAndJustOutside) {
    // K 1.00 gives 34.95 % over 0.43 m; the tolerance is 2.0 %.
    const QString ok, k = QLatin1String(flags::kOpacityK), speed = QLatin1String(flags::kSpeed),
                      oil = QLatin1String(flags::kOilTemp), quick = QLatin1String(flags::kDuration);
    const std::vector<ValueCase> cases{
        {"plausible", [](TrialValues&) {}, 600, {}},
        {"opacity 1.95 above K's", [](TrialValues& t) { t.Opacity[0] = 36.9; }, 600, {}},
        {"opacity 2.05 above K's", [](TrialValues& t) { t.Opacity[0] = 37.0; }, 600, {k}},
        {"opacity 1.95 below K's", [](TrialValues& t) { t.Opacity[0] = 33.0; }, 600, {}},
        {"opacity 2.05 below K's", [](TrialValues& t) { t.Opacity[0] = 32.9; }, 600, {k}},
        {"a trial not recorded is not looked at",
         [](TrialValues& t) {
             t.Opacity[5] = 90;
             t.MaxRpm[5] = 1;
         },
         600,
         {}},
        {"maximum speed equal to idle", [](TrialValues& t) { t.MaxRpm[2] = t.IdleRpm[2]; }, 600, {}},
        {"maximum speed 1 under idle",
         [](TrialValues& t) { t.MaxRpm[2] = int16_t(t.IdleRpm[2] - 1); },
         600,
         {speed}},
        {"oil at 60 °C", [](TrialValues& t) { t.OilTemp[3] = 60; }, 600, {}},
        {"oil at 59 °C", [](TrialValues& t) { t.OilTemp[3] = 59; }, 600, {oil}},
        {"no oil temperature sent", [](TrialValues& t) { t.OilTemp[3] = 0; }, 600, {}},
        {"60 s from ENTER", [](TrialValues&) {}, 60, {}},
        {"59 s from ENTER", [](TrialValues&) {}, 59, {quick}},
        // Four trials of 20 s cannot be done in 79 s.
        {"trials of 80 s in 80 s", [](TrialValues& t) { t.FlushTime.fill(20); }, 80, {}},
        {"trials of 80 s in 79 s", [](TrialValues& t) { t.FlushTime.fill(20); }, 79, {quick}},
    };
    const FlagSettings s;
    const QDateTime judged(QDate(2024, 3, 15), QTime(10, 30));
    for (const ValueCase& c : cases) {
        TrialValues t = plausibleTrials();
        c.change(t);
        EXPECT_EQ(kindsOf(valueFlags(t, s, judged.addSecs(-c.seconds), judged)), c.kinds) << c.name;
    }
    // No ENTER time known: no duration flag.
    EXPECT_TRUE(valueFlags(plausibleTrials(), s, {}, judged).isEmpty());
}

TEST(StagedTestValues, ThresholdsComeFromTheSettings) {
    FlagSettings s;
    s.minOilTemp = 70;
    s.opacityKTolerance = 0.5;
    s.minTestSeconds = 300;
    TrialValues t = plausibleTrials();
    t.OilTemp[0] = 69;
    t.Opacity[0] += 0.6;
    const QDateTime judged(QDate(2024, 3, 15), QTime(10, 30));
    EXPECT_EQ(kindsOf(valueFlags(t, s, judged.addSecs(-299), judged)),
              (QSet<QString>{QLatin1String(flags::kOilTemp), QLatin1String(flags::kOpacityK),
                             QLatin1String(flags::kDuration)}));
}

TEST(PhotoHash, AJpegOfAHashGivesThatHashAndDistanceCountsBits) {
    for (quint64 h :
         {quint64(0), ~quint64(0), quint64(0x0123456789abcdefULL), quint64(0xf0f0f0f00f0f0f0fULL)}) {
        QImage img;
        ASSERT_TRUE(img.loadFromData(jpegOfHash(h), "JPEG"));
        EXPECT_EQ(differenceHash(img), h);
        // The same picture at another size and compression is the same picture.
        EXPECT_EQ(differenceHash(img.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), h);
    }
    EXPECT_EQ(hammingDistance(0, 0xff00000000000001ULL), 9);
    EXPECT_FALSE(differenceHash(QImage()));
}

// Tests stored one after another through the storing step, each under its own job and serial number.
class StagedTestStoring : public StoringFixture {
protected:
    StoreContext flagContext() {
        StoreContext c = context();
        c.sealKey = key;
        return c;
    }
    QString storeTest(const QString& vehicleNo, std::optional<quint64> photo = std::nullopt) {
        ++m_n;
        pending.jobNo = QString::number(100 + m_n);
        pending.serialNo = QStringLiteral("KA%1").arg(m_n, 4, 10, QLatin1Char('0'));
        pending.vehicleNo = vehicleNo;
        if (photo) writePhoto(jpegOfHash(*photo));
        const StoreOutcome out = StoreTest(flagContext(), pending, trials, bsFlag);
        EXPECT_TRUE(out.ok) << out.error.toStdString();
        clock.setNow(clock.now().addSecs(60));
        return out.serialNo;
    }
    QSet<QString> kindsOfTest(const QString& serial) {
        return kindsOf(flags::flagsOf(station.main(), serial));
    }

    const QString key = seal::NewSealKey();
    int m_n = 0;
};

// The hash with these bits turned over.
quint64 flipped(quint64 h, std::initializer_list<int> bits) {
    for (int b : bits)
        h ^= quint64(1) << b;
    return h;
}

TEST_F(StagedTestStoring, PhotoOfAnotherVehicleWithinTheDistanceAndTheWindow) {
    const quint64 h = 0x5a5a3c3c0ff0a5a5ULL;
    struct Case {
        const char* name;
        quint64 photo;
        const char* vehicle;
        int daysLater;
        bool flagged;
    };
    const std::vector<Case> cases{
        {"the same photo", h, "KA01AB0001", 0, true},
        {"6 bits apart", flipped(h, {0, 1, 16, 17, 32, 48}), "KA01AB0002", 0, true},
        {"6 bits apart, other bits", flipped(h, {0, 1, 16, 17, 32, 33}), "KA01AB0003", 0, true},
        {"7 bits apart", flipped(h, {0, 1, 16, 17, 32, 33, 48}), "KA01AB0004", 0, false},
        {"the same vehicle written otherwise", h, "ka 05 mn 1234", 0, false},
        {"30 days later", h, "KA01AB0005", 30, true},
        {"31 days later", h, "KA01AB0006", 31, false},
    };
    for (const Case& c : cases) {
        clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        station.main().exec(QStringLiteral("DELETE FROM testflags"));
        storeTest(QStringLiteral("KA05MN1234"), h);
        clock.setNow(QDateTime(QDate(2024, 3, 15).addDays(c.daysLater), QTime(9, 30)));
        const QString later = storeTest(QLatin1String(c.vehicle), c.photo);
        EXPECT_EQ(kindsOfTest(later).contains(QLatin1String(flags::kPhoto)), c.flagged) << c.name;
        if (c.daysLater == 30) {
            // The reason names the earlier test and its vehicle.
            const QVector<flags::Flag> f = flags::flagsOf(station.main(), later);
            ASSERT_FALSE(f.isEmpty());
            EXPECT_EQ(f[0].reason, QStringLiteral("the photo is 0 of 64 bits from the photo of test %1 "
                                                  "(vehicle KA05MN1234, 15/03/2024)")
                                       .arg(QStringLiteral("KA%1").arg(m_n - 1, 4, 10, QLatin1Char('0'))));
        }
    }
}

// The hash with `bits` bits turned over, spread over its seven bands as evenly as they go (the first bit of
// each band, then the second, ...): the photo look-up's hardest case, where no band keeps fewer changed
// bits than it must.
quint64 spreadOver(quint64 h, int bits) {
    for (int i = 0; i < bits; ++i)
        h ^= quint64(1) << (9 * (i % flags::kPhotoBands) + i / flags::kPhotoBands);
    return h;
}

// Every photo within the setting is found, whatever the setting: up to 6 bits one band is equal, above that
// each band is sought within a bit or two of its own value.
TEST_F(StagedTestStoring, PhotoAtTheDistanceSettingIsFoundAndOneBitFurtherIsNot) {
    struct Case {
        int setting;
        int bits;
        bool flagged;
    };
    const std::vector<Case> cases{{0, 0, true},   {0, 1, false},  {6, 6, true},   {6, 7, false},
                                  {7, 7, true},   {7, 8, false},  {13, 13, true}, {13, 14, false},
                                  {14, 14, true}, {15, 15, true}, {15, 16, false}};
    const TrialValues none;
    const QDateTime judged(QDate(2024, 3, 15), QTime(11, 0));
    // The second hash has its top bit set: SQLite holds it as a negative number.
    for (const quint64 h : {quint64(0x5a5a3c3c0ff0a5a5ULL), quint64(0xa5a5c3c3f00f5a5aULL)})
        for (const Case& c : cases) {
            station.main().exec(QStringLiteral("DELETE FROM testflags"));
            flags::FlagRecord earlier{QStringLiteral("KA0001"),
                                      QDate(2024, 3, 1),
                                      QStringLiteral("ka05mn1234"),
                                      h,
                                      std::nullopt,
                                      {}};
            flags::writeFlags(station.main(), QString(), earlier);
            FlagSettings s;
            s.photoDistance = c.setting;
            const quint64 photo = spreadOver(h, c.bits);
            ASSERT_EQ(hammingDistance(h, photo), c.bits);
            const flags::FlagRecord r = computeFlags(
                station.main(), s,
                {QStringLiteral("KA0002"), QStringLiteral("KA01AB0001"), {}, judged, none, QString(), photo});
            EXPECT_EQ(kindsOf(r.flags).contains(QLatin1String(flags::kPhoto)), c.flagged)
                << std::hex << h << std::dec << ": setting " << c.setting << ", " << c.bits << " bits apart";
        }
}

// The look-ups read the table of recent rows, which holds every flag row from the first day it records and
// none before: they find what a look-up of the whole history finds, at the window's edge, after the window
// moved on, with the setting raised above what the table holds and on a day before the window's.
TEST_F(StagedTestStoring, TheRecentRowsFindWhatTheWholeHistoryFinds) {
    const quint64 h = 0x5a5a3c3c0ff0a5a5ULL;
    const QDate day(2024, 3, 15);
    struct Case {
        const char* name;
        int earlierDay; // the earlier photo's day, from the test's
        int movedTo;    // the window was moved to begin on this day (from the test's) before it
        int photoDays;  // the setting the test is looked up with
        bool flagged;
    };
    const std::vector<Case> cases{
        {"30 days before", -30, -30, 30, true},
        {"31 days before", -31, -30, 30, false},
        {"the setting raised above what the table holds", -40, -30, 45, true},
        {"the setting raised, one day further", -46, -30, 45, false},
        {"a day before the window's (the clock set back)", -25, -10, 30, true},
    };
    const TrialValues none;
    // The rows of a table from a day on, by rowid.
    const auto held = [this](const char* table, const QString& from) {
        return station.main()
            .first(QStringLiteral("SELECT group_concat(rowid) FROM (SELECT rowid FROM %1 WHERE Testdate >= ? "
                                  "ORDER BY rowid)")
                       .arg(QLatin1String(table)),
                   {from})
            .text(0);
    };
    for (const Case& c : cases) {
        station.main().exec(QStringLiteral("DELETE FROM testflags"));
        // The table holds the earlier row, then a later test moves the window (which drops the row when it
        // is older).
        flags::coverRecent(station.main(), day.addDays(-100));
        for (int d : {c.earlierDay, -2, 0})
            flags::writeFlags(station.main(), QString(),
                              {QStringLiteral("KA%1").arg(100 + d),
                               day.addDays(d),
                               QStringLiteral("ka05mn1234"),
                               d == c.earlierDay ? h : ~h,
                               std::nullopt,
                               {}});
        flags::coverRecent(station.main(), day.addDays(c.movedTo));
        FlagSettings s;
        s.photoDays = c.photoDays;
        const flags::FlagRecord r = computeFlags(station.main(), s,
                                                 {QStringLiteral("KA0002"),
                                                  QStringLiteral("KA01AB0001"),
                                                  {},
                                                  QDateTime(day, QTime(11, 0)),
                                                  none,
                                                  QString(),
                                                  h});
        EXPECT_EQ(kindsOf(r.flags).contains(QLatin1String(flags::kPhoto)), c.flagged) << c.name;
        // The table then holds every row of the test's window and none older than the first day it records.
        const QString from = station.main().first(QStringLiteral("SELECT Fromdate FROM flagswindow")).text(0);
        EXPECT_EQ(from, day.addDays(-c.photoDays).toString(Qt::ISODate)) << c.name;
        EXPECT_EQ(held("flagsrecent", QString()).toStdString(), held("testflags", from).toStdString())
            << c.name;
    }
}

// A station without the table of recent rows (a backup from before it, restored) makes it at its next test.
TEST_F(StagedTestStoring, AStationWithoutTheRecentRowsMakesThemAtItsNextTest) {
    clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    storeTest(QStringLiteral("KA05MN1234"), 7);
    for (const char* sql :
         {"DROP TRIGGER flagsrecent_insert", "DROP TRIGGER flagsrecent_update",
          "DROP TRIGGER flagsrecent_delete", "DROP TABLE flagsrecent", "DROP TABLE flagswindow"})
        station.main().exec(QLatin1String(sql));
    const QString later = storeTest(QStringLiteral("KA01AB0001"), 7);
    EXPECT_TRUE(kindsOfTest(later).contains(QLatin1String(flags::kPhoto)));
    EXPECT_EQ(station.main().first(QStringLiteral("SELECT count(*) FROM flagsrecent")).value(0).toInt(), 2);
}

TEST_F(StagedTestStoring, SameTrialsAsAnotherVehicleTheSameDay) {
    struct Case {
        const char* name;
        std::function<void(TrialValues&)> change;
        const char* vehicle;
        int daysLater;
        bool flagged;
    };
    const std::vector<Case> cases{
        {"equal", [](TrialValues&) {}, "KA01AB0001", 0, true},
        {"opacity 0.5 apart", [](TrialValues& t) { t.Opacity[1] += 0.5; }, "KA01AB0002", 0, true},
        {"opacity 0.6 apart", [](TrialValues& t) { t.Opacity[1] += 0.6; }, "KA01AB0003", 0, false},
        {"K 0.02 apart", [](TrialValues& t) { t.KValue[2] -= 0.02; }, "KA01AB0004", 0, true},
        {"K 0.03 apart", [](TrialValues& t) { t.KValue[2] -= 0.03; }, "KA01AB0005", 0, false},
        {"idle 30 rpm apart", [](TrialValues& t) { t.IdleRpm[0] += 30; }, "KA01AB0006", 0, true},
        {"maximum 31 rpm apart", [](TrialValues& t) { t.MaxRpm[3] -= 31; }, "KA01AB0007", 0, false},
        {"a trial fewer", [](TrialValues& t) { t.RecCount = 7; }, "KA01AB0008", 0, false},
        {"the next day", [](TrialValues&) {}, "KA01AB0009", 1, false},
        {"the same vehicle", [](TrialValues&) {}, "KA05MN1234", 0, false},
    };
    const TrialValues first = trials;
    for (const Case& c : cases) {
        station.main().exec(QStringLiteral("DELETE FROM testflags"));
        clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        trials = first;
        storeTest(QStringLiteral("KA05MN1234"));
        clock.setNow(QDateTime(QDate(2024, 3, 15).addDays(c.daysLater), QTime(11, 0)));
        c.change(trials);
        const QString later = storeTest(QLatin1String(c.vehicle));
        EXPECT_EQ(kindsOfTest(later).contains(QLatin1String(flags::kSmoke)), c.flagged) << c.name;
    }
}

TEST_F(StagedTestStoring, MoreTestsOfOneVehicleADayThanTheSetting) {
    clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    QStringList serials;
    // Letter case and spaces do not make another vehicle; the tests of another vehicle and day do not count.
    for (const char* v : {"KA05MN1234", "ka05mn1234", "KA 05 MN 1234", "KA05MN1235"})
        serials << storeTest(QLatin1String(v));
    clock.setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    serials << storeTest(QStringLiteral("KA05MN1234"));
    clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(17, 0)));
    serials << storeTest(QStringLiteral("Ka05Mn 1234"));
    const QString retest = QLatin1String(flags::kRetest);
    EXPECT_FALSE(kindsOfTest(serials[2]).contains(retest)); // the third of the day
    EXPECT_FALSE(kindsOfTest(serials[3]).contains(retest));
    EXPECT_FALSE(kindsOfTest(serials[4]).contains(retest));
    EXPECT_TRUE(kindsOfTest(serials[5]).contains(retest)); // the fourth
}

TEST_F(StagedTestStoring, FlagsAreSealedAndAChangedOrRemovedRowIsFound) {
    clock.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    storeTest(QStringLiteral("KA05MN1234"), 7);
    const QString copied = storeTest(QStringLiteral("KA01AB0001"), 7);
    const QString plain = storeTest(QStringLiteral("KA01AB0002"));
    ASSERT_TRUE(kindsOfTest(copied).contains(QLatin1String(flags::kPhoto)));
    flags::FlagCheck c = flags::verifyFlags(station.main(), key);
    EXPECT_EQ(c.rows, 3);
    EXPECT_TRUE(c.clean());

    // The program signing the test again (a remark) keeps its flags sound.
    station.main().exec(QStringLiteral("UPDATE reading SET Remarks = 'X' WHERE Serialno = ?"), {copied});
    seal::ResealTest(station.main(), key, copied);
    EXPECT_TRUE(flags::verifyFlags(station.main(), key).clean());

    station.main().exec(QStringLiteral("UPDATE testflags SET Kinds = '', Reasons = '' WHERE Serialno = ?"),
                        {copied});
    station.main().exec(QStringLiteral("DELETE FROM testflags WHERE Serialno = ?"), {plain});
    c = flags::verifyFlags(station.main(), key, 1);
    EXPECT_EQ(c.altered, QStringList{copied});
    EXPECT_EQ(c.removed, QStringList{plain});

    // A flag row moved onto another test does not verify there.
    station.main().exec(QStringLiteral("DELETE FROM testflags WHERE Serialno = ?"), {copied});
    station.main().exec(QStringLiteral("UPDATE testflags SET Serialno = ? WHERE Serialno = 'KA0001'"),
                        {copied});
    c = flags::verifyFlags(station.main(), key);
    EXPECT_EQ(c.altered, QStringList{copied});
}

QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) g_warnings << text;
}

TEST_F(StagedTestStoring, TheTestIsStoredWhenItsFlagsCannotBeKept) {
    station.main().exec(QStringLiteral("DROP TABLE testflags"));
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    const QString serial = storeTest(QStringLiteral("KA05MN1234"), 7);
    qInstallMessageHandler(before);
    EXPECT_EQ(serial, QStringLiteral("KA0001"));
    EXPECT_EQ(station.main().first(QStringLiteral("SELECT count(*) FROM reading")).value(0).toInt(), 1);
    EXPECT_EQ(seal::CheckTest(station.main(), key, serial), seal::SealState::Valid);
    ASSERT_FALSE(g_warnings.isEmpty());
    EXPECT_TRUE(g_warnings.last().contains(QStringLiteral("flags of test KA0001 not recorded")))
        << g_warnings.last().toStdString();
}

} // namespace
} // namespace fx::test
