/*
 * Draws a document's pages into a PDF through a QSaveFile, so the target path changes only at
 * commit, then restricts the finished file to its owner.
 */
#include "platform/report/ReportPdf.h"

#include "platform/files/OwnerOnly.h"
#include <QPageLayout>
#include <QPainter>

#include <QPdfWriter>
#include <QSaveFile>

namespace fx::report {

QPageLayout pageLayoutOf(const Document& doc) {
    return QPageLayout(doc.pageSize,
                       doc.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool writePdf(const Document& doc, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    {
        // This block destroys the writer before the commit, as it holds a pointer to the file.
        QPdfWriter writer(&file);
        // One device unit per twip.
        writer.setResolution(kTwipsPerInch);
        // Set before the painter begins, or the first page would miss it.
        writer.setPageLayout(pageLayoutOf(doc));
        writer.setTitle(doc.name);
        writer.setCreator(QStringLiteral("Fumetrix Station"));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error) *error = QStringLiteral("cannot start the PDF");
            // An earlier file at this path stays as it was.
            file.cancelWriting();
            return false;
        }
        for (int i = 0; i < doc.pageCount(); ++i) {
            // Painting starts on a first page, so three pages need two calls.
            if (i > 0) writer.newPage();
            doc.render(i, p, writer.resolution());
        }
        // Writes the PDF's closing part, which must precede the commit.
        p.end();
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    // A printed certificate carries the owner's name and vehicle: the file is owner-only.
    if (!files::MakeOwnerOnly(path)) {
        if (error) *error = QStringLiteral("cannot make %1 owner-only").arg(path);
        return false;
    }
    return true;
}

} // namespace fx::report
