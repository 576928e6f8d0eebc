/*
 * Stores the certificate format by column position, and throws before writing when the customer
 * table lacks that column or has no row.
 */
#include "certificates/CertificateFormat.h"

namespace fx::cert {

namespace {
constexpr int kFormatColumn = 11;
}

void SaveCertificateFormat(db::Connection& main, int format) {
    const QStringList columns = main.columns(QStringLiteral("customer"));
    if (columns.size() <= kFormatColumn)
        throw db::DbError(db::ErrorKind::NoSuchColumn,
                          QStringLiteral("the customer table has no certificate format column"));
    db::Transaction tx(main);
    // An UPDATE on an empty table would change nothing and still succeed, so the row is looked for
    // first.
    if (main.first(QStringLiteral("SELECT 1 FROM customer LIMIT 1")).isEmpty())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("the station profile has no row"));
    main.exec(QStringLiteral("UPDATE customer SET %1 = ?").arg(db::quoteIdent(columns.at(kFormatColumn))),
              {format});
    tx.commit();
}

} // namespace fx::cert
