#include "SheetMatch.h"

#include <QImage>
#include <QTransform>

#include <cmath>
#include <limits>

namespace fx::test {

namespace {

constexpr int kDpi = 144; // 2 pixels to the point
constexpr double kPxPerPt = kDpi / 72.0;
constexpr int kSearchPx = 8;        // how far a word is looked for around its place
constexpr double kSameShapes = 0.8; // the correlation above which a word's picture is taken as found

// The page in grey, softened over 3x3 pixels: the print system may hand the glyphs on as bitmaps of its
// own resolution, whose edges fall on other pixels than the outlines' do.
QImage gray(const QString& pdf, int page) {
    const QImage g = renderPdfPage(pdf, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
    if (g.isNull()) return g;
    QImage out = g.copy();
    for (int y = 1; y + 1 < g.height(); ++y)
        for (int x = 1; x + 1 < g.width(); ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const uchar* row = g.constScanLine(y + dy);
                sum += row[x - 1] + row[x] + row[x + 1];
            }
            out.scanLine(y)[x] = uchar(sum / 9);
        }
    return out;
}

} // namespace

SheetMatch matchSheet(const QString& expectedPdf, const QString& printedPdf, int page, double tolerancePt,
                      int quarterTurns) {
    SheetMatch m;
    const PdfText words = PdfText::read(expectedPdf);
    if (!words.ok()) {
        m.error = words.error();
        return m;
    }
    const QImage want = gray(expectedPdf, page);
    QImage got = gray(printedPdf, page);
    if (want.isNull() || got.isNull()) {
        m.error = QStringLiteral("a page could not be rendered");
        return m;
    }
    if (quarterTurns % 4) got = got.transformed(QTransform().rotate(90.0 * (quarterTurns % 4)));
    if (got.size() != want.size()) {
        m.error = QStringLiteral("the sheets differ in size: %1x%2 px printed, %3x%4 px expected")
                      .arg(got.width())
                      .arg(got.height())
                      .arg(want.width())
                      .arg(want.height());
        return m;
    }
    for (const PdfWord& w : words.words(page)) {
        const QRect box =
            QRectF(w.box.topLeft() * kPxPerPt, w.box.bottomRight() * kPxPerPt)
                .toAlignedRect()
                .adjusted(-2, -2, 2, 2)
                .intersected(want.rect().adjusted(kSearchPx, kSearchPx, -kSearchPx, -kSearchPx));
        if (box.isEmpty()) continue;
        // Ink, not paper: 0 for white. The shapes are compared by their correlation, which neither the
        // print system's rasterised glyphs nor a lighter or darker rendering upsets. (Sums of whole numbers,
        // exact: the order they are added in changes nothing.)
        const int n = box.width() * box.height();
        qint64 sumA = 0, sumAA = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar* rowA = want.constScanLine(y);
            for (int x = box.left(); x <= box.right(); ++x) {
                const int a = 255 - rowA[x];
                sumA += a;
                sumAA += a * a;
            }
        }
        const double varA = double(sumAA) - double(sumA) * double(sumA) / n;
        if (sumA < 255 * 4 || varA <= 0) continue; // a blank or a dot: nothing to place
        ++m.words;
        double best = -1;
        int bestDx = 0, bestDy = 0;
        for (int dy = -kSearchPx; dy <= kSearchPx; ++dy)
            for (int dx = -kSearchPx; dx <= kSearchPx; ++dx) {
                qint64 sumB = 0, sumBB = 0, sumAB = 0;
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    const uchar* rowA = want.constScanLine(y);
                    const uchar* rowB = got.constScanLine(y + dy);
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const int a = 255 - rowA[x], b = 255 - rowB[x + dx];
                        sumB += b;
                        sumBB += b * b;
                        sumAB += a * b;
                    }
                }
                const double varB = double(sumBB) - double(sumB) * double(sumB) / n;
                const double r =
                    varB > 0 ? (double(sumAB) - double(sumA) * double(sumB) / n) / std::sqrt(varA * varB) : 0;
                if (r > best + 1e-9 ||
                    (std::abs(r - best) <= 1e-9 && dx * dx + dy * dy < bestDx * bestDx + bestDy * bestDy)) {
                    best = r;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
        const QString where = QStringLiteral("%1 at %2,%3")
                                  .arg(w.text)
                                  .arg(w.box.left(), 0, 'f', 1)
                                  .arg(w.box.top(), 0, 'f', 1);
        if (best < kSameShapes)
            m.misplaced << where + QStringLiteral(": not there (correlation %1)").arg(best, 0, 'f', 2);
        else if (std::abs(bestDx) > tolerancePt * kPxPerPt || std::abs(bestDy) > tolerancePt * kPxPerPt)
            m.misplaced
                << where + QStringLiteral(": moved %1,%2 pt").arg(bestDx / kPxPerPt).arg(bestDy / kPxPerPt);
    }
    m.ok = m.words > 0;
    if (!m.ok) m.error = QStringLiteral("no words to look for on page %1").arg(page);
    return m;
}

} // namespace fx::test
