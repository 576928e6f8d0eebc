// A laid-out report: pass 1 places the bands on pages and resolves the values, pass 2 paints a page.
#pragma once

#include "platform/report/ReportLayout.h"

#include <QDateTime>
#include <QRect>
#include <QVector>

#include <memory>

class QPainter;

namespace fx::report {

// One control as it prints on a page: position in twips from the page's top-left corner, text resolved
// except the page placeholders, which pass 2 expands once the page count is known.
struct PageItem {
    // (Ordered so that a long report's thousands of items waste no padding.)
    QString name;
    QString text;
    QRect rect;
    QFont font;
    QColor foreColor, backColor, borderColor;
    int borderWidth = 15;
    Qt::Alignment alignment = Qt::AlignLeft;
    ControlKind kind = ControlKind::Label;
    ShapeKind shape = ShapeKind::Rectangle;
    PictureSizeMode sizeMode = PictureSizeMode::Stretch;
    bool expand = false; // a design caption holding "%p", "%P", "%D" or "%T"
    bool clip = true;    // false: data text, which may run past its box but is never cut
    bool borderVisible = true;
    bool wordWrap = true;
    bool printsOver = false; // the control's mark: it means to print over what lies beneath

    // An image's picture or a chart's bars; empty for every other item (most items are texts and lines,
    // which then carry no room for either).
    struct Art {
        QImage picture;
        BarChart chart;
    };
    std::shared_ptr<const Art> art;
    const QImage& picture() const;
    const BarChart& chart() const;
};

struct Page {
    QVector<PageItem> items;
};

// Lays out the pages of a document composed page by page, one at a time when they are asked for.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual Page page(int index) = 0;
};

class Document {
public:
    QString name; // the layout's name
    Orientation orientation = Orientation::Portrait;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QSize sizeTwips;
    QDateTime printedAt;                         // "%D" and "%T"
    bool paperNamed = true;                      // false: laid out on the printer's default paper
    int printableMargin = kPrintableMarginTwips; // the layout's, for the page check
    // Every page, as compose() lays them out; empty in a document composed page by page (a long report's
    // pages are laid out again as they are shown or printed, a few at a time: see page()).
    QVector<Page> pages;
    std::shared_ptr<PageSource> pageSource; // set in a document composed page by page
    int sourcePages = 0;                    // its page count

    int pageCount() const { return pageSource ? sourcePages : int(pages.size()); }
    // Page `index` (0-based): the stored page, or the page laid out again from the document's rows.
    Page page(int index) const;
    // Paints page `index` (0-based) with the painter's coordinates in twips: lines, shapes and pictures
    // first, then the texts (paintOrder in PageCheck.h).
    void paintPage(int index, QPainter& p) const;
    // Paints page `index` onto a device of `dotsPerInch` whose origin is the paper's corner.
    void render(int index, QPainter& p, double dotsPerInch) const;
    // The page on white paper at the given resolution (viewer, colour checks).
    QImage pageImage(int index, double dotsPerInch) const;
    // A placeholder caption as it prints on page `index`.
    QString expand(const QString& text, int index) const;
};

// Pass 1 over the given rows. The layout's Initialize runs first if it has not yet; text box formatters are
// called once per printed value, in printing order. A layout that names no paper is laid out on
// `defaultPaper` (the printer's).
Document compose(Layout& layout, const ReportData& data, const QDateTime& printedAt,
                 const QPageSize& defaultPaper = QPageSize(QPageSize::A4));
// Pass 1 over the rows of the layout's data source (none bound: no detail rows).
Document compose(Layout& layout, const QDateTime& printedAt,
                 const QPageSize& defaultPaper = QPageSize(QPageSize::A4));

// Pass 1 in steps, so a long report can show its progress and be given up between two steps.
class Composition {
public:
    // `pageByPage`: the document keeps no page; each is laid out again from the rows when it is shown or
    // printed (the layout must then outlive the document, and its formatters are not called again: the
    // texts they gave are kept).
    Composition(Layout& layout, ReportData data, const QDateTime& printedAt,
                const QPageSize& defaultPaper = QPageSize(QPageSize::A4), bool pageByPage = false);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;
    // Lays out up to `records` more detail records; true once the whole document is laid out.
    bool step(int records);
    int done() const;  // records laid out so far
    int total() const; // records in all
    Document take();   // the document, once step() returned true

private:
    std::shared_ptr<const ReportData> m_data;
    std::unique_ptr<class Composer> m_composer;
    bool m_pageByPage = false;
};

} // namespace fx::report
