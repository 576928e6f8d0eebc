#include "platform/report/ReportDocument.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/PageCheck.h"
#include "platform/report/TextFit.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace fx::report {

namespace {

// One detail record: a flat row, or a child row with its parent. A shaped parent without children still
// prints its group header and footer, through a record that prints no detail.
struct Record {
    const db::Row* child = nullptr;
    const db::Row* parent = nullptr;
    int parentIndex = -1;
    bool noDetail = false;
};

QVariant lookup(const Record* r, const QString& field) {
    if (!r || field.isEmpty()) return {};
    if (r->child && r->child->has(field)) return r->child->value(field);
    if (r->parent && r->parent->has(field)) return r->parent->value(field);
    return {};
}

// No space, comma or line break: a text that breakLines could only cut between characters.
bool isOneWord(const QString& text) {
    for (QChar c : text)
        if (c == u' ' || c == u',' || c == u'\n') return false;
    return true;
}

QString numberText(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
        return QString::number(qint64(std::round(v)));
    return QString::number(v, 'g', 15);
}

} // namespace

class Composer {
public:
    Composer(Layout& l, const ReportData& d, const QDateTime& at, const QPageSize& defaultPaper,
             bool pageByPage = false)
        : m_layout(l), m_data(d), m_pageByPage(pageByPage) {
        m_doc.name = l.name();
        m_doc.orientation = l.orientation;
        m_doc.pageSize = l.paperOr(defaultPaper);
        m_doc.sizeTwips = l.pageSizeTwips(defaultPaper);
        m_doc.printedAt = at;
        m_doc.paperNamed = l.paper.has_value();
        m_doc.printableMargin = l.printableMargin;
        m_levels = l.groupLevels();
        for (int i = 0; i < m_levels; ++i) {
            m_groupHeaders.push_back(l.section(SectionKind::GroupHeader, i));
            m_groupFooters.push_back(l.section(SectionKind::GroupFooter, i));
        }
        m_reportHeader = visibleSection(SectionKind::ReportHeader);
        m_pageHeader = visibleSection(SectionKind::PageHeader);
        m_detail = visibleSection(SectionKind::Detail);
        m_pageFooter = visibleSection(SectionKind::PageFooter);
        m_reportFooter = visibleSection(SectionKind::ReportFooter);
        flatten();
        groupRanges();
    }

    int total() const { return int(m_records.size()); }
    int done() const { return m_next; }

    // Lays out up to `budget` records; true when the document is complete.
    bool step(int budget) {
        const int n = int(m_records.size());
        if (!m_started) {
            m_started = true;
            beginPage();
            if (m_reportHeader) place(m_reportHeader, n ? &m_records[0] : nullptr, 0, n);
            if (!m_pageHeaderPlaced) placePageHeader();
        }
        for (int end = std::min(n, m_next + std::max(1, budget)); m_next < end; ++m_next) {
            if (m_pageByPage && !m_replaying &&
                (m_checkpoints.empty() || m_checkpoints.back().pageIndex < m_pageIndex))
                m_checkpoints.push_back(checkpoint());
            record(m_next);
        }
        if (m_next < n) return false;
        if (!m_finished) {
            m_finished = true;
            if (n > 0) closeGroups(n - 1, 0);
            if (m_reportFooter) {
                keepFooterWithLastLines(m_reportFooter->height);
                place(m_reportFooter, n ? &m_records[n - 1] : nullptr, 0, n);
            }
            finishPage();
        }
        return true;
    }

    // A document composed page by page keeps the composer, which lays its pages out again.
    Document take() { return m_pageByPage ? m_doc : std::move(m_doc); }
    int pageCount() const { return m_pageCount; }

