/*
 * Holds the reports' queries as named commands and turns their rows into flat or grouped report
 * data. A command runs its statement with its current parameters, either in one go through open or
 * piecemeal through readSlice; both paths end in the same stored result, which stays until close
 * or a reopening. Shape commands pass their rows through groupRows, so the grouping happens in
 * memory and not in SQL. DataEnvironment builds the fixed list once and hands out commands by
 * position or name.
 */
#include "data/DataEnvironment.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace fx::data {

// The parameters start as that many empty values, so the count given must match the "?" marks in
// the text.
Command::Command(db::Connection& db, int position, QString name, CommandKind kind, QString text,
                 int parameters, QStringList groupFields)
    : m_db(db), m_position(position), m_name(std::move(name)), m_kind(kind), m_text(std::move(text)),
      m_params(parameters), m_groupFields(std::move(groupFields)) {}

std::unique_ptr<Command> Command::unopenedCopy() const {
    auto copy = std::make_unique<Command>(m_db, m_position, m_name, m_kind, m_text, int(m_params.size()),
                                          m_groupFields);
    // The constructor makes only empty parameters, so the values are carried over here. From then
    // on a change to either command's parameters leaves the other alone, but both use the same
    // connection, which must outlive the copy.
    copy->m_params = m_params;
    return copy;
}

void Command::setText(const QString& sql) {
    if (m_name.compare(QStringLiteral("KA_Summary"), Qt::CaseInsensitive) != 0)
        throw std::logic_error("only KA_Summary takes a statement chosen at run time");
    close();
    m_text = sql;
    // Every question mark counts, even one inside a quoted literal, so the statement may use "?"
    // for parameters only. A text with "between ? and ?" and "result=?" gets three. Earlier values
    // are dropped and must be set again.
    m_params = QVector<QVariant>(int(sql.count(u'?')));
}

void Command::setParameter(int pos, const QVariant& value) {
    if (pos < 0 || pos >= m_params.size())
        throw std::out_of_range("command " + m_name.toStdString() + " has no parameter " +
                                std::to_string(pos));
    // A recordset that is already complete keeps its rows; the new value takes effect at the next
    // open.
    m_params[pos] = value;
    // A recordset half read by readSlice was for the old value.
    m_reading.reset();
    // Rows already collected go with the statement, or the next slice would add rows for the new
    // value to those of the old one.
    m_readRows.clear();
}

// Unlike setParameter, a position out of range isn't an error here: it gives an invalid QVariant.
QVariant Command::parameter(int pos) const {
    return pos >= 0 && pos < m_params.size() ? m_params[pos] : QVariant();
}

// For a table command m_text is a table name, which can't be bound as a parameter and is quoted as
// an identifier instead. Other kinds hold complete SQL.
QString Command::selectText() const {
    // A table's rows in the order they were stored, as the old database gave them.
    if (m_kind == CommandKind::Table)
        return QStringLiteral("SELECT * FROM ") + db::quoteIdent(m_text) + QStringLiteral(" ORDER BY rowid");
    return m_text;
}

void Command::open() {
    // Also drops a half-finished readSlice. As m_result is set last, a statement that throws
    // leaves the command closed, not holding old or partial rows.
    close();
    // A report keeps its rows until its window closes: each in one block, packed as it is read.
    db::Statement st = m_db.prepare(selectText());
    st.bindAll(m_params);
    QVector<db::Row> rows;
    while (st.step())
        rows.append(st.row().packed());
    m_result = m_kind == CommandKind::Shape ? report::ReportData::grouped(groupRows(rows, m_groupFields))
                                            : report::ReportData::flat(rows);
}

void Command::close() {
    m_result.reset();
    m_reading.reset();
    m_readRows.clear();
}

// True comes only when a step finds no more rows. With 200 rows and slices of 100, the first two
// calls return false and the third, which adds nothing, returns true. A slice of zero or less
// counts as one row, so each call makes progress.
bool Command::readSlice(int rows) {
    if (m_result) return true;
    if (!m_reading) {
        m_reading.emplace(m_db.prepare(selectText()));
        m_reading->bindAll(m_params);
    }
    for (int i = 0; i < std::max(rows, 1); ++i) {
        if (!m_reading->step()) {
            QVector<db::Row> all = std::move(m_readRows);
            m_reading.reset();
            m_readRows.clear();
            m_result = m_kind == CommandKind::Shape
                           ? report::ReportData::grouped(groupRows(all, m_groupFields))
                           : report::ReportData::flat(std::move(all));
            return true;
        }
        m_readRows.append(m_reading->row().packed());
    }
    return false;
}

int Command::recordCount() {
    return result().recordCount();
}

// The reference points into m_result and is good only until the command is closed or reopened. If
// readSlice was partway, open starts again from the first row.
const report::ReportData& Command::result() {
    if (!m_result) open();
    return *m_result;
}

