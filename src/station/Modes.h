// The station's modes that the screens hand each other through the context: names, not numbers.
#pragma once

namespace fx {

// Which list the certificate viewer opens with.
enum class ViewerMode {
    None = 0,
    DateRange = 1,     // the tests between two days
    VehicleNumber = 2, // the tests of one vehicle
    RejectedList = 3,  // the rejected (on Delhi stations also the cancelled) tests between two days
    JustCompleted = 4, // the test just done or resumed
};

// How the password gate was opened.
enum class ServiceMode {
    SpecialOptions = 0, // F1: the special options
    ServiceConsole = 1, // Ctrl+Alt+W: the service console
};

// What the entry screen is opened for.
enum class EntryMode {
    NormalTest = 0,
    CameraPreview = 1,
};

// The Bharat stage chosen for the test: it picks the validity months of a pass.
enum class BsFlag {
    None = 0,
    BsIIIAndBefore = 1, // "BSIII & before"
    BsIVAndAbove = 2,   // "BSIV & above"
};

// What the vehicle master's editor is opened for; set before it opens, cleared by the master menu's Cancel.
enum class MasterEditMode { None, Add, Modify, Delete };

} // namespace fx
