// What the program keeps process-wide, in one object passed by reference (no globals, no singletons).
#pragma once

#include "platform/camera/CaptureSource.h"
#include "platform/clock/Clock.h"
#include "platform/db/Database.h"
#include "platform/kiosk/Kiosk.h"
#include "platform/serial/Port.h"
#include "platform/ui/Prompter.h"
#include "station/Modes.h"
#include "station/PendingTest.h"
#include "station/PositionRow.h"
#include "station/RegisterState.h"
#include "station/StateRules.h"
#include "station/TrialValues.h"
#include "store/StationFolder.h"
#include "store/StationProfile.h"

#include <memory>

namespace fx {

namespace data {
class DataEnvironment;
} // namespace data

struct AppContext {
    AppContext(StationFolder f, StationSettings s, Clock& c, Prompter& p)
        : folder(std::move(f)), settings(std::move(s)), clock(c), prompter(p) {}

    StationFolder folder;
    StationSettings settings;
    Clock& clock;
    Prompter& prompter;

    std::unique_ptr<db::Connection> mainDb;
    std::unique_ptr<db::Connection> imageDb;
    bool dbOpenFailed = false;

    StationProfile profile;
    StateRules rules() const { return StateRules(profile); } // what the profile's state changes
    VehicleCategories categories;
    FeeRow fees;

    ServiceMode serviceMode = ServiceMode::SpecialOptions;
    EntryMode entryMode = EntryMode::NormalTest;
    bool cameraReady = false;

    // Each subsystem adds its process-wide records below (trial values, pending test, position rows,
    // camera, ...), one member per line. What one screen asks of the next goes in its request
    // (station/ScreenRequests.h), not here.
    TrialValues trialValues;
    QString currentSerialNo; // the serial number of the test just completed or resumed
    std::unique_ptr<camera::CaptureSystem>
        cameras; // the station's capture drivers (made on first use when empty)
    bool videoFormatFlag =
        false; // the next camera connection offers the format dialog (set by the camera selection)
    PendingTest pendingTest;                // the entry screen's values at Save, read by the storing step
    BsFlag bsFlag = BsFlag::None;           // the test's Bharat stage: chooses the validity months of a pass
    QString lastResult;                     // Result of the test just stored, for the test-over screen
    class MDIForm1* frame = nullptr;        // the main frame with the screen stack (none in logic tests)
    int osClass = 0;                        // which old station system this is (0 here: no kiosk measures)
    KioskGuard kiosk;                       // the kiosk measures taken at start-up, undone at exit
    std::function<void()> loadSerialFormat; // hook run right after LoadStationProfile at start-up
    std::function<void()> loadPositionRows; // hook: loads the pass and rejection certificate position rows
    PositionRow certificatePositions;       // printersetting's row (pass certificate, photo boxes)
    PositionRow rejCertificatePositions;    // rejprintersetting's row (rejection certificate)
    std::function<std::unique_ptr<serial::Port>()>
        makeMeterPort; // port control of a screen talking to the meter (empty: the system's)
    std::shared_ptr<data::DataEnvironment>
        dataEnvironment; // DataEnvironment1 over mainDb (made once it is open)
    MasterEditMode masterEditMode = MasterEditMode::None; // set before the vehicle master's editor opens
    QString selectedMake;                                 // vehicle master: the row Modify and Delete work on
    QString selectedModel;                                // vehicle master: the row Modify and Delete work on
    RegisterState registerState; // the background sync with the chain's register, as last heard
    std::function<void()>
        testsChanged; // a test was stored or changed: the register gets it soon (may be empty)
};

} // namespace fx
