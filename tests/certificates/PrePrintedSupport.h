// Printing the pre-printed certificates in tests: position rows from a few values, the sheet of a stored
// test, and the ruling read back from the rendered page.
#pragma once

#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/RptPrePrinted.h"
#include "platform/report/ReportPrinter.h"
#include "station/PositionRow.h"

#include <QDir>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

namespace fx::test {

inline PositionRow positions(std::initializer_list<std::pair<const char*, int>> values) {
    PositionRow row;
    row.stored = true;
    for (const auto& [name, v] : values)
        row.set(QLatin1String(name), v);
    return row;
}

// The sheet of a stored test as the viewer hands it over.
inline cert::SheetInputs sheetOf(ViewerStation& s, const QString& serial) {
    cert::SheetInputs in;
    in.record = *cert::loadViewerRecord(s.main(), serial);
    in.testDateText = QStringLiteral("31/01/2024");
    in.validTillText = QStringLiteral("30/01/2025");
    in.testTimeText = QStringLiteral("10:00:00");
    return in;
}

// A printer that is not there: every print lands as a PDF in the print folder.
class NoPrinter final : public report::PrinterDevice {
public:
    bool available() const override { return false; }
    QString name() const override { return {}; }
    bool print(const report::Document&, QString*) override { return false; }
};

// Centres (in points) of the dark runs along one line of a page rendered at `dpi`: horizontal rules crossing
// the column at x (vertical == false), or vertical rules crossing the row at y.
inline QVector<double> darkRuns(const QImage& page, double atPt, bool alongColumn, int dpi) {
    const double s = dpi / 72.0;
    QVector<double> centres;
    const int n = alongColumn ? page.height() : page.width();
    const int fixed = int(atPt * s);
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && qGray(alongColumn ? page.pixel(fixed, i) : page.pixel(i, fixed)) < 128;
        if (dark && start < 0) start = i;
        if (!dark && start >= 0) {
            centres.push_back((start + i) / 2.0 / s);
            start = -1;
        }
    }
    return centres;
}

// Rules are read to 0.3 pt: the rows' rules stand 10 twips (0.5 pt) above the rows, which must show.
inline bool hasRunNear(const QVector<double>& runs, double pt, double tolerance = 0.3) {
    for (double r : runs)
        if (std::abs(r - pt) <= tolerance) return true;
    return false;
}

} // namespace fx::test
