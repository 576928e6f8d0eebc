// What travels on the meter's line: the PC's bare command words, the telegram terminator, the model name.
#pragma once

#include <QByteArray>

namespace fx::meter {

inline constexpr char kTerminator = 26; // ends every telegram of the meter

// Commands, written as bare text (no framing, no line end).
inline const QByteArray kCmdCommCheckV = QByteArrayLiteral("QCV");
inline const QByteArray kCmdCommCheckC = QByteArrayLiteral("QCC");
inline const QByteArray kCmdModelName = QByteArrayLiteral("QMN");
inline const QByteArray kCmdVehicleClass = QByteArrayLiteral("VT");
inline const QByteArray kCmdResendData = QByteArrayLiteral("QRD");

// The name the meter answers "QMN" with ("#MN" + name + terminator).
inline const QByteArray kModelName = QByteArrayLiteral("FUMETRIXSM");

} // namespace fx::meter
