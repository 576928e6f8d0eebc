/*
 * Holds fixed tables of print positions for each state and stores an edited row of positions in
 * the database. PassPreset and RejPreset build their tables on the first call and then hand out
 * pointers to them, so callers share one read-only copy. Where a rejection preset has the same
 * numbers as the pass, it is derived from the pass builder, so changing those pass numbers moves
 * both sheets. SavePositionRow is independent of the presets: it takes a map of values by column
 * name and keeps those the table has.
 */
#include "certificates/PositionPresets.h"

namespace fx::cert {

namespace {

// clang-format off
Preset tnPass() {
    // A new Preset starts with kKeep in its numbers and false in its flags, so whatever is not set
    // below stays that way. The average rows stand 2220 below their columns here: 4500 + 2220 =
    // 6720, the same distance as PositionForm::kAverageBelow.
    Preset p;
    p.items = {
        {"SerialnoX", 1500, 1500, true},  {"VehiclenoX", 1600, 3200, true}, {"VmakeX", 5000, 3000, true},
        {"VmodelX", 8000, 3000, true},    {"CnameX", 1000, 8500, true},     {"KmsX", 1600, 3600, true},
        {"TestDateX", 8000, 3200, true},  {"TestTimeX", 8000, 3400, true},  {"TestFeeX", 6000, 7500, true},
        {"YrRegX", 1600, 3400, true},     {"CategX", 1600, 3000, true},     {"ValiduptoX", 1800, 7800, true},
        {"PhotoX", 6000, 4000, true},     {"Kval", 2500, 4500, true},       {"Opaavgx", 1500, 6720, true},
        {"Kvalavgx", 2500, 6720, true},   {"CenterNameX", 2500, 2000, true}, {"Addressx", 2500, 2200, true},
        {"Statex", 2500, 2400, true},     {"CenterCodeX", 2500, 2600, true}, {"MRpmx", 3500, 4500, true},
        {"AuthorisationNoX", 8000, 2500, true}, {"SpecMRX", 1800, 4100, true}, {"SpecOTX", 1600, 3800, true},
    };
    p.gap = 220; p.photoWidth = 4300; p.photoHeight = 2500;
    return p;
}

// The stationery's own number stands where the serial number prints: it is not printed over it again.
Preset kaPass() {
    // PreprintedsnoX carries the same place as SerialnoX (1800, 3400) but is unticked. The
    // averages keep the 2220 distance: 4800 + 2220 = 7020.
    Preset p;
    p.items = {
        {"SerialnoX", 1800, 3400, true},  {"VehiclenoX", 1400, 4100, true}, {"VmakeX", 4100, 2600, true},
        {"VmodelX", 4100, 3100, true},    {"KmsX", 1400, 6100, true},       {"TestDateX", 1400, 6800, true},
        {"TestTimeX", 1400, 7400, true},  {"YrRegX", 5250, 4000, true},     {"CategX", 1400, 4800, true},
        {"ValiduptoX", 1400, 8100, true}, {"PhotoX", 4800, 9000, true},     {"ResultX", 5500, 8200, true},
        {"Opax", 5100, 4800, true},       {"Kval", 6200, 4800, true},       {"Opaavgx", 5100, 7020, true},
        {"Kvalavgx", 6200, 7020, true},   {"PreprintedsnoX", 1800, 3400, false}, {"CenterCodeX", 1400, 10030, true},
        {"IRpmX", 7150, 4800, true},      {"MRpmx", 7900, 4800, true},      {"AccTmeX", 8650, 4800, true},
        {"SpecOTX", 5500, 7800, true},    {"PhotodteX", 4800, 9000, true},
    };
    // The gap and photo size are left at kKeep, so this preset supplies a place for the photo but
    // no size.
    p.headings = p.border = p.sno = true;
    return p;
}

Preset klPass() {
    // The averages stand 1600 below their columns (2600 and 4200), not the usual 2220, so both Y
    // values have to be given outright and cannot be derived from the column.
    Preset p;
    p.items = {
        {"SerialnoX", 8500, 510, true},   {"VehiclenoX", 2835, 510, true},  {"EngNoX", 2835, 1020, true},
        {"VmakeX", 2835, 1190, true},     {"KmsX", 8500, 1190, true},       {"TestDateX", 2835, 737, true},
        {"TestTimeX", 8500, 737, true},   {"YrRegX", 8500, 1020, true},     {"CategX", 2835, 1417, true},
        {"FuelX", 8500, 1417, true},      {"ValiduptoX", 6300, 5300, true}, {"PhotoX", 5400, 1980, true},
        {"Opax", 3200, 2600, true},       {"Kval", 1700, 2600, true},       {"Opaavgx", 3200, 4200, true},
        {"Kvalavgx", 1700, 4200, true},
    };
    p.gap = 350; p.photoWidth = 4000; p.photoHeight = 2800; p.orientation = 1;
    return p;
}

Preset dlPass() {
    // The items over the photo depend on its place and height. The photo runs from 5700 to 5700 +
    // 2270 = 7970, the date stands 250 below its top at 5950 and the time 220 above its bottom at
    // 7750. Move the photo and these must move with it. AccTmeX has numbers although it is
    // unticked, so ticking it later finds a place ready.
    Preset p;
    p.items = {
        {"SerialnoX", 2000, 2000, true},  {"VehiclenoX", 2000, 2700, true}, {"VmakeX", 2000, 3400, true},
        {"VmodelX", 2000, 4000, true},    {"TestDateX", 2000, 6900, true},  {"TestTimeX", 2000, 7500, true},
        {"YrRegX", 2000, 5700, true},     {"CategX", 2000, 4600, true},     {"FuelX", 2000, 6300, true},
        {"ValiduptoX", 2000, 8100, true}, {"PhotoX", 6300, 5700, true},     {"ResultX", 7100, 2700, true},
        {"Opax", 8700, 2700, true},       {"Kval", 7700, 2700, true},       {"Opaavgx", 8700, 2700, true},
        {"Kvalavgx", 7700, 2700, true},   {"IRpmX", 6500, 2700, true},      {"MRpmx", 7100, 2700, true},
        {"AccTmeX", 9300, 2700, false},   {"PhotodteX", 6300, 5950, true},  {"PhotoCCodeX", 6300, 5700, true},
        {"PhotoTmeX", 6300, 7750, true},
    };
    p.gap = 220; p.photoWidth = 3690; p.photoHeight = 2270;
    p.headings = p.border = p.sno = true;
    return p;
}

Preset apPass() {
    Preset p;
    // The averages are only ticked: their numbers follow from the columns through the editor.
    p.items = {
        {"SerialnoX", 800, 2100, true},   {"VehiclenoX", 2000, 2500, true}, {"VmakeX", 4500, 2100, true},
        {"VmodelX", 4500, 2500, true},    {"KmsX", 1500, 3300, true},       {"TestDateX", 8000, 2100, true},
        {"TestTimeX", 8000, 2500, true},  {"YrRegX", 1500, 2900, true},     {"CategX", 5000, 1300, true},
        {"ValiduptoX", 8500, 7100, true}, {"PhotoX", 6000, 3300, true},     {"Opax", 1500, 4500, true},
        {"Kval", 2500, 4500, true},       {"Opaavgx", kKeep, kKeep, true},  {"Kvalavgx", kKeep, kKeep, true},
    };
    // With Opax and Kval at Y 4500, the 2220 rule puts the averages at 6720. Their X is kKeep too,
    // so this preset gives no X for them.
    p.gap = 220; p.photoWidth = 4300; p.photoHeight = 3300; p.headings = true; p.orientation = 1;
    return p;
}

Preset wbPass() {
    // The short list has an average but neither trial column, so its Y of 2552 cannot follow from
    // a column in this preset and is written out. The gap stays at kKeep.
    Preset p;
    p.items = {
        {"VehiclenoX", 2155, 852, true},  {"TestDateX", 1588, 1305, true},  {"ValiduptoX", 4933, 1305, true},
        {"PhotoX", 2720, 1702, true},     {"Opaavgx", 1871, 2552, true},    {"CenterNameX", 567, 3117, true},
        {"CenterCodeX", 3970, 3117, true},
    };
    p.photoWidth = 3685; p.photoHeight = 1418;
    return p;
}

Preset dlRej() {
    // Has its own table because more than ticks differ from the pass: the photo and the three
    // items over it stand 1400 higher (4300 against 5700), the readings start at 1000 and not
    // 2700, and Opax and Kval have each other's X. ResultX is not listed.
    Preset p;
    p.items = {
        {"SerialnoX", 2000, 2000, true},  {"VehiclenoX", 2000, 2700, true}, {"VmakeX", 2000, 3400, true},
        {"VmodelX", 2000, 4000, true},    {"TestDateX", 2000, 6900, true},  {"TestTimeX", 2000, 7500, true},
        {"YrRegX", 2000, 5700, true},     {"CategX", 2000, 4600, true},     {"FuelX", 2000, 6300, true},
        {"ValiduptoX", 2000, 8100, true}, {"PhotoX", 6300, 4300, true},     {"Opax", 7700, 1000, true},
        {"Kval", 8700, 1000, true},       {"Opaavgx", 7700, 1000, true},    {"Kvalavgx", 8700, 1000, true},
        {"IRpmX", 6500, 1000, true},      {"MRpmx", 7100, 1000, true},      {"AccTmeX", 9300, 1000, false},
        {"PhotodteX", 6300, 4550, true},  {"PhotoCCodeX", 6300, 4300, true}, {"PhotoTmeX", 6300, 6350, true},
    };
    p.gap = 220; p.photoWidth = 3690; p.photoHeight = 2270;
    p.headings = p.border = p.sno = true;
    return p;
}

Preset apRej() {
    // Opaavgx and Kvalavgx are absent from the list altogether, unlike in apPass, where they are
    // present with kKeep. The columns at 3000 give averages at 3000 + 2220 = 5220.
    Preset p;
    // The averages' Y follow from the columns' Y through the editor (2220 below them); not ticked.
    p.items = {
        {"VehiclenoX", 2000, 1500, true}, {"TestDateX", 5000, 1500, true},  {"TestTimeX", 8000, 1500, true},
        {"Opax", 1500, 3000, true},       {"Kval", 2500, 3000, true},
    };
    p.gap = 220; p.photoWidth = 4300; p.photoHeight = 3300; p.headings = true; p.orientation = 1;
    return p;
}
// clang-format on

// The rejection presets of Tamil Nadu, Karnataka and Kerala: the pass numbers, some items left unticked.
Preset untick(Preset p, std::initializer_list<const char*> columns) {
    // Works on its own copy, so the pass preset is unaffected. qstrcmp compares case, so a name
    // must be spelled as in the table ("Opaavgx", not "OpaavgX"); one that matches nothing is
    // ignored. Only the tick changes and the item keeps its numbers.
    for (PresetItem& i : p.items)
        for (const char* c : columns)
            if (qstrcmp(i.xColumn, c) == 0) i.tick = false;
    return p;
}

} // namespace

const Preset* PassPreset(const QString& stateCode) {
    // Built once, on the first call, and kept until the program ends, so the returned pointers
    // stay valid and must not be deleted.
    static const Preset tn = tnPass(), ka = kaPass(), kl = klPass(), dl = dlPass(), ap = apPass(),
                        wb = wbPass();
    // Case and outer spaces do not matter: " tn " finds the same preset as "TN". An empty code
    // matches none and gives nullptr.
    const QString s = stateCode.trimmed().toUpper();
    if (s == QLatin1String("DL")) return &dl;
    if (s == QLatin1String("AP")) return &ap;
    if (s == QLatin1String("KL")) return &kl;
    if (s == QLatin1String("TN")) return &tn;
    if (s == QLatin1String("KA")) return &ka;
    if (s == QLatin1String("WB")) return &wb;
    return nullptr;
}

const Preset* RejPreset(const QString& stateCode) {
    // Karnataka takes the pass preset with no item unticked. West Bengal has a pass preset but
    // none here, so "WB" returns nullptr from this function.
    static const Preset tn = untick(tnPass(), {"ValiduptoX", "PhotoX"}), ka = kaPass(),
                        kl = untick(klPass(), {"PhotoX"}), dl = dlRej(), ap = apRej();
    const QString s = stateCode.trimmed().toUpper();
    if (s == QLatin1String("DL")) return &dl;
    if (s == QLatin1String("AP")) return &ap;
    if (s == QLatin1String("KL")) return &kl;
    if (s == QLatin1String("TN")) return &tn;
    if (s == QLatin1String("KA")) return &ka;
    return nullptr;
}

void SavePositionRow(db::Connection& main, const QString& table, const QHash<QString, QVariant>& values) {
    // Walking the table's own columns gives the SQL their exact spelling and drops values with no
    // column. Keys are compared without case, so the map must not hold two keys that differ only
    // in case, or the column would be named twice.
    const QStringList present = main.columns(table);
    QStringList names;
    db::Params params;
    for (const QString& column : present) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (it.key().compare(column, Qt::CaseInsensitive) != 0) continue;
            // names and params grow together, which keeps the nth question mark of the UPDATE
            // matched to the nth value.
            names << column;
            params << it.value();
        }
    }
    // Without this an UPDATE with an empty SET list would be built.
    if (names.isEmpty()) return;
    const QString t = db::quoteIdent(table);
    // Opened before the count, so that the choice between UPDATE and INSERT and the write itself
    // belong to one transaction.
    db::Transaction tx(main);
    const bool hasRow =
        main.first(QStringLiteral("SELECT count(*) FROM %1").arg(t)).value(0).toLongLong() > 0;
    if (hasRow) {
        QStringList sets;
        for (const QString& n : names)
            sets << db::quoteIdent(n) + QStringLiteral(" = ?");
        // There is no WHERE clause: the statement relies on the table holding a single row and
        // would set every row if there were more.
        main.exec(QStringLiteral("UPDATE %1 SET %2").arg(t, sets.join(QStringLiteral(", "))), params);
    } else {
        main.exec(db::insertSql(table, names), params);
    }
    tx.commit();
}

} // namespace fx::cert