    // Page `index` laid out again: from the state at the first record boundary on it (or the nearest page
    // before it that has one) up to the page's end. Formatters are not called again; their texts are kept.
    Page replay(int index) {
        auto it = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), index,
                                   [](int i, const Checkpoint& c) { return i < c.pageIndex; });
        restore(it == m_checkpoints.begin() ? Checkpoint{} : *std::prev(it));
        m_replaying = true;
        m_wanted = index;
        m_haveWanted = false;
        while (!m_haveWanted && !step(1)) {
        }
        m_replaying = false;
        Page p = std::move(m_wantedPage);
        m_wantedPage = Page{};
        return p;
    }

private:
    // Where composing stands between two records, with the items the current page holds so far.
    struct Checkpoint {
        int y = 0, pageHeaderY = 0;
        bool pageHasBody = false, pageHeaderPlaced = false;
        int pageFirst = -1, pageLast = -1;
        int lastPlacedItem = 0, lastPlacedTop = 0, lastPlacedRecord = -1;
        int next = 0;
        bool started = false, finished = false;
        int pageIndex = -1;
        int formatted = 0;
        Page page;
    };

    Checkpoint checkpoint() const {
        return Checkpoint{m_y,        m_pageHeaderY,    m_pageHasBody,   m_pageHeaderPlaced, m_pageFirst,
                          m_pageLast, m_lastPlacedItem, m_lastPlacedTop, m_lastPlacedRecord, m_next,
                          m_started,  m_finished,       m_pageIndex,     m_formatted,        m_page};
    }

    void restore(const Checkpoint& c) {
        m_y = c.y;
        m_pageHeaderY = c.pageHeaderY;
        m_pageHasBody = c.pageHasBody;
        m_pageHeaderPlaced = c.pageHeaderPlaced;
        m_pageFirst = c.pageFirst;
        m_pageLast = c.pageLast;
        m_lastPlacedItem = c.lastPlacedItem;
        m_lastPlacedTop = c.lastPlacedTop;
        m_lastPlacedRecord = c.lastPlacedRecord;
        m_next = c.next;
        m_started = c.started;
        m_finished = c.finished;
        m_pageIndex = c.pageIndex;
        m_formatted = c.formatted;
        m_page = c.page;
    }

    // A finished page: kept, counted (page by page) or, when it is the one laid out again, handed over.
    void emitPage() {
        // The page is complete: it keeps no room to grow (a long report holds thousands of pages).
        m_page.items.squeeze();
        if (m_replaying) {
            if (m_pageIndex == m_wanted) {
                m_wantedPage = std::move(m_page);
                m_haveWanted = true;
            }
        } else if (m_pageByPage) {
            m_pageCount = m_pageIndex + 1;
        } else {
            m_doc.pages.append(std::move(m_page));
        }
        m_page = Page{};
    }

    // A text box's formatter, called once per printed value; laid out again, the text it gave.
    QString formatted(const Control& c, const QVariant& v, const QString& text) {
        if (m_replaying) {
            const int k = m_formatted++;
            if (k >= int(m_formatEnds.size())) return c.formatter(v, text);
            const int from = k == 0 ? 0 : m_formatEnds[k - 1];
            return m_formatTexts.mid(from, m_formatEnds[k] - from);
        }
        QString t = c.formatter(v, text);
        if (m_pageByPage) {
            m_formatTexts += t;
            m_formatEnds.push_back(int(m_formatTexts.size()));
        }
        ++m_formatted;
        return t;
    }

    void record(int i) {
        const int changed = i == 0 ? 0 : firstChangedLevel(i);
        if (i > 0) closeGroups(i - 1, changed);
        const bool detail = m_detail && !m_records[i].noDetail;
        for (int lv = changed; lv < m_levels; ++lv) {
            Section* h = m_groupHeaders[lv];
            if (!h || !h->visible) continue;
            // What must share the page with a header: the headers inside it and the first detail row.
            int keep = 0;
            if (h->keepWithNext) {
                for (int inner = lv + 1; inner < m_levels; ++inner)
                    if (Section* x = m_groupHeaders[inner]; x && x->visible) keep += x->height;
                if (detail) keep += m_detail->height;
                // When header and what follows cannot share even an empty page, moving would not help.
                const int room =
                    bodyBottom() - m_layout.topMargin - (m_pageHeader ? m_pageHeader->height : 0);
                if (h->height + keep > room) keep = 0;
            }
            place(h, &m_records[i], m_groupStart[lv][i], m_groupEnd[lv][i], keep);
        }
        if (detail) {
            place(m_detail, &m_records[i], i, i + 1);
            if (m_pageFirst < 0) m_pageFirst = i;
            m_pageLast = i;
            m_lastPlacedRecord = i;
        }
    }

    // A report footer (the signature, the totals) that no longer fits on the page does not go to the next
    // page alone: the last body lines go with it. Those are the last section placed, or of a section that
    // grew over the page its last kFooterKeepLines lines; nothing moves when that would leave the page
    // empty or not fit the next one.
    void keepFooterWithLastLines(int footerHeight) {
        static constexpr int kFooterKeepLines = 2;
        if (m_y + footerHeight <= bodyBottom() || !m_pageHasBody) return;
        QVector<PageItem>& items = m_page.items;
        const int first = std::clamp(m_lastPlacedItem, 0, int(items.size()));
        std::vector<int> tops;
        for (int i = first; i < items.size(); ++i) {
            const ControlKind k = items[i].kind;
            if (k == ControlKind::Label || k == ControlKind::TextBox || k == ControlKind::Function)
                tops.push_back(items[i].rect.top());
        }
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        const bool whole = int(tops.size()) <= kFooterKeepLines;
        const int cut = whole ? m_lastPlacedTop : tops[tops.size() - kFooterKeepLines];
        const int moved = m_y - cut;
        if (moved <= 0 || moved + footerHeight > emptyPageRoom()) return;
        QVector<PageItem> carried, kept;
        for (int i = 0; i < items.size(); ++i)
            (i >= first && items[i].rect.top() >= cut ? carried : kept).push_back(std::move(items[i]));
        if (kept.isEmpty()) {
            for (PageItem& it : carried) // the page would be left empty: put everything back
                kept.push_back(std::move(it));
            items = std::move(kept);
            return;
        }
        items = std::move(kept);
        // A whole detail record that moves prints on the next page's record range.
        const int record =
            whole && m_lastPlacedRecord >= 0 && m_lastPlacedRecord == m_pageLast ? m_pageLast : -1;
        if (record >= 0) m_pageLast = m_pageFirst == record ? (m_pageFirst = -1) : record - 1;
        newPage();
        for (PageItem& it : carried) { // (`items` is the old page's, and may be stale after newPage)
            it.rect.translate(0, m_y - cut);
            m_page.items.push_back(std::move(it));
        }
        if (record >= 0) m_pageFirst = m_pageLast = record;
        m_y += moved;
        m_pageHasBody = true;
    }

    Section* visibleSection(SectionKind k) const {
        Section* s = m_layout.section(k);
        return s && s->visible ? s : nullptr;
    }

    void flatten() {
        if (!m_data.shaped) {
            m_records.reserve(m_data.rows.size());
            for (const auto& r : m_data.rows)
                m_records.push_back(Record{&r, nullptr, -1, false});
            return;
        }
        for (int g = 0; g < m_data.groups.size(); ++g) {
            const RowGroup& grp = m_data.groups[g];
            if (grp.children.isEmpty()) m_records.push_back(Record{nullptr, &grp.parent, g, true});
            for (const auto& c : grp.children)
                m_records.push_back(Record{&c, &grp.parent, g, false});
        }
    }

    QString key(int level, const Record& r) const {
        const Section* h = m_groupHeaders[level];
        QString k;
        if (m_data.shaped) k = QString::number(r.parentIndex);
        if (h)
            for (const auto& f : h->groupFields)
                k += QChar(0x1f) + lookup(&r, f).toString();
        return k;
    }

    // The outermost grouping level whose key differs between record i - 1 and record i; m_levels when none
    // does.
    int firstChangedLevel(int i) const { return m_changed[i]; }

    void groupRanges() {
        const int n = int(m_records.size());
        m_groupStart.assign(m_levels, std::vector<int>(n));
        m_groupEnd.assign(m_levels, std::vector<int>(n));
        // Each record's keys are compared with its predecessor's as they are made: only the level where the
        // two part is kept, not a text per record and level (tens of MB on a long history).
        m_changed.assign(n, m_levels);
        std::vector<QString> previous(m_levels), current(m_levels);
        for (int i = 0; i < n; ++i) {
            for (int lv = 0; lv < m_levels; ++lv)
                current[lv] = key(lv, m_records[i]);
            if (i > 0) {
                int lv = 0;
                while (lv < m_levels && current[lv] == previous[lv])
                    ++lv;
                m_changed[i] = lv;
            }
            std::swap(previous, current);
        }
        for (int lv = 0; lv < m_levels; ++lv) {
            int start = 0;
            for (int i = 1; i <= n; ++i) {
                if (i == n || firstChangedLevel(i) <= lv) {
                    for (int j = start; j < i; ++j) {
                        m_groupStart[lv][j] = start;
                        m_groupEnd[lv][j] = i;
                    }
                    start = i;
                }
            }
        }
    }

    void closeGroups(int last, int downTo) {
        for (int lv = m_levels - 1; lv >= downTo; --lv)
            if (Section* f = m_groupFooters[lv]; f && f->visible)
                place(f, &m_records[last], m_groupStart[lv][last], m_groupEnd[lv][last]);
    }

    // The body's height on a page that holds nothing yet but its page header.
    int emptyPageRoom() const {
        return bodyBottom() - m_layout.topMargin - (m_pageHeader ? m_pageHeader->height : 0);
    }

    int bodyBottom() const {
        return m_doc.sizeTwips.height() - m_layout.bottomMargin - (m_pageFooter ? m_pageFooter->height : 0);
    }

    void beginPage() {
        m_page = Page{};
        ++m_pageIndex;
        m_y = m_layout.topMargin;
        m_pageHasBody = false;
        m_pageHeaderPlaced = false;
        m_pageFirst = m_pageLast = -1;
        // The report header comes before the first page header.
        if (m_pageIndex > 0 || !m_reportHeader) placePageHeader();
    }

    void placePageHeader() {
        m_pageHeaderPlaced = true;
        if (!m_pageHeader) return;
        m_pageHeaderY = m_y;
        m_y += m_pageHeader->height;
    }

    void finishPage() {
        // Page header and footer are filled last, when the page's records are known.
        const Record* first = m_pageFirst >= 0 ? &m_records[m_pageFirst] : nullptr;
        const Record* last = m_pageLast >= 0 ? &m_records[m_pageLast] : nullptr;
        const int a = m_pageFirst < 0 ? 0 : m_pageFirst, b = m_pageLast < 0 ? 0 : m_pageLast + 1;
        if (m_pageHeader && m_pageHeaderPlaced)
            putItems(items(m_pageHeader, first, a, b).items, m_pageHeaderY);
        if (m_pageFooter) putItems(items(m_pageFooter, last, a, b).items, bodyBottom());
        emitPage();
    }

    void newPage() {
        finishPage();
        beginPage();
    }

    // A body section at the current position. A section that does not fit goes to the next page whole,
    // unless it grew with its text: then it runs on, each piece where the page has room for it.
    void place(Section* s, const Record* rec, int a, int b, int keep = 0) {
        SectionItems built = items(s, rec, a, b);
        // A detail row that grew by a few lines (a list's row) still goes over whole: it is never cut
        // between pages. A longer one (a statement's list of numbers) runs on, so no page is left half empty.
        const bool row = s == m_detail && built.height <= emptyPageRoom() / 4;
        const bool whole = !built.grew || keep > 0 || row;
        if (m_y + built.height + keep > bodyBottom() && m_pageHasBody && whole) newPage();
        markPlacement();
        if (m_y + built.height <= bodyBottom() || !built.grew) {
            putItems(built.items, m_y);
            m_y += built.height;
            m_pageHasBody = true;
            return;
        }
        std::stable_sort(built.items.begin(), built.items.end(),
                         [](const PageItem& x, const PageItem& y) { return x.rect.top() < y.rect.top(); });
        int offset = 0; // the section's y at the top of the current page's part
        for (PageItem& it : built.items) {
            const int top = m_y + it.rect.top() - offset;
            if (top + it.rect.height() > bodyBottom() && (m_pageHasBody || it.rect.top() > offset)) {
                newPage();
                markPlacement();
                offset = it.rect.top();
            }
            it.rect.translate(0, m_y - offset);
            m_pageHasBody = true;
            m_page.items.push_back(std::move(it));
        }
        m_y += built.height - offset;
    }

    // Where the section being placed starts on the current page (what a report footer may take along).
    void markPlacement() {
        m_lastPlacedItem = int(m_page.items.size());
        m_lastPlacedTop = m_y;
        m_lastPlacedRecord = -1;
    }

    void putItems(QVector<PageItem> list, int y) {
        Page& page = m_page;
        for (PageItem& it : list) {
            it.rect.translate(0, y);
            page.items.push_back(std::move(it));
        }
    }

    QString aggregate(const Control& c, int a, int b) const {
        double sum = 0;
        int count = 0;
        for (int i = a; i < b; ++i) {
            const Record& r = m_records[i];
            if (r.noDetail) continue;
            if (c.field.isEmpty()) {
                ++count;
                continue;
            }
            const QVariant v = lookup(&r, c.field);
            if (v.isNull()) continue;
            ++count;
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok) sum += d;
        }
        const double value = c.function == FunctionKind::Count ? count : sum;
        return c.format.isEmpty() ? numberText(value) : formatValue(value, c.format);
    }

    struct SectionItems {
        QVector<PageItem> items; // tops relative to the section's top
        int height = 0;          // the section's height after growing
        bool grew = false;
    };

    SectionItems items(Section* s, const Record* rec, int a, int b) {
        SectionItems out;
        out.height = s->height;
        struct Growth {
            int bottom, extra;
        };
        std::vector<Growth> growths;
        std::vector<int> designTops; // each item's control's top, which decides what moves below a growth
        for (auto& c : s->controls()) {
            if (!c.visible) continue;
            PageItem it;
            it.name = c.name;
            it.kind = c.kind;
            it.rect = QRect(c.left, c.top, c.width, c.height);
            it.font = c.font;
            it.foreColor = c.foreColor;
            it.backColor = c.backColor;
            it.borderColor = c.borderColor;
            it.borderWidth = c.borderWidth;
            it.borderVisible = c.borderVisible;
            it.alignment = c.alignment;
            it.wordWrap = c.wordWrap;
            it.shape = c.shape;
            it.sizeMode = c.sizeMode;
            it.printsOver = c.printsOver;
            bool data = true;
            switch (c.kind) {
            case ControlKind::Label:
                it.text = c.caption;
                data = c.caption != c.designCaption || c.fitCaption;
                it.expand = !data && c.caption.contains(u'%');
                break;
            case ControlKind::TextBox: {
                const QVariant v = lookup(rec, c.field);
                it.text = formatValue(v, c.format);
                if (c.formatter) it.text = formatted(c, v, it.text);
                break;
            }
            case ControlKind::Function:
                it.text = aggregate(c, a, b);
                break;
            case ControlKind::Image:
                if (!c.picture.isNull())
                    it.art = std::make_shared<const PageItem::Art>(PageItem::Art{c.picture, {}});
                data = false;
                break;
            case ControlKind::Chart:
                it.art = std::make_shared<const PageItem::Art>(PageItem::Art{{}, c.chart});
                data = false;
                break;
            case ControlKind::Line:
            case ControlKind::Shape:
                data = false;
                break;
            }
            const bool text = c.kind == ControlKind::Label || c.kind == ControlKind::TextBox ||
                              c.kind == ControlKind::Function;
            // A text that grows breaks into lines between its words; one word (a category "DELIVARYVAN")
            // is not cut but fitted to its line like a text that does not grow.
            const bool grows =
                text && data && c.canGrow && c.kind != ControlKind::Function &&
                (!isOneWord(it.text) || fitText(it.text, it.font, it.rect.size(), false).wordWrap);
            if (grows) {
                // One item per line, so the lines can run onto the next page.
                const QStringList lines = breakLines(it.text, it.font, it.rect.width());
                const int lh = lineHeight(it.font);
                const int grown = std::max(c.height, int(lines.size()) * lh);
                if (grown > c.height) growths.push_back({c.top + c.height, grown - c.height});
                for (int k = 0; k < lines.size(); ++k) {
                    PageItem line = it;
                    line.text = lines[k];
                    line.wordWrap = false;
                    line.clip = false;
                    line.rect = QRect(c.left, c.top + k * lh, c.width, k + 1 < lines.size() ? lh : c.height);
                    out.items.push_back(std::move(line));
                    designTops.push_back(c.top);
                }
                continue;
            }
            if (text && data && !it.text.isEmpty()) {
                const FittedText fitted =
                    fitText(it.text, it.font, it.rect.size(), c.wordWrap && c.kind != ControlKind::Function,
                            &metricsOf(c));
                it.font = fitted.font;
                it.wordWrap = fitted.wordWrap;
                it.clip = false;
            }
            out.items.push_back(std::move(it));
            designTops.push_back(c.top);
        }
        if (growths.empty()) return out;
        // Boxes side by side (the columns of a row) grow together: of those ending at one height the
        // tallest decides.
        std::sort(growths.begin(), growths.end(), [](const Growth& x, const Growth& y) {
            return x.bottom != y.bottom ? x.bottom < y.bottom : x.extra > y.extra;
        });
        growths.erase(std::unique(growths.begin(), growths.end(),
                                  [](const Growth& x, const Growth& y) { return x.bottom == y.bottom; }),
                      growths.end());
        // What lies below a grown box moves down by its growth; a line or frame reaching across the box's
        // foot (a column's rule, a row's frame) stretches with it.
        out.grew = true;
        for (int i = 0; i < out.items.size(); ++i) {
            PageItem& it = out.items[i];
            const bool stretches = it.kind == ControlKind::Line || it.kind == ControlKind::Shape;
            const int designBottom = designTops[i] + it.rect.height();
            int shift = 0, stretch = 0;
            for (const Growth& g : growths) {
                if (designTops[i] >= g.bottom)
                    shift += g.extra;
                else if (stretches && designBottom >= g.bottom)
                    stretch += g.extra;
            }
            it.rect.translate(0, shift);
            it.rect.setHeight(it.rect.height() + stretch);
        }
        for (const Growth& g : growths)
            out.height += g.extra;
        return out;
    }

    // The metrics of a control's font in twips, measured once for the report.
    const QFontMetricsF& metricsOf(const Control& c) {
        auto it = m_metrics.find(&c);
        if (it == m_metrics.end()) it = m_metrics.emplace(&c, twipFontOf(c.font).metrics).first;
        return it->second;
    }

    Layout& m_layout;
    const ReportData& m_data;
    Document m_doc;
    std::vector<Record> m_records;
    int m_levels = 0;
    std::vector<Section*> m_groupHeaders, m_groupFooters;
    Section *m_reportHeader = nullptr, *m_pageHeader = nullptr, *m_detail = nullptr;
    Section *m_pageFooter = nullptr, *m_reportFooter = nullptr;
    std::vector<int> m_changed; // per record: firstChangedLevel(i)
    std::vector<std::vector<int>> m_groupStart, m_groupEnd;
    int m_y = 0, m_pageHeaderY = 0;
    bool m_pageHasBody = false, m_pageHeaderPlaced = false;
    int m_pageFirst = -1, m_pageLast = -1;
    int m_lastPlacedItem = 0, m_lastPlacedTop = 0, m_lastPlacedRecord = -1;
    int m_next = 0;
    bool m_started = false, m_finished = false;
    Page m_page;          // the page being laid out
    int m_pageIndex = -1; // its index
    // Page by page: the finished pages are counted, not kept; a page is laid out again from the checkpoint
    // taken at the first record boundary on it.
    bool m_pageByPage = false;
    int m_pageCount = 0;
    std::vector<Checkpoint> m_checkpoints;
    QString m_formatTexts;         // the formatters' texts one after another
    std::vector<int> m_formatEnds; // where each ends in m_formatTexts
    int m_formatted = 0;           // formatter texts given so far
    bool m_replaying = false, m_haveWanted = false;
    int m_wanted = -1;
    Page m_wantedPage;
    std::unordered_map<const Control*, QFontMetricsF> m_metrics; // each control's font, measured once
};

