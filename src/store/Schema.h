// The one description of every table: columns in their order, with their SQL types.
#pragma once

#include <QString>
#include <QVector>

namespace fx::schema {

enum class Db { Main, Image };

struct Column {
    QString name;
    QString type;  // SQL type as created: TEXT, REAL, INTEGER, BLOB (dates are ISO text)
};

struct Table {
    QString name;
    Db db = Db::Main;
    QVector<Column> columns;
    int indexOf(const QString& column) const;  // case-insensitive; -1 when missing
};

// All tables, in creation order.
const QVector<Table>& tables();
const Table& table(const QString& name);  // throws std::out_of_range for an unknown table

}  // namespace fx::schema
