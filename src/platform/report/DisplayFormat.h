// Display formats of printed values: dates and times ("dd/MM/yyyy", "hh:mm:ss AM/PM") and numbers ("#0.00").
#pragma once

#include <QString>
#include <QVariant>

namespace fx::report {

// Formats a value as the old designer did. Dates and times come from the database as ISO text
// (YYYY-MM-DD, HH:MM:SS) or as QDate/QTime; a value that does not fit the format prints as it is
// ("*****" in a date column). An empty format prints the value's plain text; null prints nothing.
QString formatValue(const QVariant& value, const QString& format);

// The date pattern in Qt's letters: "YYYY"/"YY" years, "AM/PM" as AP, other letters kept literally.
QString qtDatePattern(const QString& format);

} // namespace fx::report