const QImage& PageItem::picture() const {
    static const QImage none;
    return art ? art->picture : none;
}

const BarChart& PageItem::chart() const {
    static const BarChart none;
    return art ? art->chart : none;
}

namespace {

void paintImage(QPainter& p, const PageItem& it) {
    if (it.picture().isNull()) return;
    const QRectF r(it.rect);
    switch (it.sizeMode) {
    case PictureSizeMode::Stretch:
        p.drawImage(r, it.picture());
        break;
    case PictureSizeMode::Zoom: {
        QSizeF s = QSizeF(it.picture().size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), it.picture());
        break;
    }
    case PictureSizeMode::Clip: {
        // At the old designer's 15 twips per pixel, cut at the control's edges.
        p.save();
        p.setClipRect(r);
        p.drawImage(QRectF(r.topLeft(), QSizeF(it.picture().size()) * 15.0), it.picture());
        p.restore();
        break;
    }
    }
}

} // namespace

Document compose(Layout& layout, const ReportData& data, const QDateTime& printedAt,
                 const QPageSize& defaultPaper) {
    layout.initialize();
    Composer c(layout, data, printedAt, defaultPaper);
    c.step(c.total());
    Document doc = c.take();
    checkComposed(doc);
    return doc;
}

Document compose(Layout& layout, const QDateTime& printedAt, const QPageSize& defaultPaper) {
    layout.initialize();
    const ReportData data = layout.dataSource() ? layout.dataSource()->fetch() : ReportData{};
    return compose(layout, data, printedAt, defaultPaper);
}

