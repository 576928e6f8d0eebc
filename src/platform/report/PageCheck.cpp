/*
 * Finds printing faults by working out, from the items of a composed page, the rectangles that
 * paintPage would cover. checkDocument runs checkPage on each page; checkPage measures the texts
 * first, then compares them with one another and with the pictures and strokes. checkComposed does
 * this for a composed document when the flag is on or a recorder lives, logs the findings if the
 * flag is on, and adds them to each live recorder. The flag and the chain of recorders are shared
 * by the whole process. Lengths are in twips.
 */
#include "platform/report/PageCheck.h"

#include "platform/report/TextFit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <memory>

namespace fx::report {

namespace {

// Half a twip of rounding in the painter's layout is no fault.
constexpr double kTolerance = 5;

bool isText(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::TextBox || k == ControlKind::Function;
}

bool isPicture(ControlKind k) {
    return k == ControlKind::Image || k == ControlKind::Chart;
}

// Metrics of each font met on a page, measured once.
class MetricsCache {
public:
    // The metrics sit behind shared pointers, so a returned reference stays good when a later
    // insert rehashes the table; it lives as long as the cache.
    const QFontMetricsF& of(const QFont& font) {
        const QString key = font.key();
        auto it = m_cache.find(key);
        if (it == m_cache.end()) it = m_cache.insert(key, std::make_shared<QFontMetricsF>(twipFont(font)));
        return **it;
    }

private:
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_cache;
};

// Where a text's letters print: the lines as the painter lays them out in the box, narrowed from the line
// boxes to the ink (cap height, descenders), so texts stacked at their line spacing do not count as touching.
struct TextGeometry {
    QRectF ink;     // the letters, unclipped
    QRectF painted; // what shows: the ink, cut to the box when the box clips
    int lines = 1;
};

TextGeometry textGeometry(const PageItem& it, const QString& text, const QFontMetricsF& fm) {
    // These must stay the flags paintPage gives drawText, or the check measures another layout
    // than the one printed. Only clipping differs: it is off here to get the full extent, and
    // `painted` applies it afterwards.
    int flags = int(it.alignment);
    if (!(it.alignment & Qt::AlignVertical_Mask)) flags |= Qt::AlignTop;
    if (it.wordWrap) flags |= Qt::TextWordWrap;
    flags |= Qt::TextDontClip;
    const QRectF box(it.rect);
    const QRectF laid = fm.boundingRect(box, flags, text);
    // tightBoundingRect measures a single line, so line breaks become spaces. Its top and bottom
    // are relative to the baseline, the top being negative for letters that rise above it.
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    const QRectF tight = fm.tightBoundingRect(oneLine);
    TextGeometry g;
    // The first line takes the font's height and each further one a line spacing: with height 200
    // and spacing 220, a laid height of 640 gives 440 / 220 + 1 = 3 lines.
    g.lines = std::max(1, qRound((laid.height() - fm.height()) / fm.lineSpacing()) + 1);
    // Top plus ascent is the first baseline, bottom minus descent the last one. With the top at
    // 100, an ascent of 180 and a tight top of -140, the ink starts at 140.
    const double top = laid.top() + fm.ascent() + tight.top();
    const double bottom = laid.bottom() - fm.descent() + tight.bottom();
    g.ink = QRectF(QPointF(laid.left(), std::min(top, bottom)), QPointF(laid.right(), std::max(top, bottom)));
    g.painted = it.clip ? g.ink.intersected(box) : g.ink;
    return g;
}

// Serves both axes. Against an outer range of 0 to 1000, an inner end of 1005 still passes and
// 1006 sticks out.
bool sticksOut(double inner0, double inner1, double outer0, double outer1) {
    return inner0 < outer0 - kTolerance || inner1 > outer1 + kTolerance;
}

QString faultName(PageFault f) {
    // There is no default case, so a compiler can warn when a new PageFault has no text here.
    switch (f) {
    case PageFault::TextDoesNotFit:
        return QStringLiteral("text does not fit its box");
    case PageFault::TextsOverlap:
        return QStringLiteral("texts overlap");
    case PageFault::TextOnPicture:
        return QStringLiteral("text on a picture");
    case PageFault::TextOnLine:
        return QStringLiteral("a line runs through a text");
    case PageFault::OutsidePrintableArea:
        return QStringLiteral("outside the printable area");
    case PageFault::NoPaperNamed:
        return QStringLiteral("the layout names no paper");
    }
    return {};
}

// The strokes of an item's border or line, as thin rectangles; diagonal lines and ellipses give none.
QVector<QRectF> strokes(const PageItem& it) {
    QVector<QRectF> out;
    const double w = std::max(it.borderWidth, 1);
    const QRectF r(it.rect);
    if (it.kind == ControlKind::Line) {
        // The stroke is centred on the line: at top 500 with width 20 it covers 490 to 510.
        // normalized() turns round a line whose width or height is negative.
        if (r.height() == 0)
            out << QRectF(r.left(), r.top() - w / 2, r.width(), w).normalized();
        else if (r.width() == 0)
            out << QRectF(r.left() - w / 2, r.top(), w, r.height()).normalized();
        return out;
    }
    const bool framed = it.borderVisible && (it.kind == ControlKind::Shape || it.kind == ControlKind::Image);
    // A rounded rectangle is taken with square corners.
    if (!framed || it.shape == ShapeKind::Ellipse) return out;
    // Top, bottom, left and right edge, each centred on the outline and longer by w, so that the
    // corners are covered.
    out << QRectF(r.left() - w / 2, r.top() - w / 2, r.width() + w, w)
        << QRectF(r.left() - w / 2, r.bottom() - w / 2, r.width() + w, w)
        << QRectF(r.left() - w / 2, r.top() - w / 2, w, r.height() + w)
        << QRectF(r.right() - w / 2, r.top() - w / 2, w, r.height() + w);
    return out;
}

// Where a picture paints: a zoomed picture keeps its shape inside the box; an empty box is where the
// picture will be.
QRectF pictureRect(const PageItem& it) {
    const QRectF r(it.rect);
    if (it.kind != ControlKind::Image || it.sizeMode != PictureSizeMode::Zoom || it.picture().isNull())
        return r;
    // Must match the Zoom case of paintImage. A square picture in a 3000 x 2000 box paints 2000 x
    // 2000, starting 500 from the left.
    const QSizeF s = QSizeF(it.picture().size()).scaled(r.size(), Qt::KeepAspectRatio);
    return QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

// The shared area must exceed the tolerance in both directions, so boxes that merely touch do not
// count.
bool overlaps(const QRectF& a, const QRectF& b) {
    const QRectF i = a.intersected(b);
    return i.width() > kTolerance && i.height() > kTolerance;
}

// The innermost live recorder, head of a chain linked through m_outer; null when none lives.
PageCheckRecorder* g_recorder = nullptr;

// The environment is read once, at the first call, and only the exact value 1 turns the check on.
// Later changes come through setPageCheckEnabled.
bool& enabledFlag() {
    static bool on = qEnvironmentVariable("FX_PAGE_CHECK") == QLatin1String("1");
    return on;
}

} // namespace

// Two passes keep the items' own order within each group: text, line, text, image gives 1, 3, 0,
// 2.
QVector<int> paintOrder(const Page& page) {
    QVector<int> order;
    order.reserve(page.items.size());
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < page.items.size(); ++i)
            if (isText(page.items[i].kind) == (pass == 1)) order << i;
    return order;
}

QString PageFinding::describe() const {
    QString s = QStringLiteral("%1 page %2: %3: %4").arg(layout).arg(page + 1).arg(faultName(fault), item);
    if (!other.isEmpty()) s += QStringLiteral(" / ") + other;
    // The text is appended to s instead of going into the template below, so a %1 printed on the
    // page is not replaced by a coordinate.
    if (!text.isEmpty()) s += QStringLiteral(" \"%1\"").arg(text);
    s += QStringLiteral(" at (%1, %2, %3 x %4) twips")
             .arg(qRound(where.left()))
             .arg(qRound(where.top()))
             .arg(qRound(where.width()))
             .arg(qRound(where.height()));
    return s;
}

QString describeAll(const QVector<PageFinding>& findings) {
    QStringList lines;
    for (const PageFinding& f : findings)
        lines << f.describe();
    return lines.join(u'\n');
}

QVector<PageFinding> checkPage(const Document& doc, int pageIndex) {
    QVector<PageFinding> out;
    if (pageIndex < 0 || pageIndex >= doc.pageCount()) return out;
    // page() may lay the page out anew, so it is fetched once; the item references below point
    // into this copy.
    const Page page = doc.page(pageIndex);
    auto add = [&](PageFault f, const PageItem& a, const PageItem* b, const QString& text, const QRectF& at) {
        out.push_back(PageFinding{doc.name, pageIndex, f, a.name, b ? b->name : QString(), text, at});
    };
    const QVector<int> order = paintOrder(page);
    // The inverse of order: 1, 3, 0, 2 becomes 2, 0, 3, 1.
    QVector<int> paintedAt(page.items.size());
    for (int k = 0; k < order.size(); ++k)
        paintedAt[order[k]] = k;

    struct Text {
        int index;
        QString text;
        TextGeometry g;
    };
    std::vector<Text> texts;
    MetricsCache metrics;
    const double m = doc.printableMargin;
    const QRectF printable(m, m, doc.sizeTwips.width() - 2 * m, doc.sizeTwips.height() - 2 * m);
    auto outside = [&](const QRectF& r) {
        return sticksOut(r.left(), r.right(), printable.left(), printable.right()) ||
               sticksOut(r.top(), r.bottom(), printable.top(), printable.bottom());
    };

    for (int i = 0; i < page.items.size(); ++i) {
        const PageItem& it = page.items[i];
        if (!isText(it.kind)) {
            // Lines may have a negative width or height, which would swap the edges that outside()
            // compares.
            const QRectF r = QRectF(it.rect).normalized();
            if (outside(r)) add(PageFault::OutsidePrintableArea, it, nullptr, {}, r);
            continue;
        }
        // Placeholders are expanded first, so the width measured is that of the page number or
        // date as printed.
        const QString text = it.expand ? doc.expand(it.text, pageIndex) : it.text;
        if (text.trimmed().isEmpty()) continue;
        const TextGeometry g = textGeometry(it, text, metrics.of(it.font));
        const QRectF box(it.rect);
        // Width is judged for every text, height only for clipped or multi-line ones: a single
        // unclipped line prints whole even when its box is lower than the letters.
        const bool wide = sticksOut(g.ink.left(), g.ink.right(), box.left(), box.right());
        const bool tall =
            (it.clip || g.lines > 1) && sticksOut(g.ink.top(), g.ink.bottom(), box.top(), box.bottom());
        if (wide || tall) add(PageFault::TextDoesNotFit, it, nullptr, text, g.ink);
        // Uses the painted part, since ink cut off by the box cannot reach the margin.
        if (outside(g.painted)) add(PageFault::OutsidePrintableArea, it, nullptr, text, g.painted);
        texts.push_back(Text{i, text, g});
    }

    // Texts over texts: a sweep down the page keeps the pairs to those that share a height.
    std::vector<int> byTop(texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
        byTop[k] = int(k);
    std::sort(byTop.begin(), byTop.end(),
              [&](int a, int b) { return texts[a].g.painted.top() < texts[b].g.painted.top(); });
    for (size_t x = 0; x < byTop.size(); ++x) {
        const Text& a = texts[byTop[x]];
        for (size_t y = x + 1; y < byTop.size(); ++y) {
            const Text& b = texts[byTop[y]];
            // Tops ascend, so once one text starts at or below a's bottom, the rest do too.
            if (b.g.painted.top() >= a.g.painted.bottom()) break;
            const PageItem& ia = page.items[a.index];
            const PageItem& ib = page.items[b.index];
            // One text marked printsOver is enough to excuse the pair.
            if (ia.printsOver || ib.printsOver) continue;
            // The inner quotes complete those describe() puts around the text, giving "A" / "B".
            if (overlaps(a.g.painted, b.g.painted))
                add(PageFault::TextsOverlap, ia, &ib, a.text + QStringLiteral("\" / \"") + b.text,
                    a.g.painted.intersected(b.g.painted));
        }
    }

    // Texts on pictures and lines.
    for (int i = 0; i < page.items.size(); ++i) {
        const PageItem& pic = page.items[i];
        if (isText(pic.kind)) continue;
        const QRectF where = pictureRect(pic);
        const QVector<QRectF> lines = strokes(pic);
        for (const Text& t : texts) {
            const PageItem& ti = page.items[t.index];
            if (ti.printsOver) continue;
            if (isPicture(pic.kind) && overlaps(t.g.painted, where)) {
                const bool under = paintedAt[i] > paintedAt[t.index];
                add(PageFault::TextOnPicture, ti, &pic,
                    under ? t.text + QStringLiteral(" (under it)") : t.text, t.g.painted.intersected(where));
                // A text on a picture is one finding; the picture's frame is not tested as well.
                continue;
            }
            for (const QRectF& s : lines)
                if (overlaps(t.g.painted, s)) {
                    add(PageFault::TextOnLine, ti, &pic, t.text, t.g.painted.intersected(s));
                    // One finding per text and item, even if several edges cross the text.
                    break;
                }
        }
    }
    return out;
}

QVector<PageFinding> checkDocument(const Document& doc) {
    QVector<PageFinding> out;
    // This fault concerns the whole layout, so it comes once, before the pages' findings, with the
    // layout's name as item and the full sheet as place.
    if (!doc.paperNamed)
        out.push_back(PageFinding{doc.name,
                                  0,
                                  PageFault::NoPaperNamed,
                                  doc.name,
                                  {},
                                  {},
                                  QRectF(QPointF(0, 0), QSizeF(doc.sizeTwips))});
    for (int p = 0; p < doc.pageCount(); ++p)
        out += checkPage(doc, p);
    return out;
}

bool pageCheckEnabled() {
    return enabledFlag();
}

void setPageCheckEnabled(bool on) {
    enabledFlag() = on;
}

PageCheckRecorder::PageCheckRecorder() : m_outer(g_recorder) {
    g_recorder = this;
}

// Recorders must be destroyed in reverse order of creation, as nested locals are; otherwise
// g_recorder could be set back to one that is gone.
PageCheckRecorder::~PageCheckRecorder() {
    g_recorder = m_outer;
}

QStringList PageCheckRecorder::layouts() const {
    return m_layouts;
}

void PageCheckRecorder::clear() {
    m_findings.clear();
    m_layouts.clear();
}

void checkComposed(const Document& doc) {
    // Checking a document composed page by page lays its pages out again, so the work is skipped
    // when nobody wants the result.
    if (!enabledFlag() && !g_recorder) return;
    const QVector<PageFinding> found = checkDocument(doc);
    if (enabledFlag())
        for (const PageFinding& f : found)
            qWarning().noquote() << "page check:" << f.describe();
    // Outer recorders receive the findings too. The layout's name is added even without findings,
    // which shows that it was composed.
    for (PageCheckRecorder* r = g_recorder; r; r = r->m_outer) {
        r->m_findings += found;
        r->m_layouts << doc.name;
    }
}

} // namespace fx::report
