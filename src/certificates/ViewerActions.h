// What the certificate viewer changes in the databases: cancelling a test, its remarks, the Tamil Nadu
// clean-up once the certificate is out.
#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace fx::cert {

enum class CancelOutcome { Cancelled, AlreadyCancelled, NoRecord };

// Marks the test cancelled (cancel "1", remarks "CANCEL") and takes it off its day's fee summary: one test
// fewer and its fee less. Both in one transaction, so a test is never cancelled without leaving the summary
// or the other way round; a second call changes nothing. The test's seal is renewed in the same transaction
// (sealKey empty: the station signs nothing).
CancelOutcome cancelTest(db::Connection& main, const QString& serial, const QString& sealKey = {});

// Stores the trimmed remarks text in the record, with its seal renewed.
void saveRemarks(db::Connection& main, const QString& serial, const QString& remarks,
                 const QString& sealKey = {});

// The operator confirmed that the certificate was printed: the previous-job flag goes back to 0 and every
// stored photo is deleted.
void finishTamilNaduJob(db::Connection& main, db::Connection& image);

} // namespace fx::cert
