/*
 * A pattern picks out the number at the start of a text; without a match the result is 0.
 */
#include "certificates/LeadingNumber.h"

#include <QRegularExpression>

namespace fx::cert {

double leadingNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

} // namespace fx::cert
