// The one description of every table: columns in their order, with their SQL types.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace fx::schema {

enum class Db { Main, Image };

struct Column {
    QString name;
    QString type; // SQL type as created: TEXT, REAL, INTEGER, BLOB (dates are ISO text)
};

struct Table {
    QString name;
    Db db = Db::Main;
    QVector<Column> columns;
    int indexOf(const QString& column) const;        // case-insensitive; -1 when missing
    const Column& column(const QString& name) const; // throws std::out_of_range when missing
    QStringList columnNames() const;
};

// All tables, in creation order.
const QVector<Table>& tables();
const Table& table(const QString& name); // case-insensitive; throws std::out_of_range for an unknown table

// "CREATE TABLE name (col TYPE, ...)" for the whole table, identifiers quoted.
QString createSql(const Table& t);
// "ALTER TABLE name ADD COLUMN col TYPE" for one column of the description.
QString addColumnSql(const QString& table, const QString& column);

// The positional columns of the two certificate position tables (the named ones follow them).
constexpr int kPositionColumns = 133;

} // namespace fx::schema
