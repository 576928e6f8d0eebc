// What the entry screen looks up while the operator types: earlier customers, the master's makes and
// models, earlier colours, an earlier test of the same vehicle, and the year-of-registration format.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fx {

// The two look-ups over every earlier test; each is one seek on its index (reading_customername,
// reading_vehiclecolor), however many tests the station holds.
inline constexpr auto kCustomerNamesPageSql =
    "SELECT DISTINCT customername FROM reading WHERE customername > ? "
    "ORDER BY customername LIMIT ?";
inline constexpr auto kNextColourSql = "SELECT min(vehiclecolor) FROM reading WHERE vehiclecolor > ?";

// Every look-up binds the typed text as a parameter; a failing query gives an empty list.
// Earlier customers a page at a time: the next `limit` distinct names after `after`, sorted, empty names left
// out (after "" for the first page). The customer-name index serves each page, however many tests there are.
QStringList CustomerNamesAfter(db::Connection& main, const QString& after, int limit);
QStringList MasterMakes(db::Connection& main);
QStringList MasterModels(db::Connection& main, const QString& make);
// Distinct earlier colours in sorted order, the "*****" placeholder left out; one index seek per colour.
QStringList EarlierColours(db::Connection& main);

// The first entry that begins with the typed text, in any letter case; -1 when none does.
int FirstStartingWith(const QStringList& entries, const QString& typed);

// The fields an earlier test of the vehicle fills in.
struct EarlierVehicle {
    QString engineNo, chassisNo, kms, make, model, colour, operatorName, vehicleType, yearOfRegistration;
    std::optional<QString> address1, address2, address3; // only where the station's table has them
};
// The first row the query for the vehicle number returns; nullopt when the vehicle was never tested.
std::optional<EarlierVehicle> EarlierTestOf(db::Connection& main, const QString& vehicleNo);

// The date a stored year-of-registration text stands for, read in the picker's format ("yyyy" → 1 January,
// "MMM,yyyy" → the first of the month); invalid when the text does not fit the format.
QDate StoredYearDate(const QString& stored, const QString& format);

} // namespace fx
