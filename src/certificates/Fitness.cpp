/*
 * Holds the texts of the fitness checklist and stores a filled-in checklist as one Fitness row,
 * which is read back by its test's serial number. Items are numbered from 1 in captions and column
 * names but from 0 in the arrays, and the checks lie in one flat array, mark column by mark
 * column.
 */
#include "certificates/Fitness.h"

#include <QStringList>

namespace fx::cert {

namespace {

// An item's place here is its number in the chk and Rem columns, so reordering would change what
// stored rows mean.
const char* const kItems[kFitnessItems] = {
    "Spark Plug",      "Head Light Beam",  "Other Lights",   "Reflectors",  "Bulbs",
    "Rear/View Miror", "Safetyglass",      "Horn",           "Silencer",    "Dashboard Equipment",
    "Windshild wiper", "Exhaust Emission", "Braking System", "Speedometer", "Steering gear",
};

// Runs parallel to kItems: the remark at index n belongs to the caption at index n.
const char* const kBiharRemarks[kFitnessItems] = {
    "-",
    "Beam focus as per Annexure VII.",
    "Also ensure that unauthorized lights are not fitted.",
    "Ensure colour of reflectors and reflective tapes are as per rule 104.",
    "Ensure that head light bulbs wattage, especially halogen is not higher than those indicated in IS "
    "1606-1993 and also ensure that halogen bulbs with P45t caps are not used in all vehicles.",
    "...",
    "Laminated windscreen glass is used for vehicles manufactured from April, 1996 onwards.",
    "...",
    "Ensure no leakage.",
    "...",
    "-",
    "Pollution under control certificate.",
    "As per Rule 96(8).",
    "As per rule 117.",
    "Check freeplay as per rule 98 for vehicles with steering wheel.",
};

// Paired by index with FitnessEntry::fields, so a new order here or in FitnessField alone would
// store values under the wrong columns.
const char* const kHeaderColumns[kFitnessFields] = {"Vno",      "expire", "Dte",       "Issued", "Cname",
                                                    "Caddress", "Engno",  "chassisno", "make",   "model",
                                                    "colr",     "tax",    "Token"};

} // namespace

QString fitnessItemCaption(int item, bool bihar) {
    if (item < 1 || item > kFitnessItems) return {};
    if (item == 1 && bihar) return QStringLiteral("High Tension cable");
    return QLatin1String(kItems[item - 1]);
}

QString biharDefaultRemark(int item) {
    if (item < 1 || item > kFitnessItems) return {};
    return QLatin1String(kBiharRemarks[item - 1]);
}

QString fitnessCheckColumn(int index) {
    // Index 47 is mark 47 / 15 = 3 and item 47 % 15 + 1 = 3, which gives "chk3d".
    const int mark = index / kFitnessItems, item = index % kFitnessItems + 1;
    return QStringLiteral("chk%1").arg(item) + QChar(u'a' + mark);
}

void SaveFitness(db::Connection& main, const FitnessEntry& e) {
    QStringList columns;
    db::Params values;
    // Adds name and value together, so the two lists stay in step for the insert.
    const auto put = [&columns, &values](const QString& column, const QVariant& v) {
        columns << column;
        values << v;
    };
    put(QStringLiteral("jobno"), e.jobNo);
    for (int f = 0; f < kFitnessFields; ++f) {
        const QString v = e.fields[f].trimmed();
        put(QLatin1String(kHeaderColumns[f]), v.isEmpty() ? QStringLiteral("-") : v);
    }
    for (int i = 1; i <= kFitnessItems; ++i) {
        for (int m = 0; m < kFitnessMarks; ++m) {
            // The reverse of fitnessCheckColumn: item 3 with mark 3 gives 3 * 15 + 3 - 1 = 47.
            const int index = m * kFitnessItems + i - 1;
            put(fitnessCheckColumn(index), e.checks[index] ? QStringLiteral("OK") : QStringLiteral("NA"));
        }
        // Unlike a header field, an empty remark is stored empty, not as "-".
        put(QStringLiteral("Rem%1").arg(i), e.remarks[i - 1].trimmed());
    }
    put(QStringLiteral("LetterNo"), e.letterNo);
    put(QStringLiteral("LetterValid"), e.letterValid);
    // The row fills 106 columns: the job number, 13 header fields, 75 checks, 15 remarks and 2
    // letter fields.
    main.exec(db::insertSql(QStringLiteral("Fitness"), columns), values);
}

db::Row LoadFitness(db::Connection& main, const QString& serial) {
    return main.first(QStringLiteral("SELECT * FROM Fitness WHERE jobno = ?"), {serial});
}

} // namespace fx::cert
