/*
 * Finds the customer column by position, then updates it by its quoted name.
 */
#include "testing/CameraChoice.h"

namespace fx {

namespace {
constexpr int kCameraPosition = 12;
}

void StoreCameraIndex(db::Connection& main, int index) {
    const QStringList cols = main.columns(QStringLiteral("customer"));
    if (cols.isEmpty())
        throw db::DbError(db::ErrorKind::NoSuchTable, QStringLiteral("no such table: customer"));
    // Positions count from 0, so the table needs at least 13 columns.
    if (cols.size() <= kCameraPosition)
        throw db::DbError(db::ErrorKind::NoSuchColumn, QStringLiteral("customer has no camera column"));
    // Without a WHERE clause this sets each customer row.
    main.exec(QStringLiteral("UPDATE `customer` SET %1 = ?").arg(db::quoteIdent(cols.at(kCameraPosition))),
              {index});
}

} // namespace fx
