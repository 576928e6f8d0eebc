// Writes a laid-out report as a PDF: zero margins, so twips count from the paper's corner.
#pragma once

#include "platform/report/ReportDocument.h"

#include <QPageLayout>
#include <QString>

namespace fx::report {

// Writes all pages to `path` (replaced only when the whole file was written); false with `error` set on
// failure.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// The page layout of a document: its paper, orientation and zero margins.
QPageLayout pageLayoutOf(const Document& doc);

} // namespace fx::report
