/*
 * Runs pdftotext and pdftoppm as child processes and turns their output into word boxes and page
 * images. PdfText::read parses the output once, and the queries then scan the words in memory.
 * Those stay in output order, which phrase search relies on. Failures come back as an error text
 * or a null image.
 */
#include "PdfText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace fx::test {

PdfText PdfText::read(const QString& pdfPath) {
    PdfText out;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A program that cannot start also makes waitForFinished return false; its error output is
    // then empty, and errorString gives the reason.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        out.m_error = QStringLiteral("pdftotext failed: ") +
                      QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return out;
    }
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        const auto num = [&a](const char* key) { return a.value(QLatin1String(key)).toDouble(); };
        if (xml.name() == u"page") {
            out.m_pageSizes.append(QSizeF(num("width"), num("height")));
        } else if (xml.name() == u"word") {
            PdfWord w;
            // A page element opens before its words, so the number of pages seen so far is the
            // current page, counted from 1.
            w.page = int(out.m_pageSizes.size());
            w.box = QRectF(QPointF(num("xMin"), num("yMin")), QPointF(num("xMax"), num("yMax")));
            w.text = xml.readElementText();
            out.m_words.append(w);
        }
    }
    // Words read before the XML error are kept, so check ok() before relying on them.
    if (xml.hasError()) out.m_error = QStringLiteral("pdftotext output: ") + xml.errorString();
    return out;
}

QSizeF PdfText::pageSize(int page) const {
    return page >= 1 && page <= m_pageSizes.size() ? m_pageSizes[page - 1] : QSizeF();
}

QVector<PdfWord> PdfText::words(int page) const {
    QVector<PdfWord> out;
    for (const auto& w : m_words)
        if (w.page == page) out.append(w);
    return out;
}

QString PdfText::text(int page) const {
    QStringList parts;
    for (const auto& w : m_words)
        if (w.page == page) parts << w.text;
    return parts.join(u' ');
}

QVector<PdfHit> PdfText::findAll(const QString& phrase, int page) const {
    const QStringList tokens = phrase.split(u' ', Qt::SkipEmptyParts);
    QVector<PdfHit> hits;
    if (tokens.isEmpty()) return hits;
    for (qsizetype i = 0; i + tokens.size() <= m_words.size(); ++i) {
        if (page && m_words[i].page != page) continue;
        bool match = true;
        QRectF box = m_words[i].box;
        for (qsizetype k = 0; k < tokens.size() && match; ++k) {
            const PdfWord& w = m_words[i + k];
            // Words must be equal in case and punctuation and lie on the first word's page, so a
            // phrase cannot run over a page break. Matches may overlap: "a a" is found twice in "a
            // a a".
            match = w.page == m_words[i].page && w.text == tokens[k];
            box = box.united(w.box);
        }
        if (match) hits.append(PdfHit{m_words[i].page, box});
    }
    return hits;
}

std::optional<PdfHit> PdfText::find(const QString& phrase, int page) const {
    const auto hits = findAll(phrase, page);
    if (hits.isEmpty()) return std::nullopt;
    return hits.first();
}

QImage renderPdfPage(const QString& pdfPath, int page, int dpi) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    // Its default output, PPM: the pixels as they are, with no compression to spend time on.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdfPath, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    // With -singlefile the name has no page number. The image is loaded in full here, before the
    // temporary folder is removed on return.
    return QImage(base + QStringLiteral(".ppm"));
}

} // namespace fx::test
