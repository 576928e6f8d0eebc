/*
 * Carries the print positions between a database row and the texts and ticks of a form. fromRow
 * fills a form and row() turns it back into column values; both walk the same tables of names, so
 * one table entry is enough to load and save an item. Numbers are read with leadingNumber, which
 * lets half-typed or empty text count as a number. The last three functions check or adjust single
 * typed values.
 */
#include "certificates/PositionForm.h"

#include "certificates/LeadingNumber.h"

namespace fx::cert {

using G = PositionGroup;

// The x, y and check names serve both as keys in the form and as column names, so their uneven
// spelling must stay as it is. The size is part of the type: a new entry needs a higher number,
// and a number set too high would leave entries with null names.
const std::array<PositionItem, 43> kPositionItems = {{
    {"Job Id", "Jobnox", "JobnoY", "ChkJobno", "Job"},
    {"Serial No.", "SerialnoX", "SerialNoY", "ChkSerialNo", "Puccno"},
    {"Vehicle No.", "VehiclenoX", "VehicleNoY", "ChkVehicleNo", "Vno"},
    {"Engine No.", "EngNoX", "EngNoY", "ChkEngNo", "Engno"},
    {"Vehicle Name", "VmakeX", "VmakeY", "ChkVmake", "Vname"},
    {"Vehicle Model", "VmodelX", "VmodelY", "ChkVmodel", "Vmodel"},
    {"Customer Name", "CnameX", "CnameY", "ChkCname", "Cname"},
    {"Kms Run", "KmsX", "KmsY", "ChkKms", "Kms"},
    {"Test Date", "TestDateX", "TestDateY", "ChkTestDate", "TestDate"},
    {"Test Time", "TestTimeX", "TestTimeY", "ChkTestTime", "TestTime"},
    {"Test Fee", "TestFeeX", "TestFeeY", "ChkTestFee", "Fee"},
    {"Year of Regn", "YrRegX", "YrRegY", "ChkYrreg", "YrReg"},
    {"Vehicle colour", "VcolorX", "VcolorY", "ChkVcolor", "Color"},
    {"Category", "CategX", "CategY", "ChkCateg", "Categ"},
    {"Fuel", "FuelX", "FuelY", "ChkFuel", "Fuel"},
    {"Test Person", "TestPersonX", "TestPersonY", "ChkTestPerson", "TestPerson"},
    {"Valid Upto", "ValiduptoX", "ValidUptoY", "ChkValidUpto", "Valid"},
    {"Photo", "PhotoX", "PhotoY", "ChkPhoto", "Photo"},
    {"Result", "ResultX", "ResultY", "ChkResult", "Result"},
    {"Chassis No.", "ChassisnoX", "ChassisnoY", "ChkChassis", "Chassis"},
    {"Opacity", "Opax", "Opay", "chkOpa", "Opa"},
    {"K-Value", "Kval", "KvalY", "ChkKval", "Kval"},
    {"Opacity Avg.", "Opaavgx", "Opaavgy", "ChkOpaavg", "OpaAvg"},
    {"KValue Avg.", "Kvalavgx", "Kvalavgy", "ChkKvalavg", "KvalAvg"},
    {"Pre-Printed S.no", "PreprintedsnoX", "PreprintedsnoY", "ChkPreprintedsno", "Preprinted"},
    {"Center Name", "CenterNameX", "CenterNameY", "ChkCenterName", "CenterName"},
    {"Center  Address", "Addressx", "Addressy", "ChkAddress", "Address"},
    {"State", "Statex", "Statey", "ChkState", "State"},
    {"Center Code", "CenterCodeX", "CenterCodeY", "ChkCenterCode", "CenterCode"},
    {"Idle Rpm", "IRpmX", "IRpmY", "ChkIRpm", "IRpm"},
    {"Max. Rpm", "MRpmx", "MRpmY", "ChkMRpm", "MRpm"},
    {"Acc. Time", "AccTmeX", "AccTmeY", "ChkAccTme", "AccTme"},
    {"Authorisation No.", "AuthorisationNoX", "AuthorisationNoY", "ChkAuthorisationNo", "Authorisation",
     G::TamilNadu},
    {"Engine Type", "EngineTypeX", "EngineTypeY", "ChkEngineType", "EngineType", G::TamilNadu},
    {"Serial No.", "PhotoSnox", "PhotoSnoY", "ChkPhotoSno", "PhotoSno", G::OnPhoto},
    {"Center Code", "PhotoCCodeX", "PhotoCCodeY", "ChkPhotoCCode", "PhotoCCode", G::OnPhoto},
    {"Test Date", "PhotodteX", "PhotodteY", "ChkPhotodte", "PhotoDte", G::OnPhoto},
    {"Test Time", "PhotoTmeX", "PhotoTmeY", "ChkPhotoTme", "PhotoTme", G::OnPhoto},
    // Reached with the mouse or TAB: ENTER on them goes on in tab order.
    {"Spec.Idle Rpm", "SpecIRX", "SpecIRY", "ChkSpecIr", "SpecIr"},
    {"Spec.Max.Rpm", "SpecMRX", "SpecMRY", "ChkSpecMr", "SpecMr"},
    {"Spec.OT", "SpecOTX", "SpecOTY", "ChkSpecOT", "SpecOT"},
    {"Oil Temp.", "OTX", "OTY", "ChkOT", "OT"},
    {"Rpm Limits", "RPMLIMITX", "RPMLIMITY", "ChkRPMLIMIT", "RpmLimit"},
}};

// An empty row, meaning nothing is stored yet, puts 1000 in every position and ticks nothing. In a
// stored row, a missing or null column gives 0 instead. Colours left blank are taken from held.
PositionForm PositionForm::fromRow(const db::Row& row, bool rejection, const PositionRow& held) {
    PositionForm f(rejection);
    const auto text = [&row](const char* column) {
        const QString c = QLatin1String(column);
        if (row.isEmpty()) return QStringLiteral("1000");
        // Fractions are rounded here, so a stored 1499.6 is shown as 1500.
        return row.has(c) && !row.isNull(c) ? QString::number(qRound(leadingNumber(row.text(c))))
                                            : QStringLiteral("0");
    };
    const auto ticked = [&row](const char* column) {
        const QString c = QLatin1String(column);
        return !row.isEmpty() && row.has(c) && leadingNumber(row.text(c)) != 0;
    };
    for (const PositionItem& it : kPositionItems) {
        f.setText(QLatin1String(it.x), text(it.x));
        f.setText(QLatin1String(it.y), text(it.y));
        f.setTicked(QLatin1String(it.check), ticked(it.check));
    }
    for (const char* s : kPositionSingles)
        f.setText(QLatin1String(s), text(s));
    for (const char* o : kPositionOptions)
        f.setTicked(QLatin1String(o), ticked(o));
    const auto colour = [&row](const char* column, const QString& fallback) {
        const QString c = QLatin1String(column);
        // Only blank text falls back; a stored "0" is kept as a colour number.
        return !row.isEmpty() && row.has(c) && !row.text(c).trimmed().isEmpty() ? row.text(c).trimmed()
                                                                                : fallback;
    };
    f.pucBackground = colour("PUCBACKGROUND", held.pucBackground);
    f.pucForeground = colour("PUCFOREGROUND", held.pucForeground);
    f.fitnessBackground = colour("FITNESSBACKGROUND", held.fitnessBackground);
    f.fitnessForeground = colour("FITNESSFOREGROUND", held.fitnessForeground);
    return f;
}

QHash<QString, QVariant> PositionForm::row() const {
    QHash<QString, QVariant> values;
    // Unlike loading, this cuts fractions off: "12.9" is saved as 12. A negative number is kept on
    // a rejection form and becomes 0 on the other, so "-40" gives -40 or 0.
    const auto number = [this](const char* column) {
        const int v = int(leadingNumber(text(QLatin1String(column))));
        return m_rejection ? v : (v > 0 ? v : 0);
    };
    for (const PositionItem& it : kPositionItems) {
        values.insert(QLatin1String(it.x), number(it.x));
        values.insert(QLatin1String(it.y), number(it.y));
        values.insert(QLatin1String(it.check), ticked(QLatin1String(it.check)) ? 1 : 0);
    }
    for (const char* s : kPositionSingles)
        values.insert(QLatin1String(s), number(s));
    for (const char* o : kPositionOptions)
        values.insert(QLatin1String(o), ticked(QLatin1String(o)) ? 1 : 0);
    values.insert(QStringLiteral("Orientation"), landscape ? 0 : 1);
    // A rejection form has no colour entries in its result, so whoever uses the values must not
    // expect them there.
    if (!m_rejection) {
        values.insert(QStringLiteral("PUCBACKGROUND"), pucBackground);
        values.insert(QStringLiteral("PUCFOREGROUND"), pucForeground);
        values.insert(QStringLiteral("FITNESSBACKGROUND"), fitnessBackground);
        values.insert(QStringLiteral("FITNESSFOREGROUND"), fitnessForeground);
    }
    return values;
}

// The limit itself is still accepted. The comparison is made before any rounding, so a fraction
// above the limit already counts as over.
bool PositionForm::overLimit(const QString& text) {
    return leadingNumber(text) > kLimit;
}

// Places an average kAverageBelow under its column. The column's position is cut to a whole number
// first, so "0.8" counts as 0. Without a positive position, a rejection form gets kAverageBelow
// alone and the other gets no value, which the caller must handle.
std::optional<QString> PositionForm::averageY(const QString& columnY, bool rejection) {
    const int v = int(leadingNumber(columnY));
    if (v > 0) return QString::number(v + kAverageBelow);
    if (rejection) return QString::number(kAverageBelow);
    return std::nullopt;
}

// Guards the lower side only: with edge "450", "300" becomes "450" while "450" and "500" come back
// unchanged, as the text that was typed.
QString PositionForm::insidePhoto(const QString& value, const QString& edge) {
    return int(leadingNumber(value)) < int(leadingNumber(edge)) ? edge : value;
}

} // namespace fx::cert
