// Telegrams and blocks the meter tests share.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace fx::test {

// "#" + text + terminator.
inline QByteArray telegram(const QByteArray& text) {
    return '#' + text + '\x1A';
}

inline QByteArray block(const QByteArrayList& texts) {
    QByteArray out;
    for (const QByteArray& t : texts)
        out += telegram(t);
    return out;
}

// Targets 027 °C, 0541 and 5481 rpm, PASS, averages 0.6 % and 0.01 1/m, trials 4, 2 and 1.
inline QByteArray exampleBlock() {
    return block({"PT02705415481", "TS0", "TA006001", "TR040060010542547910067", "TR020060010542547410067",
                  "TR010090020541547445067"});
}

} // namespace fx::test
