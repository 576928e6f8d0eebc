// The backup of the day at the closing of the day (ESC on the main screen): made when the newest one in
// backup/folder is every_hours old, the newest backup/keep kept, ESC stops it, a failure is said, and the
// program closes after it in every case. On virtual time.
#include "ShellStation.h"

#include "shell/BackupProgress.h"
#include "shell/screens/Shutdown.h"
#include "store/StationBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace fx {
namespace {

using test::ShellStation;

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct Day {
    QTemporaryDir stick;
    std::unique_ptr<ShellStation> s;
    explicit Day(const std::function<void(StationSettings&)>& set = {}) {
        StationSettings settings;
        settings.backupFolder = stick.path();
        if (set) set(settings);
        s = std::make_unique<ShellStation>(settings);
        s->start();
    }
    QString centre() const {
        return StationBackup::centreName(s->ctx->profile.CentreCode, s->ctx->profile.StationName);
    }
    // A complete backup taken `secondsAgo` before now, as an earlier day's closing made it.
    void backupTaken(qint64 secondsAgo) {
        StationBackup b(s->station.folder(), s->ctx->settings, stick.path(),
                        s->clock.now().addSecs(-secondsAgo));
        while (!b.finished())
            b.step();
        ASSERT_EQ(b.state(), StationBackup::State::Done) << b.error().toStdString();
    }
    Shutdown* close() {
        s->prompter.expectQuestion(QStringLiteral("Do you want to exit?"), true);
        QTest::keyClick(s->top(), Qt::Key_Escape);
        return qobject_cast<Shutdown*>(s->top());
    }
    bool endsWithin(int ms) {
        return s->clock.runUntil([&] { return s->ended->count() == 1; }, ms);
    }
};

TEST(DailyBackup, MadeOnceTheNewestIsEveryHoursOldAndTheNewestKeepAreKept) {
    const struct {
        qint64 newestAgo; // seconds; -1: no backup yet
        int everyHours;
        bool made;
    } cases[] = {
        {-1, 20, true},      {20 * 3600 - 1, 20, false}, {20 * 3600, 20, true},
        {3 * 3600, 2, true}, {3 * 3600, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newestAgo);
        SCOPED_TRACE(c.everyHours);
        Day d([&](StationSettings& st) { st.backupEveryHours = c.everyHours; });
        if (c.newestAgo >= 0) d.backupTaken(c.newestAgo);
        const int before = ListBackups(d.stick.path(), d.centre()).size();
        const QDateTime closing = d.s->clock.now();
        Shutdown* bye = d.close();
        ASSERT_NE(bye, nullptr);
        EXPECT_EQ(bye->dailyBackup() != nullptr, c.made);
        // Closed in every case: at once without a backup, after the outcome's moment with one.
        EXPECT_TRUE(d.endsWithin(c.made ? 60000 : 2000));
        EXPECT_EQ(ListBackups(d.stick.path(), d.centre()).size(), before + (c.made ? 1 : 0));
        if (c.made) {
            EXPECT_TRUE(ListBackups(d.stick.path(), d.centre())
                            .last()
                            .endsWith(closing.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        }
    }

    // backup/keep: the older ones go once the new one is complete.
    Day d([](StationSettings& st) { st.backupKeep = 2; });
    for (int day = 4; day >= 2; --day)
        d.backupTaken(qint64(day) * 24 * 3600);
    ASSERT_EQ(ListBackups(d.stick.path(), d.centre()).size(), 3);
    const QDateTime closing = d.s->clock.now();
    d.close();
    EXPECT_TRUE(d.endsWithin(60000));
    const QStringList kept = ListBackups(d.stick.path(), d.centre());
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.last().endsWith(closing.toString(QStringLiteral("yyyyMMdd-HHmmss"))))
        << kept.last().toStdString();
    EXPECT_TRUE(kept.first().endsWith(closing.addDays(-2).toString(QStringLiteral("yyyyMMdd-HHmmss"))))
        << kept.first().toStdString();
    EXPECT_EQ(entries(d.stick.path()).size(), 2); // nothing hidden left over
}

TEST(DailyBackup, EscStopsItLeavingNothingNewAndDeletingNothingAndTheDayCloses) {
    Day d([](StationSettings& st) { st.backupKeep = 1; });
    d.backupTaken(2 * 24 * 3600);
    d.backupTaken(3 * 24 * 3600);
    const QStringList before = entries(d.stick.path());
    Shutdown* bye = d.close();
    ASSERT_TRUE(bye && bye->dailyBackup());
    bye->dailyBackup()->backup()->setPagesPerStep(1);
    d.s->clock.advance(20);
    ASSERT_TRUE(bye->dailyBackup()->running());
    EXPECT_EQ(entries(d.stick.path()).size(), before.size() + 1); // the hidden folder being written
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : bye, Qt::Key_Escape);
    EXPECT_EQ(bye->dailyBackup()->backup()->state(), StationBackup::State::Stopped);
    EXPECT_EQ(entries(d.stick.path()), before); // no new folder, and the old ones all kept
    EXPECT_TRUE(d.endsWithin(2000));
}

TEST(DailyBackup, AFailingTargetIsSaidAndTheDayClosesAllTheSame) {
    QTemporaryDir elsewhere;
    const QString gone = elsewhere.filePath(QStringLiteral("stick-not-plugged"));
    Day d([&](StationSettings& st) { st.backupFolder = gone; });
    d.s->prompter.allowMessages(true);
    Shutdown* bye = d.close();
    ASSERT_TRUE(bye && bye->dailyBackup());
    EXPECT_TRUE(d.endsWithin(5000));
    const QStringList said = d.s->prompter.shownTexts();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(QStringLiteral("is not there (is the stick plugged in?)")))
        << said.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
}

} // namespace
} // namespace fx
