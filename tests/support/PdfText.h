// Reads a PDF back as a reader sees it: the words with their boxes (pdftotext -bbox), and pages as images.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

#include <optional>

namespace fx::test {

// Boxes in points from the page's top-left corner (1 pt = 20 twips); pages count from 1.
struct PdfWord {
    QString text;
    QRectF box;
    int page = 0;
};

struct PdfHit {
    int page = 0;
    QRectF box; // the union of the phrase's words
};

class PdfText {
public:
    // Runs pdftotext -bbox on the file; error() says what failed.
    static PdfText read(const QString& pdfPath);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int pageCount() const { return int(m_pageSizes.size()); }
    QSizeF pageSize(int page) const; // points
    const QVector<PdfWord>& words() const { return m_words; }
    QVector<PdfWord> words(int page) const;
    // The page's words in reading order, joined by single spaces.
    QString text(int page) const;

    // A phrase of consecutive words ("Page 1 of 3"); page 0 searches every page.
    std::optional<PdfHit> find(const QString& phrase, int page = 0) const;
    QVector<PdfHit> findAll(const QString& phrase, int page = 0) const;

private:
    QVector<PdfWord> m_words;
    QVector<QSizeF> m_pageSizes;
    QString m_error;
};

// One page rendered by pdftoppm at `dpi` (null image on failure); for sampling colours.
QImage renderPdfPage(const QString& pdfPath, int page, int dpi = 72);

// Twips to points, for comparing layout positions with the boxes above.
constexpr double twipsToPoints(int twips) {
    return twips / 20.0;
}

} // namespace fx::test
