#include "testing/screens/TestRunScreens.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/Reading.h"

#include <QPointer>

namespace fx {

FrmEntry* LoadEntryForTest(AppContext& ctx, QWidget* parent) {
    if (!ctx.mainDb) return nullptr;
    auto* entry = new FrmEntry(ctx, parent);
    entry->hide();
    const QSize photo = ctx.certificatePositions.photoTwips();
    entry->setPhotoSizeTwips(photo.width(), photo.height());
    entry->load();
    return entry;
}

namespace {

QWidget* screenParent(AppContext& ctx, QWidget* opener) {
    if (opener && opener->parentWidget()) return opener->parentWidget();
    return ctx.frame ? ctx.frame->centralWidget() : nullptr;
}

// Karnataka's after-test data entry: no meter exchange, the entry screen straight away. The camera frame
// is painted before the entry screen connects the camera, 10 ms later.
void startDirectEntry(AppContext& ctx, QWidget* opener) {
    QPointer<QWidget> cameraFrame =
        opener ? opener->findChild<QWidget*>(QStringLiteral("FrameCamera")) : nullptr;
    if (cameraFrame) cameraFrame->show();
    QPointer<QWidget> from(opener);
    ctx.clock.singleShot(10, opener, [&ctx, from, cameraFrame] {
        QPointer<FrmEntry> entry = LoadEntryForTest(ctx, screenParent(ctx, from));
        if (entry && ctx.cameraReady) {
            if (ctx.frame)
                ctx.frame->push(entry, from);
            else
                entry->show();
        } else {
            ctx.prompter.message(QStringLiteral("Ensure that the camera is connected"), PromptIcon::Error);
            if (entry) entry->unload();
        }
        if (cameraFrame) cameraFrame->hide();
    });
}

} // namespace

void StartTest(AppContext& ctx, QWidget* opener) {
    if (ctx.rules().bmtcAfterTest()) {
        startDirectEntry(ctx, opener);
        return;
    }
    auto* reading = new Reading(ctx, screenParent(ctx, opener));
    reading->hide();
    if (!reading->OpenMeterPort()) {
        delete reading;
        return;
    }
    if (ctx.frame)
        ctx.frame->push(reading, opener);
    else
        reading->show();
}

void RegisterTestRunScreens(AppContext& ctx, MDIForm1& frame) {
    frame.registerScreen(QString::fromLatin1(screens::kStartTest),
                         [&ctx](QWidget* opener) { StartTest(ctx, opener); });
}

} // namespace fx
