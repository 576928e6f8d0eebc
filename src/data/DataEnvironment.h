// DataEnvironment1: the thirteen named commands the report layouts read their rows through.
#pragma once

#include "platform/db/Database.h"
#include "platform/report/ReportData.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace fx::data {

enum class CommandKind { Sql, Shape, Table };

// One command with its parameters and its recordset. A layout bound to it reads the recordset as it
// stands, or opens it with the parameter values set at that moment; the layout's Terminate closes it.
class Command final : public report::DataSource {
public:
    Command(db::Connection& db, int position, QString name, CommandKind kind, QString text, int parameters,
            QStringList groupFields = {});

    int position() const { return m_position; } // from 1
    QString name() const { return m_name; }
    CommandKind kind() const { return m_kind; }
    // The statement: for a shape command its child selection, for a table command the table's name.
    QString text() const { return m_text; }
    // Shape commands: the fields that make one parent per distinct combination.
    QStringList groupFields() const { return m_groupFields; }

    // Replaces the statement of the one command whose text the filling code chooses (KA_Summary): it must
    // be one of the caller's fixed selections, with every value as a "?" parameter. Closes the recordset
    // and makes one empty parameter per "?". Other commands refuse (std::logic_error).
    void setText(const QString& sql);

    // A command of the same statement and parameter values with no recordset of its own yet: a sheet
    // bound to it reads its own rows, whatever later prints do to this command.
    std::unique_ptr<Command> unopenedCopy() const;

    int parameterCount() const { return int(m_params.size()); }
    // Parameters count from 0; dates as QDate (stored as ISO text). Out of range: std::out_of_range.
    void setParameter(int pos, const QVariant& value);
    QVariant parameter(int pos) const;

    // The recordset: open runs the statement with the parameters as they are now (reopening if open).
    void open();
    void close();
    bool isOpen() const { return m_result.has_value(); }
    int recordCount();                  // opens a closed recordset first
    const report::ReportData& result(); // opens a closed recordset first

    report::ReportData fetch() override { return result(); }
    // Opens the recordset `rows` rows at a time (the statement stays open in between); true once open.
    bool readSlice(int rows) override;
    void release() override { close(); }

private:
    QString selectText() const;
    db::Connection& m_db;
    int m_position;
    QString m_name;
    CommandKind m_kind;
    QString m_text;
    QVector<QVariant> m_params;
    QStringList m_groupFields;
    std::optional<report::ReportData> m_result;
    std::optional<db::Statement> m_reading; // a recordset being opened by readSlice
    QVector<db::Row> m_readRows;
};

class DataEnvironment {
public:
    static constexpr int kCommandCount = 13;
    // Every command reads the given (main) database, which must outlive the environment.
    explicit DataEnvironment(db::Connection& main);

    Command& command(int position);        // 1..13; std::out_of_range otherwise
    Command& command(const QString& name); // case-insensitive; std::out_of_range when unknown
    Command* find(const QString& name);
    void closeAll();

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};

// Groups rows into one parent per distinct combination of the fields (parents in the order of those
// values, children in the order the rows came in): what the shape commands compute.
QVector<report::RowGroup> groupRows(const QVector<db::Row>& rows, const QStringList& fields);

} // namespace fx::data
