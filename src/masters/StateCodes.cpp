/*
 * Reads, adds and removes codes in the statecode table. Both writes trim the code and match it
 * through db::kNoCase, so spelling in capitals or not makes no difference to them.
 */
#include "masters/StateCodes.h"

namespace fx::masters {

QStringList LoadStateCodes(db::Connection& main) {
    QStringList out;
    for (const db::Row& r : main.query(QStringLiteral("SELECT code FROM statecode ORDER BY code")))
        out << r.text(0);
    return out;
}

// Codes compare without case: "kl" kept by the old program is the code "KL".
StateCodeAdd AddStateCode(db::Connection& main, const QString& code) {
    // " kl " becomes "KL" here, before the lookup and the insert.
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty()) return StateCodeAdd::Blank;
    // Lookup and insert share the transaction, so the answer still holds when the row is written.
    db::Transaction t(main);
    if (!main.first(QStringLiteral("SELECT 1 FROM statecode WHERE code = ?%1 LIMIT 1").arg(db::kNoCase), {c})
             .isEmpty())
        return StateCodeAdd::Exists;
    main.exec(QStringLiteral("INSERT INTO statecode (code) VALUES (?)"), {c});
    t.commit();
    return StateCodeAdd::Added;
}

void DeleteStateCode(db::Connection& main, const QString& code) {
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM statecode WHERE code = ?%1").arg(db::kNoCase), {code.trimmed()});
    t.commit();
}

} // namespace fx::masters
