#include "testing/screens/StoreStep.h"

#include "station/AppContext.h"

namespace fx {

StoreOutcome StorePendingTest(AppContext& ctx) {
    if (!ctx.mainDb) return {false, QStringLiteral("The database is not open"), {}, {}};
    const StoreContext sc{*ctx.mainDb,
                          ctx.folder.imageDb(),
                          ctx.settings.databasePassword,
                          ctx.folder.photoDir(),
                          ctx.profile,
                          ctx.fees,
                          ctx.clock,
                          ctx.settings.sealKey,
                          ctx.settings.flags};
    StoreOutcome out = StoreTest(sc, ctx.pendingTest, ctx.trialValues, ctx.bsFlag);
    if (out.ok) {
        ctx.lastResult = out.result;
        ctx.currentSerialNo = out.serialNo;
        if (ctx.testsChanged) ctx.testsChanged(); // the register gets it soon
    }
    return out;
}

} // namespace fx
