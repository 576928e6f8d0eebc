// The certificate position editors' rules as a value, apart from their boxes: the items a certificate
// places, what a stored row shows in the boxes, what the boxes store, and the rules tying boxes together.
#pragma once

#include "platform/db/Database.h"
#include "station/PositionRow.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace fx::cert {

enum class PositionGroup { Main, OnPhoto, TamilNadu };

struct PositionItem {
    const char* label;
    const char* x; // its columns in printersetting / rejprintersetting
    const char* y;
    const char* check;
    const char* box; // the editor's boxes TxtBoxX, TxtBoxY, ChkBox
    PositionGroup group = PositionGroup::Main;
};

// Every item of the position table, in the order ENTER walks them.
extern const std::array<PositionItem, 43> kPositionItems;
inline constexpr int kPositionBeforeGap = 29; // the gap box comes before "Idle Rpm"
inline constexpr int kPositionWalked = 38;    // the items ENTER walks; the rest are reached with TAB
// Columns with one box and no check, and the check-only columns.
inline constexpr std::array<const char*, 3> kPositionSingles = {"GAPY", "PHOTOWIDTH", "PHOTOHEIGHT"};
inline constexpr std::array<const char*, 3> kPositionOptions = {"Headings", "ChkBorder", "ChkSno"};

class PositionForm {
public:
    static constexpr int kLimit = 11000;       // no position is further out (in twips)
    static constexpr int kAverageBelow = 2220; // an average prints this far below its column's first row

    explicit PositionForm(bool rejection) : m_rejection(rejection) {}

    // What the boxes show for the table's stored row: each number rounded, "0" for a column the row lacks
    // or leaves empty, and the design text "1000" in every box when the table has no row; a check where the
    // column holds a number other than 0; the Bihar colours the row has, else those held in memory.
    static PositionForm fromRow(const db::Row& row, bool rejection, const PositionRow& held);

    bool rejection() const { return m_rejection; }
    QString text(const QString& column) const { return m_texts.value(column.toLower()); }
    void setText(const QString& column, const QString& text) { m_texts.insert(column.toLower(), text); }
    bool ticked(const QString& column) const { return m_ticks.value(column.toLower()); }
    void setTicked(const QString& column, bool on) { m_ticks.insert(column.toLower(), on); }
    bool landscape = false;
    QString pucBackground, pucForeground, fitnessBackground, fitnessForeground;

    // What saving writes: each box's leading number (on the pass certificate a negative one as 0), the
    // checks as 1 or 0, the orientation (portrait unless landscape) and, on the pass row, the colours.
    QHash<QString, QVariant> row() const;

    // A box's value the editor refuses to store.
    static bool overLimit(const QString& text);
    // An average's Y as its column's first row sets it: kAverageBelow below it; nothing while that row is
    // not above 0, except on the rejection certificate, where the average then stands at kAverageBelow.
    static std::optional<QString> averageY(const QString& columnY, bool rejection);
    // An item printed over the photo never starts outside it: the photo's edge when it is before it.
    static QString insidePhoto(const QString& value, const QString& edge);

private:
    bool m_rejection;
    QHash<QString, QString> m_texts; // by column name in lower case
    QHash<QString, bool> m_ticks;
};

} // namespace fx::cert
