// Fitting data text to its box: a smaller font, wrapping, or growing lines broken at commas and spaces.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace fx::report {

// Below this size printed text is no longer readable on a certificate or a list.
inline constexpr double kMinReadablePointSize = 6.0;

// The font sized in twips, because the painter draws in twips: 1 pt = 20 twips.
QFont twipFont(const QFont& f);
// The same, made once for each font a report uses and kept with its metrics: building the font with its
// script fallbacks and measuring it cost more than laying out the text. The references stay valid while
// the program runs (the kept fonts are few: the layouts' fonts and their half-point steps).
struct TwipFont {
    QFont font;
    QFontMetricsF metrics;
};
const TwipFont& twipFontOf(const QFont& f);
double pointSizeOf(const QFont& f);

struct FittedText {
    QFont font;    // the control's font, perhaps smaller
    bool wordWrap; // wrap at word boundaries inside the box
};

// How one line or paragraph of data text prints in a box of `box` twips. A box with room for two lines or
// more (and `mayWrap`) wraps the text; a one-line box keeps it on one line. Either way the font shrinks in
// half points until the text fits, down to kMinReadablePointSize; text that does not fit even then wraps
// and runs past the box (it prints unclipped), so no character is lost.
// `metrics`, when given, are those of twipFont(font) (a caller fitting many values in one font keeps them).
FittedText fitText(const QString& text, const QFont& font, QSize box, bool mayWrap,
                   const QFontMetricsF* metrics = nullptr);

// True when `text` is one line that fits `width` twips in the font of `metrics` (what fitText and breakLines
// leave as it is).
bool fitsOneLine(const QString& text, const QFontMetricsF& metrics, int width);

// Lines of at most `width` twips in `font`, broken after commas and spaces (a list "S1,S2,S3" breaks
// between its entries); a piece wider than a line breaks between characters. Explicit line breaks stay.
QStringList breakLines(const QString& text, const QFont& font, int width);
// The height of one line of `font`, in twips.
int lineHeight(const QFont& font);

} // namespace fx::report
