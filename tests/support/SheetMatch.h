// Compares a sheet that came out of the print system with the program's own PDF of the same pages, as
// pictures: the print system may turn the text into outlines that no reader can read back as words.
#pragma once

#include "PdfText.h"

#include <QPointF>
#include <QString>
#include <QStringList>

namespace fx::test {

struct SheetMatch {
    bool ok = false;
    QString error;
    int words = 0;         // words of the expected page that were looked for
    QStringList misplaced; // "TEXT at x,y: moved dx,dy pt" or "TEXT at x,y: not there"
};

// Looks for every word of `expectedPdf`'s page as drawn there on `printedPdf`'s page, within a few points of
// its place; a word counts as placed when its picture is found no further than `tolerancePt` away.
// `quarterTurns` turns the printed sheet clockwise first (a landscape page comes out on a portrait sheet).
SheetMatch matchSheet(const QString& expectedPdf, const QString& printedPdf, int page, double tolerancePt,
                      int quarterTurns = 0);

} // namespace fx::test