// The map sorts the parents by key, the first field counting most. Grouping "Pass", "Fail", "PASS"
// by that one field gives "Fail" with one child, then "Pass" with two. No rows give no groups.
QVector<report::RowGroup> groupRows(const QVector<db::Row>& rows, const QStringList& fields) {
    auto names = std::make_shared<const QStringList>(fields);
    // Keyed by the field values as text without case; ISO dates sort as dates.
    std::map<QStringList, report::RowGroup> groups;
    for (const db::Row& r : rows) {
        QStringList key;
        QVector<QVariant> values;
        for (const QString& f : fields) {
            values << r.value(f);
            key << db::noCaseKey(r.text(f)); // "Pass" and "PASS" are one group
        }
        auto it = groups.find(key);
        // The parent takes its values from the first row of its group, so that row's spelling is
        // the one kept.
        if (it == groups.end()) it = groups.emplace(key, report::RowGroup{db::Row(names, values), {}}).first;
        it->second.children.append(r);
    }
    QVector<report::RowGroup> out;
    out.reserve(int(groups.size()));
    for (auto& [key, g] : groups)
        out.append(std::move(g));
    return out;
}

DataEnvironment::DataEnvironment(db::Connection& main) {
    using K = CommandKind;
    // The %1 leaves room for a further condition: the first shape command fills it with nothing
    // and has two parameters, the other adds the result as a third.
    const QString shapeSelect =
        QStringLiteral("Select serialno,vehicleno,make,model,oavg,validtill,testdate,result from reading "
                       "where testdate between ? "
                       "and ?%1 order by serialno, rowid");
    // Positions follow the order of these calls, so inserting or moving an entry renumbers those
    // after it for callers of command(int).
    auto add = [&](QString name, K kind, QString text, int params, QStringList group = {}) {
        m_commands.push_back(std::make_unique<Command>(main, int(m_commands.size()) + 1, std::move(name),
                                                       kind, std::move(text), params, std::move(group)));
    };
    add(QStringLiteral("Certificate"), K::Sql, QStringLiteral("Select * from reading where serialno=?"), 1);
    add(QStringLiteral("Grouping_by_dte_and_result"), K::Shape, shapeSelect.arg(QString()), 2,
        {QStringLiteral("testdate"), QStringLiteral("result")});
    add(QStringLiteral("dbyr"), K::Table, QStringLiteral("Customer"), 0);
    add(QStringLiteral("FeeSummary"), K::Sql,
        QStringLiteral("select * from feesummary where dte between ? and ? order by rowid"), 2);
    add(QStringLiteral("Resultdtewise_Grouping"), K::Shape,
        shapeSelect.arg(QStringLiteral(" and result=?") + db::kNoCase), 3,
        {QStringLiteral("Testdate"), QStringLiteral("Result")});
    add(QStringLiteral("MasterList"), K::Sql,
        QStringLiteral("select * from master order by make%1, rowid").arg(db::kNoCase), 0);
    add(QStringLiteral("Temp"), K::Sql,
        QStringLiteral("select * from tempreading where testdate=? order by serialno, rowid"), 1);
    add(QStringLiteral("DelhiSummary"), K::Table, QStringLiteral("DelhiSummary"), 0);
    add(QStringLiteral("Kerala"), K::Table, QStringLiteral("Tempreading"), 0);
    // Only a starting statement: setText may replace it, and the parameter count then follows the
    // new text.
    add(QStringLiteral("KA_Summary"), K::Sql, QStringLiteral("select * from reading order by rowid"), 0);
    add(QStringLiteral("GJ_SUM"), K::Table, QStringLiteral("GJ_SUM"), 0);
    add(QStringLiteral("RepMadurai"), K::Table, QStringLiteral("repmad"), 0);
    add(QStringLiteral("Dailysummary1"), K::Sql,
        QStringLiteral("select * from reading where testdate between ? and ? order by rowid"), 2);
}

Command& DataEnvironment::command(int position) {
    if (position < 1 || position > int(m_commands.size()))
        throw std::out_of_range("no data environment command " + std::to_string(position));
    // Positions count from 1 and the vector from 0: position 13 is element 12, while 0 and 14 are
    // refused above.
    return *m_commands[position - 1];
}

// Returns null for an unknown name, which command(name) turns into an exception.
Command* DataEnvironment::find(const QString& name) {
    for (auto& c : m_commands)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

Command& DataEnvironment::command(const QString& name) {
    if (Command* c = find(name)) return *c;
    throw std::out_of_range("no data environment command " + name.toStdString());
}

// Reaches only the commands in this list; copies made by unopenedCopy keep their rows. Parameter
// values stay set.
void DataEnvironment::closeAll() {
    for (auto& c : m_commands)
        c->close();
}

} // namespace fx::data