namespace {

// The pages of a document composed page by page: its rows and composer, and the last few pages laid out
// (the viewer's page and its neighbours; a printer asks for one page after the other).
class ComposedPages final : public PageSource {
public:
    ComposedPages(std::shared_ptr<const ReportData> data, std::unique_ptr<Composer> composer)
        : m_data(std::move(data)), m_composer(std::move(composer)) {}

    Page page(int index) override {
        for (const auto& [i, p] : m_cache)
            if (i == index) return p;
        Page p = m_composer->replay(index);
        m_cache.emplace_front(index, p);
        if (m_cache.size() > kCachedPages) m_cache.pop_back();
        return p;
    }

private:
    static constexpr size_t kCachedPages = 3;
    std::shared_ptr<const ReportData> m_data; // the rows the composer reads
    std::unique_ptr<Composer> m_composer;
    std::deque<std::pair<int, Page>> m_cache;
};

} // namespace

Composition::Composition(Layout& layout, ReportData data, const QDateTime& printedAt,
                         const QPageSize& defaultPaper, bool pageByPage)
    : m_data(std::make_shared<const ReportData>(std::move(data))), m_pageByPage(pageByPage) {
    layout.initialize();
    m_composer = std::make_unique<Composer>(layout, *m_data, printedAt, defaultPaper, pageByPage);
}

