// The page check: what a composed page would print wrongly (cut or overflowing text, texts over texts, text
// where a picture is, anything outside the printable area), found from the boxes the engine paints.
#pragma once

#include "platform/report/ReportDocument.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace fx::report {

enum class PageFault {
    TextDoesNotFit, // wrapped text taller than its box, one-line text wider than it, or a design caption cut
    TextsOverlap,   // two texts whose painted rectangles overlap
    TextOnPicture,  // a text where an image or chart paints (under it when the picture paints later)
    TextOnLine,     // a line or a frame's edge runs through a text
    OutsidePrintableArea, // painted closer to the paper's edge than the layout's printable margin
    NoPaperNamed          // the layout takes whatever paper the printer has
};

struct PageFinding {
    QString layout;
    int page = 0; // 0-based
    PageFault fault = PageFault::TextDoesNotFit;
    QString item, other;      // control names; `other` for the two-item faults
    QString text;             // the text concerned, as it prints
    QRectF where;             // twips from the page's corner: the painted rectangle (or the overlap)
    QString describe() const; // one line: layout, page, fault, names and text
};

// Every fault on one page, or on all pages, of a composed document.
QVector<PageFinding> checkPage(const Document& doc, int page);
QVector<PageFinding> checkDocument(const Document& doc);
// All findings, one per line (empty when none): for a test's failure message.
QString describeAll(const QVector<PageFinding>& findings);

// The check of every document the engine composes (compose() and Composition::take()): on in the test
// programs (FX_PAGE_CHECK=1 in their environment), and at a station when fumetrix.ini has report/page_check
// set. Each finding is logged as a warning.
bool pageCheckEnabled();
void setPageCheckEnabled(bool on);

// While one lives, the findings of every document composed are also collected here (the check runs for
// them whether or not it is enabled), so a test can work a screen that prints and then look at what it found.
class PageCheckRecorder {
public:
    PageCheckRecorder();
    ~PageCheckRecorder();
    PageCheckRecorder(const PageCheckRecorder&) = delete;
    PageCheckRecorder& operator=(const PageCheckRecorder&) = delete;
    const QVector<PageFinding>& findings() const { return m_findings; }
    QStringList layouts() const; // the layouts composed while it lived, in order
    QString text() const { return describeAll(m_findings); }
    void clear();

private:
    friend void checkComposed(const Document& doc);
    QVector<PageFinding> m_findings;
    QStringList m_layouts;
    PageCheckRecorder* m_outer = nullptr;
};

// Called by the engine with each composed document.
void checkComposed(const Document& doc);

// The order in which paintPage paints a page's items: lines, shapes, images and charts first, then the
// texts, so a caption meant to print over the photo shows. Indexes into page.items.
QVector<int> paintOrder(const Page& page);

} // namespace fx::report
