// The certificate viewer's list: the serial numbers of the records the caller asked for, sorted as text.
#pragma once

#include "platform/db/Database.h"
#include "station/Modes.h"

#include <QDate>
#include <QStringList>

namespace fx::cert {

inline constexpr ViewerMode kDateRange = ViewerMode::DateRange;
inline constexpr ViewerMode kVehicleNumber = ViewerMode::VehicleNumber;
inline constexpr ViewerMode kRejectedList = ViewerMode::RejectedList;
inline constexpr ViewerMode kJustCompleted = ViewerMode::JustCompleted;

struct ViewerQuery {
    ViewerMode mode = kJustCompleted;
    QDate from, to;                // modes 1 and 3, both days included
    QString vehicleNo;             // mode 2
    QString currentSerial;         // mode 4
    bool cancellationList = false; // mode 3 on a Delhi station: cancelled tests instead of rejected ones
};

// Reads the serial numbers for the query; every input is a bound parameter. An unknown mode lists nothing.
QStringList ViewerSerials(db::Connection& main, const ViewerQuery& q, const QString& stateCode);

// The list box's order: as text, case-insensitively.
void sortAsText(QStringList& serials);

} // namespace fx::cert
