/*
 * Gives the frame one opening function for each screen name. A screen is created when its name is
 * opened, and anew each time. Most names go through add(), which only pushes the screen; the
 * editor and the chooser also set the edit mode in the context, and the vehicle list report pushes
 * no screen at all. The functions keep references to the context and the frame, so both must
 * outlive the registrations.
 */
#include "masters/screens/RegisterMasterScreens.h"

#include "masters/screens/Client.h"
#include "masters/screens/FrmLastSno.h"
#include "masters/screens/FrmMaster.h"
#include "masters/screens/FrmMasterOption.h"
#include "masters/screens/FrmNewState.h"
#include "masters/screens/FrmPasssetting.h"
#include "masters/screens/FrmSerialNo.h"
#include "masters/screens/FrmService1.h"
#include "masters/screens/FrmSetting.h"
#include "masters/screens/FrmVehicleList.h"
#include "masters/screens/FrmVehicleType.h"
#include "masters/screens/Frmtestername.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

namespace fx {

namespace {

// T needs a constructor that can be called with the context alone.
template <class T> void add(AppContext& ctx, MDIForm1& frame, const char* name) {
    frame.registerScreen(QString::fromLatin1(name),
                         [&ctx, &frame](QWidget* opener) { frame.push(new T(ctx), opener); });
}

} // namespace

void RegisterMasterScreens(AppContext& ctx, MDIForm1& frame) {
    using namespace fx::screens;
    add<FrmMasterOption>(ctx, frame, kMasterMenu);
    // By name the editor is opened for a new row (the master menu opens it itself for Modify and Delete).
    frame.registerScreen(QString::fromLatin1(kMaster), [&ctx, &frame](QWidget* opener) {
        // Set before the editor is constructed, and on each opening, so a Modify or Delete mode
        // left from earlier use does not carry over.
        ctx.masterEditMode = MasterEditMode::Add;
        frame.push(new FrmMaster(ctx), opener);
    });
    // The console's Modify and Delete both open the chooser: the button that has the focus tells which.
    frame.registerScreen(QString::fromLatin1(kService1), [&ctx, &frame](QWidget* opener) {
        // focusWidget() gives the opener's child that has the focus, so the opener must focus the
        // pressed button before it asks for this screen. A name such as "CmdDelete" selects
        // Delete; any other name, no focused child or a null opener selects Modify.
        const QWidget* button = opener ? opener->focusWidget() : nullptr;
        const bool del = button && button->objectName().startsWith(QLatin1String("CmdDel"));
        ctx.masterEditMode = del ? MasterEditMode::Delete : MasterEditMode::Modify;
        frame.push(new FrmService1(ctx), opener);
    });
    add<FrmVehicleList>(ctx, frame, kVehicleList);
    add<FrmVehicleType>(ctx, frame, kVehicleType);
    add<FrmNewState>(ctx, frame, kNewState);
    add<Client>(ctx, frame, kClient);
    add<Frmtestername>(ctx, frame, kTesterName);
    add<FrmPasssetting>(ctx, frame, kPasswordSetting);
    add<FrmSetting>(ctx, frame, kSettingMenu);
    add<FrmSerialNo>(ctx, frame, kSerialNo);
    add<FrmLastSno>(ctx, frame, kLastSerialNo);
    frame.registerScreen(QString::fromLatin1(kVehicleListReport),
                         [&ctx](QWidget* opener) { ShowVehicleListReport(ctx, opener); });
}

} // namespace fx
