// In-place schema upgrade: probe each newer column and add it (with its default) when it is missing.
#pragma once

#include "platform/db/Database.h"

namespace fx {

class Prompter;
struct StationProfile;

// A column the upgrade adds to an older `reading`, in the order the upgrade adds them, and what the rows
// already there get in it: `value` (when valid), else the row's own `fromColumn` (when named), else Null.
struct AddedColumn {
    QString name;
    QVariant value;
    QString fromColumn;
};
const QVector<AddedColumn>& ReadingColumnsAdded();

void AddColumnUpgrade(db::Connection& main, const QString& tag);
void AddRejColumnUpgrade(db::Connection& main, const QString& tag);

// The upgrade steps of the start-up, in their order (Fitness table to the KLIMIT column). Every column
// `reading` lacks is added first, all with one pass over the rows (the test history is the large table).
// Failing statements are ignored; only a failure to create Fitness is shown. Reads MaduraiStatement,
// Baud9600 and BmtcAfterTest.
void RunStartupUpgrade(db::Connection& main, Prompter& prompter, StationProfile& profile);
// Lookup indexes the screens and certificates search by (serial number, test date, vehicle number, photo and
// fitness checklist of a test, earlier customers and colours, the count of rejections). Made with IF NOT
// EXISTS, so older stations get them on their next start and later starts change nothing.
void EnsureLookupIndexes(db::Connection& c, bool imageDatabase);

// The columns the certificate position rows gained over the years (address, state, oil temperature and, in
// the pass row, the four colours), added where missing, as loading the two rows does.
void EnsurePositionColumns(db::Connection& main);

// The upgrade steps of the main screen's load step (YrReg, RPMLIMITS, OthersTOT, Licdate, License_Number).
void RunWelcomeUpgrade(db::Connection& main);

} // namespace fx
