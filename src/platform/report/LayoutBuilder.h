// What the certificate, statement and service layouts share: a new layout on its paper, titles, centred
// station lines, page footers, tables of columns, caption and value pairs, rows numbered as they print and
// grids of numbered trial rows. Controls take their font and alignment fluently (Control::sized, bold,
// centred, oneLine, grows).
#pragma once

#include "platform/report/ReportLayout.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_set>

namespace fx::report {

// A layout in the report font at `pt` points, bound (by name, for the record) to `command`.
std::unique_ptr<Layout> newLayout(const QString& name, const QString& command, int pt);

// Case-insensitive, as control names are compared everywhere.
bool named(const QString& name, const char* wanted);

// Matches control names while a fill walks the layout with forEachControl, and remembers every name it was
// asked for: check() then reports each that names no control of the layout, as a setter reports an unknown
// name (a warning; under strict names it throws), so a mistyped name in a fill fails its tests.
class NameMatcher {
public:
    explicit NameMatcher(const Layout& layout) : m_layout(layout) {}
    bool operator()(const QString& name, const char* wanted);
    bool check() const; // true when every name asked for is there
private:
    const Layout& m_layout;
    std::unordered_set<const char*> m_wanted; // string literals, by address
};

// A heading label: bold at `pt`, centred across its box.
Control& addTitle(Section& s, const QString& name, const QString& caption, int left, int top, int width,
                  int height, qreal pt = 14);

// Empty labels of `names` one under the other, `step` twips apart and centred across `width` from `left`:
// the first at 12 points and bold, the others at 10 (the station's name and address lines).
void addCentredLines(Section& s, std::initializer_list<const char*> names, int left, int top, int width,
                     int step = 320, int height = 280);

// The page footer: LbPage with `caption` ("Page %p of %P"), right-aligned.
Control& addPageFooter(Layout& l, const QString& caption, int left, int top, int width, int height = 260,
                       int sectionHeight = 400);

// The sections of the given kinds with height 0 (a layout that has no page header or footer of its own).
void addEmptySections(Layout& l, std::initializer_list<SectionKind> kinds);

// A formatter that prints 1, 2, 3 … (each followed by `suffix`) in place of the value, one a row.
ValueFormatter runningNumbers(const QString& suffix = {});

// On Initialize: landscape, and running numbers in the text box `box` of the section `detail`.
void numberRowsInLandscape(Layout& l, const QString& detail, const QString& box, const QString& suffix = {});

// One column of a table: a heading in the header section and a control in the detail section.
struct Column {
    const char* head;  // the heading's caption
    const char* box;   // the detail control's name
    const char* field; // the bound field; null or empty: a label with the table's fixed text
    int left = 0, width = 0;
    const char* format = "";
    Qt::Alignment align = Qt::AlignLeft;
    const char* headName = nullptr; // null: named by the table's style
};

// How a table's headings and cells sit in their columns. The headings are named LbHead1, LbHead2 … (or
// LbHead<field> with headByField).
struct ColumnStyle {
    ColumnStyle() = default;
    ColumnStyle(int top, int height) : headTop(top), headHeight(height) {}
    int headTop = 0, headHeight = 300;
    int headInset = 0;    // the heading's box starts this far into the column …
    int headTrim = 0;     // … and is this much narrower than the column
    qreal headPoints = 0; // 0: the section's size
    bool headByField = false;
    Qt::Alignment headAlign = {}; // added to the column's alignment
    int cellTop = 20, cellHeight = 260;
    int cellInset = 0, cellTrim = 40;
    bool cellsGrow = false; // a long value takes the lines it needs and the row grows with it
    bool oneLine = false;   // cells print on one line
    QString fixedText;      // the caption of a column without a field
};

// `head` may be null: a table without headings.
void addColumns(Section* head, Section& detail, std::span<const Column> columns, const ColumnStyle& style);

// The columns placed side by side from `left`, each as wide as it says.
void placeSideBySide(std::span<Column> columns, int left);

// How wide the columns are together.
int columnsWidth(std::span<const Column> columns);

// A caption label and its value, side by side.
struct Pair {
    const char* label; // null: no caption (a value that continues the row above)
    const char* caption;
    const char* box;
    const char* field; // null or empty: a label with the pairs' fixed text
    const char* format = "";
};

struct PairStyle {
    PairStyle(int captionLeft, int captionWidth, int valueLeft, int valueWidth, int rowHeight, int rowStep)
        : labelLeft(captionLeft), labelWidth(captionWidth), boxLeft(valueLeft), boxWidth(valueWidth),
          height(rowHeight), step(rowStep) {}
    int labelLeft = 0, labelWidth = 0;
    int boxLeft = 0, boxWidth = 0;
    int height = 260, step = 260;
    bool oneLine = false;
    QString fixedText;
};

// The pairs one under the other from `top`; returns the top of the row after the last.
int addPairs(Section& s, std::span<const Pair> pairs, int top, const PairStyle& style);

// One column of a grid of numbered rows: cells named prefix1, prefix2 …, bound to field1, field2 …
struct GridColumn {
    const char* head;    // the heading's name
    const char* caption; // the heading's caption (UTF-8)
    const char* prefix;
    const char* field; // null: the row's number
    const char* format;
    int left, width;
};

struct GridStyle {
    GridStyle(int headingTop, int headingHeight, int firstRowTop, int rowStep, int rowCount)
        : headTop(headingTop), headHeight(headingHeight), rowsTop(firstRowTop), rowHeight(rowStep),
          rows(rowCount) {}
    int headTop = 0, headHeight = 300;
    int rowsTop = 0, rowHeight = 250, rows = 0;
    QString numberSuffix; // after the row's number: "1."
    bool oneLine = false;
    bool centredHeads = false;
};

void addGrid(Section& s, std::span<const GridColumn> columns, const GridStyle& style);

// The row of a numbered cell ("txtK7" → 7) among the prefixes, from 1 to `rows`; 0 for any other name.
int numberedRow(const QString& name, std::initializer_list<const char*> prefixes, int rows);
int numberedRow(const QString& name, std::span<const GridColumn> columns, int rows);

} // namespace fx::report
