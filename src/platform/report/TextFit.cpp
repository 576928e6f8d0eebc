#include "platform/report/TextFit.h"

#include "platform/ui/Fonts.h"

#include "platform/report/ReportLayout.h"

#include <QFontMetricsF>

#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>

namespace fx::report {

namespace {

// Advances measured without the painter's device differ slightly from a printer's: keep a small margin.
constexpr double kSlack = 0.98;

bool fits(const QString& text, const QFont& font, QSize box, bool wrap) {
    const QFontMetricsF& fm = twipFontOf(font).metrics;
    if (!wrap) {
        for (const QString& line : text.split(u'\n'))
            if (fm.horizontalAdvance(line) > box.width() * kSlack) return false;
        return true;
    }
    const QRectF r = fm.boundingRect(QRectF(0, 0, box.width() * kSlack, 1e9),
                                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return r.width() <= box.width() * kSlack && r.height() <= box.height();
}

QFont withSize(QFont f, double pt) {
    f.setPointSizeF(pt);
    return f;
}

} // namespace

double pointSizeOf(const QFont& f) {
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
}

// Fonts are sized in twips because the painter draws in twips: 1 pt = 20 twips. Names in Indian scripts
// take their letters from the script fonts behind the control's own.
QFont twipFont(const QFont& f) {
    QFont out = ui::withScriptFallbacks(f);
    out.setPixelSize(std::max(1, qRound(pointSizeOf(f) * kTwipsPerPoint)));
    return out;
}

const TwipFont& twipFontOf(const QFont& f) {
    // Keyed by the font's own description; the entries live in a deque, so references stay valid.
    struct Cache {
        std::unordered_map<QString, const TwipFont*> byKey;
        std::deque<TwipFont> fonts;
    };
    thread_local Cache cache;
    const QString key = f.key();
    if (auto it = cache.byKey.find(key); it != cache.byKey.end()) return *it->second;
    const QFont t = twipFont(f);
    const TwipFont& made = cache.fonts.emplace_back(TwipFont{t, QFontMetricsF(t)});
    cache.byKey.emplace(key, &made);
    return made;
}

int lineHeight(const QFont& font) {
    return int(std::ceil(twipFontOf(font).metrics.lineSpacing()));
}

FittedText fitText(const QString& text, const QFont& font, QSize box, bool mayWrap,
                   const QFontMetricsF* metrics) {
    if (!metrics) metrics = &twipFontOf(font).metrics;
    const bool multiLine = text.contains(u'\n');
    const bool wrap = mayWrap && (multiLine || box.height() >= 2 * metrics->lineSpacing());
    // Most values fit on their line as they are: one measurement decides.
    if (!multiLine && metrics->horizontalAdvance(text) <= box.width() * kSlack) return {font, wrap};
    if (text.isEmpty() || fits(text, font, box, wrap)) return {font, wrap};
    const double pt = pointSizeOf(font);
    // Start from the size that makes the widest line fit, then step down until the whole text does.
    double size = std::floor(pt * 2) / 2 - 0.5;
    if (!wrap) {
        const QFontMetricsF& fm = *metrics;
        double widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        if (widest > 0) size = std::min(size, std::floor(pt * box.width() * kSlack / widest * 2) / 2);
    }
    for (; size >= kMinReadablePointSize; size -= 0.5) {
        const QFont f = withSize(font, size);
        if (fits(text, f, box, wrap)) return {f, wrap};
    }
    return {withSize(font, std::min(pt, kMinReadablePointSize)), true};
}

bool fitsOneLine(const QString& text, const QFontMetricsF& metrics, int width) {
    return !text.contains(u'\n') && metrics.horizontalAdvance(text) <= width * kSlack;
}

QStringList breakLines(const QString& text, const QFont& font, int width) {
    const QFontMetricsF& fm = twipFontOf(font).metrics;
    if (fitsOneLine(text, fm, width)) return {text}; // most values: one measurement
    const double room = width * kSlack;
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        // Pieces end after each comma or space, so a line break falls between list entries.
        QStringList pieces;
        QString piece;
        for (QChar c : paragraph) {
            piece += c;
            if (c == u',' || c == u' ') {
                pieces << piece;
                piece.clear();
            }
        }
        if (!piece.isEmpty() || pieces.isEmpty()) pieces << piece;
        QString line;
        for (const QString& p : pieces) {
            if (line.isEmpty() || fm.horizontalAdvance(line + p.trimmed()) <= room) {
                line += p;
            } else {
                lines << line.trimmed();
                line = p;
            }
            // A piece wider than a whole line breaks between characters.
            while (fm.horizontalAdvance(line.trimmed()) > room && line.size() > 1) {
                int n = line.size() - 1;
                while (n > 1 && fm.horizontalAdvance(line.left(n)) > room)
                    --n;
                lines << line.left(n);
                line = line.mid(n);
            }
        }
        lines << line.trimmed();
    }
    return lines;
}

} // namespace fx::report
