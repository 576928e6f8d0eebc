/*
 * Adds the recurring parts of report layouts to sections the caller supplies or to the layout
 * itself. Tables, pairs and grids are described by plain arrays plus a style; the helpers walk
 * them, compute each position in twips and create a text box for a bound field or a label for
 * fixed text. Grid cells get their row number appended to name and field, and numberedRow() reads
 * it back from the name. NameMatcher collects the names a fill compares, so check() belongs after
 * the fill has run.
 */
#include "platform/report/LayoutBuilder.h"

namespace fx::report {

std::unique_ptr<Layout> newLayout(const QString& name, const QString& command, int pt) {
    auto l = std::make_unique<Layout>(name);
    l->dataMember = command;
    l->defaultFont = QFont(QString::fromLatin1(kReportFontFamily), pt);
    return l;
}

bool named(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// The name is recorded before the comparison, so one that never matches is still looked up by
// check(). The pointer itself is kept, so `wanted` must stay alive until then, as a string literal
// does.
bool NameMatcher::operator()(const QString& name, const char* wanted) {
    m_wanted.insert(wanted);
    return named(name, wanted);
}

bool NameMatcher::check() const {
    bool all = true;
    for (const char* w : m_wanted) {
        const QString name = QLatin1String(w);
        // unknownName() stands before `all` on purpose: the other way round, && would skip the
        // call after the first failure and later unknown names would go unreported.
        if (!m_layout.control(name) && !m_layout.section(name)) all = m_layout.unknownName(name) && all;
    }
    return all;
}

Control& addTitle(Section& s, const QString& name, const QString& caption, int left, int top, int width,
                  int height, qreal pt) {
    return s.addLabel(name, caption, left, top, width, height).sized(pt, true).centred();
}

void addCentredLines(Section& s, std::initializer_list<const char*> names, int left, int top, int width,
                     int step, int height) {
    int i = 0;
    for (const char* n : names) {
        s.addLabel(QLatin1String(n), QString(), left, top + i * step, width, height)
            .centred()
            .sized(i == 0 ? 12 : 10, i == 0);
        ++i;
    }
}

Control& addPageFooter(Layout& l, const QString& caption, int left, int top, int width, int height,
                       int sectionHeight) {
    return l.addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), sectionHeight)
        .addLabel(QStringLiteral("LbPage"), caption, left, top, width, height)
        .aligned(Qt::AlignRight);
}

// Kinds other than these four are all named "Section".
void addEmptySections(Layout& l, std::initializer_list<SectionKind> kinds) {
    for (SectionKind k : kinds) {
        const char* name = k == SectionKind::PageHeader     ? "PageHeader"
                           : k == SectionKind::PageFooter   ? "PageFooter"
                           : k == SectionKind::ReportHeader ? "ReportHeader"
                           : k == SectionKind::ReportFooter ? "ReportFooter"
                                                            : "Section";
        l.addSection(k, QLatin1String(name), 0);
    }
}

// The count lives inside the formatter and goes up by one at each call, whatever the value. It has
// no reset; a fresh count needs a new formatter.
ValueFormatter runningNumbers(const QString& suffix) {
    return [n = 0, suffix](const QVariant&, const QString&) mutable { return QString::number(++n) + suffix; };
}

void numberRowsInLandscape(Layout& l, const QString& detail, const QString& box, const QString& suffix) {
    // The formatter is made inside the callback, so each initialization numbers from 1 again. The
    // names are captured by value because the callback outlives this call.
    l.onInitialize = [detail, box, suffix](Layout& x) {
        x.orientation = Orientation::Landscape;
        x.setFormatter(detail, box, runningNumbers(suffix));
    };
}

void addColumns(Section* head, Section& detail, std::span<const Column> columns, const ColumnStyle& st) {
    int n = 0;
    for (const Column& c : columns) {
        // Counted for each column, even one with its own heading name, so LbHead3 belongs to the
        // third column.
        ++n;
        if (head) {
            const QString name = c.headName       ? QLatin1String(c.headName)
                                 : st.headByField ? QStringLiteral("LbHead") + QLatin1String(c.field)
                                                  : QStringLiteral("LbHead%1").arg(n);
            Control& h = head->addLabel(name, QString::fromUtf8(c.head), c.left + st.headInset, st.headTop,
                                        c.width - st.headTrim, st.headHeight);
            if (st.headPoints > 0)
                h.sized(st.headPoints, true);
            else
                h.bold();
            h.alignment = c.align | st.headAlign;
        }
        // With the default style a column at 1000, 800 wide, gets a cell at 1000 that is 760 wide;
        // the trim keeps neighbouring texts apart.
        const int left = c.left + st.cellInset;
        const int width = c.width - st.cellTrim;
        Control& cell =
            c.field && *c.field
                ? detail.addTextBox(QLatin1String(c.box), QLatin1String(c.field), left, st.cellTop, width,
                                    st.cellHeight, QLatin1String(c.format))
                : detail.addLabel(QLatin1String(c.box), st.fixedText, left, st.cellTop, width, st.cellHeight);
        cell.alignment = c.align;
        // Growing applies to bound text boxes; a label with fixed text keeps its height even when
        // the style lets cells grow.
        cell.canGrow = st.cellsGrow && cell.kind == ControlKind::TextBox;
        if (st.oneLine) cell.oneLine();
    }
}

