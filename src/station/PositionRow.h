// One certificate position row in memory: the X, Y and check values of printersetting (the pass certificate)
// or rejprintersetting (the rejection certificate), read once and shared by the viewer and the printing.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

namespace fx {

struct PositionRow {
    bool stored = false;        // the table had its row; otherwise every value reads 0
    QHash<QString, int> values; // by column name in lower case; a column never saved is absent and reads 0
    // The Bihar colours of the pass row (colour numbers as text, "0" when never chosen).
    QString pucBackground = QStringLiteral("0"), pucForeground = QStringLiteral("0");
    QString fitnessBackground = QStringLiteral("0"), fitnessForeground = QStringLiteral("0");

    int operator()(const char* column) const {
        return values.value(QString::fromLatin1(column).toLower(), 0);
    }
    void set(const QString& column, int v) { values.insert(column.toLower(), v); }

    // The photo box of the viewer: PHOTOWIDTH x PHOTOHEIGHT in twips, the design 4300 x 2500 where a value is
    // not positive (an empty table, a size never saved).
    QSize photoTwips() const {
        const int w = (*this)("PHOTOWIDTH"), h = (*this)("PHOTOHEIGHT");
        return QSize(w > 0 ? w : 4300, h > 0 ? h : 2500);
    }
};

} // namespace fx
