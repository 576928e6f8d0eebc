/*
 * Runs typed passwords against stored forms to pin down what the matching accepts. Each test makes
 * or supplies a stored value, then passes it back with a typed entry and a default password. The
 * stored value decides the path: a hash, an old plain value, or a blank column that falls back to
 * the default. The last test takes a new password through the database row and back out.
 */
#include "shell/PasswordStore.h"

#include "TempStation.h"
#include "store/StationProfile.h"

#include <gtest/gtest.h>

namespace fx {
namespace {

constexpr int kFast = 1000; // iterations for tests; the count travels with the stored form

TEST(PasswordStore, HashedPasswordAcceptsOnlyItselfInAnyCase) {
    const QString stored = HashSpecialPassword(QStringLiteral("Secret7"), kFast);
    ASSERT_TRUE(IsHashedPassword(stored));
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("secret7"), stored, QStringLiteral("DOORKEEPER")));
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("SECRET7"), stored, QStringLiteral("DOORKEEPER")));
    // Near misses one character short and one too long, an empty entry and a leading space, which
    // is not trimmed away. The default is refused too, since it counts only while the column is
    // blank.
    for (const char* wrong : {"SECRET", "SECRET77", "", "DOORKEEPER", " SECRET7"})
        EXPECT_FALSE(SpecialPasswordMatches(QString::fromLatin1(wrong), stored, QStringLiteral("DOORKEEPER")))
            << wrong;
}

TEST(PasswordStore, HashHidesThePasswordAndIsSaltedEachTime) {
    const QString pw = QStringLiteral("SECRET7");
    const QString a = HashSpecialPassword(pw, kFast);
    const QString b = HashSpecialPassword(pw, kFast);
    // Two hashes of one password differ, so comparing stored strings can never check a password;
    // matching has to go through SpecialPasswordMatches.
    EXPECT_NE(a, b);
    for (const QString& form :
         {pw, pw.toLower(), QString::fromLatin1(pw.toUtf8().toBase64()),
          QString::fromLatin1(pw.toUtf8().toHex()), QString::fromLatin1(pw.toLower().toUtf8().toBase64())})
        EXPECT_FALSE(a.contains(form, Qt::CaseInsensitive)) << form.toStdString();
    // The default count is what a new password gets.
    EXPECT_TRUE(HashSpecialPassword(pw).contains(QStringLiteral("$%1$").arg(kPasswordIterations)));
}

TEST(PasswordStore, LegacyPlainValueAndEmptyColumn) {
    const QString def = QStringLiteral("DOORKEEPER");
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("oldpass"), QStringLiteral("OLDPASS"), def));
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("OLDPASS"), QStringLiteral("oldpass"), def));
    EXPECT_FALSE(SpecialPasswordMatches(QStringLiteral("OLDPAS"), QStringLiteral("OLDPASS"), def));
    // A value shaped like a hash but broken is an old plain value, not an error.
    EXPECT_TRUE(
        SpecialPasswordMatches(QStringLiteral("pbkdf2-sha256$x"), QStringLiteral("PBKDF2-SHA256$X"), def));
    // Three spaces count as an empty column. The default then opens it in any case, but an empty
    // entry still does not.
    for (const char* empty : {"", "   "}) {
        EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("doorkeeper"), QString::fromLatin1(empty), def));
        EXPECT_FALSE(SpecialPasswordMatches(QString(), QString::fromLatin1(empty), def));
    }
}

TEST(PasswordStore, SetPasswordStoresTheHashInTheCustomerRow) {
    test::TempStation station;
    StationProfile profile;
    SetSpecialPassword(station.main(), profile, QStringLiteral("newpw"), kFast);
    // Read by position, counting from 0, so this depends on the column order of the customer
    // table.
    const QString column = station.main().first(QStringLiteral("SELECT * FROM customer")).text(9);
    EXPECT_EQ(column, profile.SpecialPassword);
    EXPECT_TRUE(IsHashedPassword(column));
    EXPECT_FALSE(column.contains(QStringLiteral("NEWPW"), Qt::CaseInsensitive));

    // A second profile filled only from the database shows that the row itself carries the
    // password, not just the profile that was set.
    StationProfile reloaded;
    LoadStationProfile(station.main(), reloaded);
    EXPECT_TRUE(SpecialPasswordMatches(QStringLiteral("NEWPW"), reloaded.SpecialPassword,
                                       QStringLiteral("DOORKEEPER")));
    EXPECT_FALSE(SpecialPasswordMatches(QStringLiteral("DOORKEEPER"), reloaded.SpecialPassword,
                                        QStringLiteral("DOORKEEPER")));
}

} // namespace
} // namespace fx