// Overwrites each `left`, so it has to run before the columns go to addColumns(). From 100, widths
// 500 and 700 give lefts 100 and 600.
void placeSideBySide(std::span<Column> columns, int left) {
    for (Column& c : columns) {
        c.left = left;
        left += c.width;
    }
}

int columnsWidth(std::span<const Column> columns) {
    int width = 0;
    for (const Column& c : columns)
        width += c.width;
    return width;
}

// A pair without a label still takes a row, and rows advance by `step` whatever the height. Three
// pairs from 1000 at step 260 return 1780, which can be the `top` of the next block.
int addPairs(Section& s, std::span<const Pair> pairs, int top, const PairStyle& st) {
    for (const Pair& p : pairs) {
        if (p.label) {
            Control& l = s.addLabel(QLatin1String(p.label), QLatin1String(p.caption), st.labelLeft, top,
                                    st.labelWidth, st.height);
            if (st.oneLine) l.oneLine();
        }
        Control& v =
            p.field && *p.field
                ? s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), st.boxLeft, top, st.boxWidth,
                               st.height, QLatin1String(p.format))
                : s.addLabel(QLatin1String(p.box), st.fixedText, st.boxLeft, top, st.boxWidth, st.height);
        if (st.oneLine) v.oneLine();
        top += st.step;
    }
    return top;
}

void addGrid(Section& s, std::span<const GridColumn> columns, const GridStyle& st) {
    for (const GridColumn& c : columns) {
        Control& head = s.addLabel(QLatin1String(c.head), QString::fromUtf8(c.caption), c.left, st.headTop,
                                   c.width, st.headHeight)
                            .bold();
        if (st.centredHeads) head.centred();
        if (st.oneLine) head.oneLine();
    }
    for (int r = 1; r <= st.rows; ++r) {
        const QString n = QString::number(r);
        // Rows count from 1, so the first sits at rowsTop itself; with rowsTop 600 and rowHeight
        // 250, row 3 starts at 1100.
        const int top = st.rowsTop + (r - 1) * st.rowHeight;
        for (const GridColumn& c : columns) {
            // A null field makes the cell a label showing the row number and suffix; otherwise row
            // 3 is bound to the field name followed by 3.
            Control& cell = !c.field
                                ? s.addLabel(QLatin1String(c.prefix) + n, n + st.numberSuffix, c.left, top,
                                             c.width, st.rowHeight)
                                : s.addTextBox(QLatin1String(c.prefix) + n, QLatin1String(c.field) + n,
                                               c.left, top, c.width, st.rowHeight, QLatin1String(c.format));
            if (st.oneLine) cell.oneLine();
        }
    }
}

namespace {
// What follows the prefix must be a number as a whole: with "txtK" and 10 rows, "txtK7" gives 7,
// while "txtK", "txtK7a" and "txtK12" give 0.
int rowAfter(const QString& name, QLatin1String prefix, int rows) {
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) return 0;
    bool ok = false;
    const int r = name.mid(prefix.size()).toInt(&ok);
    return ok && r >= 1 && r <= rows ? r : 0;
}
} // namespace

// Rows start at 1, so 0 can mean no match and the search goes on. A shorter prefix does no harm:
// "txt" leaves "K7" of "txtK7", which is no number, and "txtK" gets its turn.
int numberedRow(const QString& name, std::initializer_list<const char*> prefixes, int rows) {
    for (const char* p : prefixes)
        if (const int r = rowAfter(name, QLatin1String(p), rows)) return r;
    return 0;
}

int numberedRow(const QString& name, std::span<const GridColumn> columns, int rows) {
    for (const GridColumn& c : columns)
        if (const int r = rowAfter(name, QLatin1String(c.prefix), rows)) return r;
    return 0;
}

} // namespace fx::report
