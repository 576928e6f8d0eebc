// The rows a layout prints: a flat list, or parent groups with child rows (the shape commands).
#pragma once

#include "platform/db/Database.h"

#include <QVector>

namespace fx::report {

// One parent of a shaped result: the grouping fields in `parent`, the selected rows in `children`.
struct RowGroup {
    db::Row parent;
    QVector<db::Row> children;
};

struct ReportData {
    QVector<db::Row> rows;    // flat result
    QVector<RowGroup> groups; // shaped result (used when `shaped`)
    bool shaped = false;

    static ReportData flat(QVector<db::Row> r) { return ReportData{std::move(r), {}, false}; }
    static ReportData grouped(QVector<RowGroup> g) { return ReportData{{}, std::move(g), true}; }
    // Detail rows: the flat rows, or all children of all groups.
    int recordCount() const;
};

// Where a layout gets its rows when it is shown or printed. A command of the data environment opens its
// recordset on fetch() when it is closed and closes it on release() (the layout's Terminate).
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual ReportData fetch() = 0;
    // Reads up to `rows` more rows ahead of fetch(), so a long read can be spread over continuations; true
    // once fetch() has everything without reading. A source that reads at once is always done.
    virtual bool readSlice(int rows) {
        (void)rows;
        return true;
    }
    virtual void release() {}
};

// Fixed rows handed over by the caller (tests, benchmarks, layouts filled entirely by code).
class StaticData final : public DataSource {
public:
    explicit StaticData(ReportData d) : m_data(std::move(d)) {}
    ReportData fetch() override { return m_data; }

private:
    ReportData m_data;
};

// Builds a row from names and values, as the database layer would return it.
db::Row makeRow(const QStringList& names, const QVector<QVariant>& values);

} // namespace fx::report
