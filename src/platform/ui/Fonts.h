// The program's fonts: DejaVu Sans for its own texts, and for names written in Indian scripts the family that
// covers each script, so that they print and show as letters instead of empty boxes.
#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QStringList>

namespace fx::ui {

inline constexpr const char* kFontFamily = "DejaVu Sans";

// Tried in this order for a letter the font itself lacks: the Noto families of the Indian scripts (Debian's
// fonts-noto-core), then the Lohit fonts where a station has those instead.
inline QStringList scriptFallbackFamilies() {
    return {QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Bengali"),
            QStringLiteral("Noto Sans Gujarati"),   QStringLiteral("Noto Sans Gurmukhi"),
            QStringLiteral("Noto Sans Kannada"),    QStringLiteral("Noto Sans Malayalam"),
            QStringLiteral("Noto Sans Oriya"),      QStringLiteral("Noto Sans Tamil"),
            QStringLiteral("Noto Sans Telugu"),     QStringLiteral("Lohit Devanagari"),
            QStringLiteral("Lohit Bengali"),        QStringLiteral("Lohit Gujarati"),
            QStringLiteral("Lohit Kannada"),        QStringLiteral("Lohit Malayalam"),
            QStringLiteral("Lohit Tamil"),          QStringLiteral("Lohit Telugu")};
}

// The font with the script families behind its own.
inline QFont withScriptFallbacks(QFont font) {
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    for (const QString& f : scriptFallbackFamilies())
        if (!families.contains(f)) families << f;
    font.setFamilies(families);
    return font;
}

// The screens' font: every widget that keeps the family it inherits falls back as the reports do.
inline void useProgramFonts() {
    QFont f = QGuiApplication::font();
    f.setFamilies({QString::fromLatin1(kFontFamily)});
    QGuiApplication::setFont(withScriptFallbacks(f));
}

} // namespace fx::ui
