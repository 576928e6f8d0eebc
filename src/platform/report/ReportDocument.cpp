#include "platform/report/ReportDocument.h"

#include "platform/report/DisplayFormat.h"
#include "platform/ui/Fonts.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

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

QString numberText(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
        return QString::number(qint64(std::round(v)));
    return QString::number(v, 'g', 15);
}

class Composer {
public:
    Composer(Layout& l, const ReportData& d, const QDateTime& at) : m_layout(l), m_data(d) {
        m_doc.name = l.name();
        m_doc.orientation = l.orientation;
        m_doc.pageSize = l.pageSize;
        m_doc.sizeTwips = l.pageSizeTwips();
        m_doc.printedAt = at;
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

    Document run() {
        const int n = int(m_records.size());
        beginPage();
        if (m_reportHeader) place(m_reportHeader, n ? &m_records[0] : nullptr, 0, n);
        if (!m_pageHeaderPlaced) placePageHeader();
        for (int i = 0; i < n; ++i) {
            const int changed = i == 0 ? 0 : firstChangedLevel(i - 1, i);
            if (i > 0) closeGroups(i - 1, changed);
            for (int lv = changed; lv < m_levels; ++lv)
                if (Section* h = m_groupHeaders[lv]; h && h->visible)
                    place(h, &m_records[i], m_groupStart[lv][i], m_groupEnd[lv][i]);
            if (m_detail && !m_records[i].noDetail) {
                place(m_detail, &m_records[i], i, i + 1);
                if (m_pageFirst < 0) m_pageFirst = i;
                m_pageLast = i;
            }
        }
        if (n > 0) closeGroups(n - 1, 0);
        if (m_reportFooter) place(m_reportFooter, n ? &m_records[n - 1] : nullptr, 0, n);
        finishPage();
        return std::move(m_doc);
    }

private:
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

    // The outermost grouping level whose key differs between two records; m_levels when none does.
    int firstChangedLevel(int a, int b) const {
        for (int lv = 0; lv < m_levels; ++lv)
            if (m_keys[lv][a] != m_keys[lv][b]) return lv;
        return m_levels;
    }

    void groupRanges() {
        const int n = int(m_records.size());
        m_keys.assign(m_levels, {});
        m_groupStart.assign(m_levels, std::vector<int>(n));
        m_groupEnd.assign(m_levels, std::vector<int>(n));
        for (int lv = 0; lv < m_levels; ++lv) {
            m_keys[lv].reserve(n);
            for (const auto& r : m_records)
                m_keys[lv].push_back(key(lv, r));
        }
        for (int lv = 0; lv < m_levels; ++lv) {
            int start = 0;
            for (int i = 1; i <= n; ++i) {
                if (i == n || firstChangedLevel(i - 1, i) <= lv) {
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

    int bodyBottom() const {
        return m_doc.sizeTwips.height() - m_layout.bottomMargin - (m_pageFooter ? m_pageFooter->height : 0);
    }

    void beginPage() {
        m_doc.pages.append(Page{});
        m_y = m_layout.topMargin;
        m_pageHasBody = false;
        m_pageHeaderPlaced = false;
        m_pageFirst = m_pageLast = -1;
        // The report header comes before the first page header.
        if (m_doc.pages.size() > 1 || !m_reportHeader) placePageHeader();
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
        if (m_pageHeader && m_pageHeaderPlaced) output(m_pageHeader, m_pageHeaderY, first, a, b);
        if (m_pageFooter) output(m_pageFooter, bodyBottom(), last, a, b);
    }

    void place(Section* s, const Record* rec, int a, int b) {
        if (m_y + s->height > bodyBottom() && m_pageHasBody) {
            finishPage();
            beginPage();
        }
        output(s, m_y, rec, a, b);
        m_y += s->height;
        m_pageHasBody = true;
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

    void output(Section* s, int y, const Record* rec, int a, int b) {
        Page& page = m_doc.pages.last();
        for (auto& c : s->controls()) {
            if (!c.visible) continue;
            PageItem it;
            it.name = c.name;
            it.kind = c.kind;
            it.rect = QRect(c.left, y + c.top, c.width, c.height);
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
            switch (c.kind) {
            case ControlKind::Label:
                it.text = c.caption;
                it.expand = c.caption.contains(u'%');
                break;
            case ControlKind::TextBox: {
                const QVariant v = lookup(rec, c.field);
                it.text = formatValue(v, c.format);
                if (c.formatter) it.text = c.formatter(v, it.text);
                break;
            }
            case ControlKind::Function:
                it.text = aggregate(c, a, b);
                break;
            case ControlKind::Image:
                it.picture = c.picture;
                break;
            case ControlKind::Line:
            case ControlKind::Shape:
                break;
            }
            page.items.push_back(std::move(it));
        }
    }

    Layout& m_layout;
    const ReportData& m_data;
    Document m_doc;
    std::vector<Record> m_records;
    int m_levels = 0;
    std::vector<Section*> m_groupHeaders, m_groupFooters;
    Section *m_reportHeader = nullptr, *m_pageHeader = nullptr, *m_detail = nullptr;
    Section *m_pageFooter = nullptr, *m_reportFooter = nullptr;
    std::vector<std::vector<QString>> m_keys;
    std::vector<std::vector<int>> m_groupStart, m_groupEnd;
    int m_y = 0, m_pageHeaderY = 0;
    bool m_pageHasBody = false, m_pageHeaderPlaced = false;
    int m_pageFirst = -1, m_pageLast = -1;
};

// Fonts are sized in twips because the painter draws in twips: 1 pt = 20 twips. Names in Indian scripts
// take their letters from the script fonts behind the control's own.
QFont twipFont(const QFont& f) {
    QFont out = ui::withScriptFallbacks(f);
    const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    out.setPixelSize(std::max(1, qRound(pt * kTwipsPerPoint)));
    return out;
}

void paintImage(QPainter& p, const PageItem& it) {
    if (it.picture.isNull()) return;
    const QRectF r(it.rect);
    switch (it.sizeMode) {
    case PictureSizeMode::Stretch:
        p.drawImage(r, it.picture);
        break;
    case PictureSizeMode::Zoom: {
        QSizeF s = QSizeF(it.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), it.picture);
        break;
    }
    case PictureSizeMode::Clip: {
        // At the old designer's 15 twips per pixel, cut at the control's edges.
        p.save();
        p.setClipRect(r);
        p.drawImage(QRectF(r.topLeft(), QSizeF(it.picture.size()) * 15.0), it.picture);
        p.restore();
        break;
    }
    }
}

} // namespace

Document compose(Layout& layout, const ReportData& data, const QDateTime& printedAt) {
    layout.initialize();
    return Composer(layout, data, printedAt).run();
}

Document compose(Layout& layout, const QDateTime& printedAt) {
    layout.initialize();
    const ReportData data = layout.dataSource() ? layout.dataSource()->fetch() : ReportData{};
    return Composer(layout, data, printedAt).run();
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

void Document::paintPage(int index, QPainter& p) const {
    if (index < 0 || index >= pages.size()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& it : pages[index].items) {
        const QRectF r(it.rect);
        QPen border(it.borderColor, it.borderWidth);
        border.setCapStyle(Qt::FlatCap);
        border.setJoinStyle(Qt::MiterJoin);
        switch (it.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox:
        case ControlKind::Function: {
            if (it.backColor.isValid() && it.backColor.alpha() > 0) p.fillRect(r, it.backColor);
            p.setFont(twipFont(it.font));
            p.setPen(it.foreColor);
            int flags = int(it.alignment);
            if (!(it.alignment & Qt::AlignVertical_Mask)) flags |= Qt::AlignTop;
            if (it.wordWrap) flags |= Qt::TextWordWrap;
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
