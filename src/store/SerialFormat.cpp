/*
 * Builds a station's serial numbers from a prefix and a zero-padded count, and stores the settings
 * behind both. LoadSerialFormat turns the serialno row into the profile's prefix and digit count,
 * which SerialNumberFor then reads for each number. For TN and DL the prefix comes whole from
 * customer.serialno instead of from the flags. The save functions write only to the database, so a
 * loaded profile keeps its old format until it is loaded again.
 */
#include "store/SerialFormat.h"

#include "platform/clock/Clock.h"
#include "store/StationProfile.h"
#include "store/Upgrade.h"

#include <QLoggingCategory>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcSerial, "fx.store.serial")

bool flagSet(const QString& v) {
    // The "-" that pre-text stations keep in the flag columns counts as off.
    return v.trimmed() == QLatin1String("1");
}

// A number column may come back as integer, real or text; "4", 4 and 4.0 all mean four digits.
int digitsOf(const QString& text) {
    // Text that is no number gives 0, a width PaddedSerial refuses, so no serial number is made
    // from it.
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(d) : 0;
}

} // namespace

bool UsesSerialPreText(const QString& stateCode) {
    return stateCode == QLatin1String("TN") || stateCode == QLatin1String("DL");
}

SerialFormatRow ReadSerialFormatRow(db::Connection& main) {
    SerialFormatRow r;
    const db::Row row = main.first(QStringLiteral("SELECT * FROM serialno"));
    if (row.isEmpty()) return r;
    r.exists = true;
    r.scodeFlag = row.text(QStringLiteral("ScodeFlag"));
    r.ccodeFlag = row.text(QStringLiteral("CcodeFlag"));
    r.yearFlag = row.text(QStringLiteral("YearFlag"));
    r.digits = row.text(QStringLiteral("Digits"));
    return r;
}

// With state KL, centre 07, year 2024 and all flags set the result is "KL072024"; without the
// state flag, a stored "AB" gives "AB072024".
QString PrefixFromFlags(const SerialFlags& flags, const QString& storedPreText, const StationProfile& profile,
                        int year) {
    QString prefix = flags.stateCode ? profile.StateCode : storedPreText;
    if (flags.centreCode) prefix += profile.CentreCode;
    if (flags.year) prefix += QString::number(year);
    return prefix;
}

void LoadSerialFormat(db::Connection& main, StationProfile& profile, const Clock& clock) {
    if (main.probe(QStringLiteral("customer"), QStringLiteral("serialno")) != db::ErrorKind::None)
        AddColumnUpgrade(main, QStringLiteral("SERIALNO"));

    // Read errors leave the profile as it was: the station still starts, with the numbers it had.
    try {
        const SerialFormatRow row = ReadSerialFormatRow(main);
        if (row.exists) {
            // Without the state-code flag the prefix keeps what the profile load gave it (customer.serialno).
            const SerialFlags flags{flagSet(row.scodeFlag), flagSet(row.ccodeFlag), flagSet(row.yearFlag)};
            // The current prefix goes in as the stored pre-text, so the profile load must come
            // first: a second run on the same profile without the state flag would append centre
            // code and year again.
            profile.SerialPrefix =
                PrefixFromFlags(flags, profile.SerialPrefix, profile, clock.today().year());
            profile.SerialDigits = digitsOf(row.digits);
        }
    } catch (const db::DbError& e) {
        qCWarning(lcSerial).noquote()
            << "the serial number format could not be read, the numbers stay as they were:" << e.message();
    }
    // Replaces the prefix built from the flags but leaves the digit count read above. It runs even
    // when that read failed.
    if (UsesSerialPreText(profile.StateCode)) {
        try {
            const db::Row c = main.first(QStringLiteral("SELECT serialno FROM customer"));
            if (!c.isEmpty()) profile.SerialPrefix = c.text(0);
        } catch (const db::DbError& e) {
            qCWarning(lcSerial).noquote() << "the serial pre-text could not be read:" << e.message();
        }
    }
}

QString StoredPreText(db::Connection& main) {
    const db::Row c = main.first(QStringLiteral("SELECT serialno FROM customer"));
    return c.isEmpty() ? QStringLiteral("-") : c.text(0);
}

std::optional<QString> PaddedSerial(qint64 n, int digits) {
    // The width is a minimum: with 4 digits, 42 becomes "0042" and 12345 stays "12345".
    if (digits < 1 || digits > 6) return std::nullopt;
    return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

std::optional<QString> SerialNumberFor(const StationProfile& profile, qint64 n) {
    const auto number = PaddedSerial(n, profile.SerialDigits);
    if (!number) return std::nullopt;
    return profile.SerialPrefix + *number;
}

bool NumberingFrozen(db::Connection& main) {
    const db::Row c = main.first(QStringLiteral("SELECT testcount FROM customer"));
    // A count of zero alone does not settle it, since stored tests also freeze the numbering.
    if (!c.isEmpty() && c.value(0).toDouble() != 0) return true;
    return !main.first(QStringLiteral("SELECT 1 FROM reading LIMIT 1")).isEmpty();
}

void SaveSerialFlags(db::Connection& main, const SerialFlags& flags, int digits) {
    db::Transaction t(main);
    // Both statements below bind this one list, so their columns must keep the same order.
    const db::Params values{flags.stateCode ? 1 : 0, flags.centreCode ? 1 : 0, flags.year ? 1 : 0, digits};
    if (main.first(QStringLiteral("SELECT 1 FROM serialno LIMIT 1")).isEmpty())
        main.exec(QStringLiteral(
                      "INSERT INTO serialno (ScodeFlag, CcodeFlag, YearFlag, Digits) VALUES (?, ?, ?, ?)"),
                  values);
    else
        main.exec(
            QStringLiteral("UPDATE serialno SET ScodeFlag = ?, CcodeFlag = ?, YearFlag = ?, Digits = ?"),
            values);
    t.commit();
}

void SaveSerialPreText(db::Connection& main, const QString& preText, int digits) {
    // One transaction covers both tables, so pre-text and digit count change together.
    db::Transaction t(main);
    if (main.first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
        main.exec(QStringLiteral("INSERT INTO customer (serialno) VALUES (?)"), {preText});
    else
        main.exec(QStringLiteral("UPDATE customer SET serialno = ?"), {preText});
    // The pre-text stations keep "-" in the flag columns and the digit count as text.
    const QString digitText = QString::number(digits);
    if (main.first(QStringLiteral("SELECT 1 FROM serialno LIMIT 1")).isEmpty())
        main.exec(
            QStringLiteral(
                "INSERT INTO serialno (ScodeFlag, CcodeFlag, YearFlag, Digits) VALUES ('-', '-', '-', ?)"),
            {digitText});
    else
        main.exec(QStringLiteral("UPDATE serialno SET Digits = ?"), {digitText});
    t.commit();
}

} // namespace fx
