// The state presets of the position editors and the writing of an edited position row.
#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace fx::cert {

inline constexpr int kKeep = -1; // a preset leaves this number as it is

// One printed item of a preset, named by its X column: the numbers it writes and whether it is ticked.
struct PresetItem {
    const char* xColumn;
    int x = kKeep;
    int y = kKeep;
    bool tick = false;
};

struct Preset {
    std::vector<PresetItem> items; // in the order the editor fills them (a trial Y before its average's)
    int gap = kKeep, photoWidth = kKeep, photoHeight = kKeep;
    bool headings = false, border = false, sno = false;
    int orientation = kKeep; // 1 portrait
};

// The preset of a state for the pass (printersetting) or the rejection editor; nullptr when the state has
// none (the editor's Default then changes nothing).
const Preset* PassPreset(const QString& stateCode);
const Preset* RejPreset(const QString& stateCode);

// Writes an edited row: updates the table's single row, or adds it when the table has none. Columns the
// table lacks are left out. One transaction.
void SavePositionRow(db::Connection& main, const QString& table, const QHash<QString, QVariant>& values);

} // namespace fx::cert
