// What a report window needs from the main frame: a place on screen and the frame's hidden "Exit" item.
#pragma once

#include <QWidget>

#include <functional>

namespace fx::report {

// The main frame implements this. While a report window is registered the frame shows its "Exit" menu
// item; choosing the item closes that window (close() or deletion: the window then unregisters itself)
// and the item hides again.
class ReportWindowHost {
public:
    virtual ~ReportWindowHost() = default;
    // Puts the window on screen as a screen of the frame, on top of `opener` (may be null).
    virtual void showReportWindow(QWidget* window, QWidget* opener) = 0;
    // The window became the current report: remember it and make "Exit" visible.
    virtual void registerReportWindow(QWidget* window) = 0;
    // The window is closing: forget it if it is the current one and hide "Exit" again.
    virtual void unregisterReportWindow(QWidget* window) = 0;
    // ESC on the window: close it as the "Exit" item does.
    virtual void closeReportWindow(QWidget* window) = 0;
};

// A host made of three functions, for a frame that does not derive from the interface (MDIForm1:
// show = push(window, opener), register = registerReportWindow(window); it watches the window's
// destruction itself, so unregister may stay empty).
class ReportHostFunctions final : public ReportWindowHost {
public:
    std::function<void(QWidget*, QWidget*)> show;
    std::function<void(QWidget*)> registerWindow;
    std::function<void(QWidget*)> unregisterWindow;
    // Empty: the window closes itself. A host whose show puts windows on a frame's screen stack sets it, so
    // the frame gives the opener back.
    std::function<void(QWidget*)> closeWindow;

    void showReportWindow(QWidget* w, QWidget* opener) override {
        if (show) show(w, opener);
    }
    void registerReportWindow(QWidget* w) override {
        if (registerWindow) registerWindow(w);
    }
    void unregisterReportWindow(QWidget* w) override {
        if (unregisterWindow) unregisterWindow(w);
    }
    void closeReportWindow(QWidget* w) override {
        if (closeWindow)
            closeWindow(w);
        else if (w)
            w->close();
    }
};

} // namespace fx::report
