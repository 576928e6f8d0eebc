// The state codes the station profile editor offers (table statecode), kept in capitals.
#pragma once

#include "platform/db/Database.h"

#include <QStringList>

namespace fx::masters {

// Every code in code order. Throws db::DbError.
QStringList LoadStateCodes(db::Connection& main);

enum class StateCodeAdd { Added, Exists, Blank };
// Adds the trimmed code in capitals unless it is blank or already there, in one transaction.
StateCodeAdd AddStateCode(db::Connection& main, const QString& code);
// Removes every row of the trimmed code, in one transaction.
void DeleteStateCode(db::Connection& main, const QString& code);

} // namespace fx::masters