Composition::~Composition() = default;

bool Composition::step(int records) {
    return m_composer->step(records);
}
int Composition::done() const {
    return m_composer ? m_composer->done() : 0;
}
int Composition::total() const {
    return m_composer ? m_composer->total() : 0;
}
Document Composition::take() {
    Document doc = m_composer->take();
    if (m_pageByPage) {
        doc.sourcePages = m_composer->pageCount();
        doc.pageSource = std::make_shared<ComposedPages>(m_data, std::move(m_composer));
    }
    checkComposed(doc);
    return doc;
}

QString Document::expand(const QString& text, int index) const {
    QString t = text;
    const QLocale c = QLocale::c();
    t.replace(QStringLiteral("%p"), QString::number(index + 1));
    t.replace(QStringLiteral("%P"), QString::number(pageCount()));
    if (t.contains(QStringLiteral("%D")))
        t.replace(QStringLiteral("%D"), c.toString(printedAt.date(), QStringLiteral("dddd, MMMM dd, yyyy")));
    if (t.contains(QStringLiteral("%T")))
        t.replace(QStringLiteral("%T"), c.toString(printedAt.time(), QStringLiteral("hh:mm:ss AP")));
    return t;
}

Page Document::page(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    return pageSource ? pageSource->page(index) : pages[index];
}

