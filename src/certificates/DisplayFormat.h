// Display formats of the certificate fields: number patterns such as "#00.0" and the station's date patterns.
#pragma once

#include <QString>
#include <QVariant>

namespace fx::cert {

// Formats a stored value with a number pattern: zeros before the point give the least number of whole
// digits, zeros after it the decimals ("#00.0": 5.25 → "05.3"). Text that is not a number is shown as it is
// (an aborted test's "-----"); a null value shows nothing.
QString formatNumber(const QVariant& value, const QString& pattern);

// The station's date pattern ("dd/MM/YYYY", "MMM dd,YY", ...) in Qt's letters; empty gives "dd/MM/yyyy".
QString qtDatePattern(const QString& stationPattern);

// A stored ISO date shown in the station's pattern; anything that is not a date ("*****") as it is.
QString formatDate(const QVariant& value, const QString& stationPattern);

// The numeric value of a text as the old Val() read it: the leading number, 0 when there is none.
double leadingNumber(const QString& text);

}  // namespace fx::cert
