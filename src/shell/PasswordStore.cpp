/*
 * Hashes, checks and stores the special-options password. One stored string carries scheme,
 * iteration count, salt and hash, so a check re-derives the hash from the typed text with the
 * stored salt and count and compares the two. Text that does not parse as such a string is
 * compared as a plain value. Replacing a plain value goes through the same path as setting a new
 * password, which writes the database first and the profile second.
 */
#include "shell/PasswordStore.h"

#include "store/StationProfile.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace fx {

namespace {

constexpr auto kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kPasswordColumn = 9; // customer column of the password (it has no name of its own)

// Capitals are taken here for both storing and checking, so "abc" and "ABC" give the same hash.
// Changing this step or the UTF-8 encoding would make existing hashes stop matching.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUpper().toUtf8(), salt,
                                              iterations, kHashBytes);
}

// Same time for every mismatch position, so the comparison does not tell how much of a hash was right.
bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, hash;
};

bool parse(const QString& stored, Parsed& out) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
    bool ok = false;
    // The count comes from the stored text, not from the current default, so hashes made with
    // another count still verify.
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1) return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || (*salt).isEmpty() || (*hash).size() != kHashBytes) return false;
    out.salt = *salt;
    out.hash = *hash;
    return true;
}

} // namespace

QString HashSpecialPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 16 / 4 = 4 words fill the salt. kSaltBytes must
    // stay a multiple of 4, or the last bytes would remain uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool IsHashedPassword(const QString& stored) {
    Parsed p;
    return parse(stored, p);
}

bool SpecialPasswordMatches(const QString& typed, const QString& stored, const QString& defaultPassword) {
    if (stored.trimmed().isEmpty()) return typed.toUpper() == defaultPassword.toUpper();
    Parsed p;
    if (parse(stored, p)) return equalConstantTime(derive(typed, p.salt, p.iterations), p.hash);
    return typed.toUpper() == stored.toUpper();
}

void SetSpecialPassword(db::Connection& main, StationProfile& profile, const QString& password,
                        int iterations) {
    const QStringList cols = main.columns(QStringLiteral("customer"));
    // The column is found by position, so index 9 needs at least ten columns.
    if (cols.size() <= kPasswordColumn)
        throw db::DbError(db::ErrorKind::NoSuchColumn, QStringLiteral("customer has no password column"));
    const QString stored = HashSpecialPassword(password, iterations);
    main.exec(QStringLiteral("UPDATE customer SET %1 = ?").arg(db::quoteIdent(cols[kPasswordColumn])),
              {stored});
    profile.SpecialPassword = stored;
}

bool ReplaceLegacyPassword(db::Connection& main, StationProfile& profile, const QString& typed,
                           int iterations) {
    // This is a reference into the profile, so its text changes once SetSpecialPassword succeeds;
    // the tests on the old value have to come first.
    const QString& stored = profile.SpecialPassword;
    if (stored.trimmed().isEmpty() || IsHashedPassword(stored)) return false;
    try {
        SetSpecialPassword(main, profile, typed, iterations);
    } catch (const db::DbError&) {
        return false;
    }
    return true;
}

} // namespace fx