void Document::paintPage(int index, QPainter& p) const {
    if (index < 0 || index >= pageCount()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const Page page = this->page(index);
    const QFont* current = nullptr; // the painter's font, set only when an item's differs
    for (int i : paintOrder(page)) {
        const PageItem& it = page.items[i];
        const QRectF r(it.rect);
        QPen border(it.borderColor, it.borderWidth);
        border.setCapStyle(Qt::FlatCap);
        border.setJoinStyle(Qt::MiterJoin);
        switch (it.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Function: {
            if (it.backColor.isValid() && it.backColor.alpha() > 0) p.fillRect(r, it.backColor);
            if (const QFont& f = twipFontOf(it.font).font; &f != current) {
                p.setFont(f);
                current = &f;
            }
            p.setPen(it.foreColor);
            int flags = int(it.alignment);
            if (!(it.alignment & Qt::AlignVertical_Mask)) flags |= Qt::AlignTop;
            if (it.wordWrap) flags |= Qt::TextWordWrap;
            if (!it.clip) flags |= Qt::TextDontClip;
            p.drawText(r, flags, it.expand ? expand(it.text, index) : it.text);
            break;
        }
        case ControlKind::Line:
            p.setPen(border);
            p.drawLine(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
            break;
        case ControlKind::Shape:
            p.setPen(it.borderVisible ? border : QPen(Qt::NoPen));
            p.setBrush(it.backColor.isValid() ? QBrush(it.backColor) : QBrush(Qt::NoBrush));
            if (it.shape == ShapeKind::Ellipse)
                p.drawEllipse(r);
            else if (it.shape == ShapeKind::RoundedRectangle)
                p.drawRoundedRect(r, 150, 150);
            else
                p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        case ControlKind::Chart:
            paintBarChart(p, r, it.chart(), it.font);
            current = nullptr; // the chart set fonts of its own
            break;
        case ControlKind::Image:
            paintImage(p, it);
            if (it.borderVisible) {
                p.setPen(border);
                p.drawRect(r);
            }
            break;
        }
    }
    p.restore();
}

void Document::render(int index, QPainter& p, double dotsPerInch) const {
    p.save();
    const double s = dotsPerInch / kTwipsPerInch;
    p.scale(s, s);
    paintPage(index, p);
    p.restore();
}

QImage Document::pageImage(int index, double dotsPerInch) const {
    const double s = dotsPerInch / kTwipsPerInch;
    QImage img(std::max(1, qRound(sizeTwips.width() * s)), std::max(1, qRound(sizeTwips.height() * s)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    render(index, p, dotsPerInch);
    return img;
}

} // namespace fx::report
