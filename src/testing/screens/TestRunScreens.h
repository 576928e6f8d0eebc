// How a test starts from the main screen: the communication screen, or straight to the entry screen on
// stations that enter the data after the test; registered with the main frame under its name.
#pragma once

class QWidget;

namespace fx {

struct AppContext;
class FrmEntry;
class MDIForm1;

// Makes and loads the entry screen for a test (the camera connects). nullptr without a database.
// The screen is not shown: with the camera not ready it unloads itself a moment later.
FrmEntry* LoadEntryForTest(AppContext& ctx, QWidget* parent);

// ENTER on the main screen, once the trial values were cleared.
void StartTest(AppContext& ctx, QWidget* opener);

void RegisterTestRunScreens(AppContext& ctx, MDIForm1& frame);

} // namespace fx
