// Reading a stored text as a number the way the old Val() did: "12.5 %" is 12.5, "-----" is 0.
#pragma once

#include <QString>

namespace fx::cert {

double leadingNumber(const QString& text);

} // namespace fx::cert
