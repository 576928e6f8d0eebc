// The storing step as the test screens run it: the process-wide pending test, trial values and BsFlag
// handed to the storing logic as the few things it needs.
#pragma once

#include "testing/TestStore.h"

namespace fx {

struct AppContext;

// Stores ctx.pendingTest with ctx.trialValues; on success remembers the result and the stored serial number
// (ctx.lastResult, ctx.currentSerialNo). On failure nothing changed and outcome.error is the text to show.
StoreOutcome StorePendingTest(AppContext& ctx);

} // namespace fx
