// Widgets and steps the statement screens share: white labels on navy, grey buttons, option buttons with
// their highlight, and showing a filled layout in the report window.
#pragma once

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreparation.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace fx {
class Screen;
struct AppContext;
} // namespace fx

namespace fx::reports::parts {

QLabel* whiteLabel(QWidget* parent, const QString& name, const QString& text, int pt = 12);
QPushButton* greyButton(QWidget* parent, const QString& name, const QString& text);
QRadioButton* option(QWidget* parent, const QString& name, const QString& text);
// A bordered navy panel.
QFrame* panel(QWidget* parent, const QString& name);
// The chosen option yellow (bold too when `bold`) and italic, the others white and plain.
void highlight(std::initializer_list<QRadioButton*> options, QRadioButton* chosen, bool bold = false);

// The pace of report preparation: the engine's own, unless the main frame carries the property
// kPaceProperty (progress after ms, rows per slice, gap ms): tests slow a report down to see its box.
inline constexpr const char* kPaceProperty = "reportPace";
report::PreparationPace pace(const AppContext& ctx);
// Lays the layout out as a continuation of `screen` and shows it; `done` runs at the end either way.
void showReport(AppContext& ctx, Screen* screen, std::unique_ptr<report::Layout> layout,
                std::function<void()> done = {});
// Runs `fill`; a database error is told to the operator (nothing shows) and false returned.
bool guarded(AppContext& ctx, const std::function<void()>& fill);

} // namespace fx::reports::parts
