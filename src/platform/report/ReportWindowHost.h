// What a report window needs from the main frame: a place on screen and the frame's hidden "Exit" item.
#pragma once

class QWidget;

namespace fx::report {

// The main frame implements this. While a report window is registered the frame shows its "Exit" menu
// item; choosing the item closes that window (QWidget::close()), which unregisters it, and the item hides.
class ReportWindowHost {
public:
    virtual ~ReportWindowHost() = default;
    // Puts the window on screen as a screen of the frame.
    virtual void showReportWindow(QWidget* window) = 0;
    // The window became the current report: remember it and make "Exit" visible.
    virtual void registerReportWindow(QWidget* window) = 0;
    // The window is closing: forget it if it is the current one and hide "Exit" again.
    virtual void unregisterReportWindow(QWidget* window) = 0;
};

}  // namespace fx::report
