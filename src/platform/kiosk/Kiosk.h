// Kiosk measures of the station PC (task-switch blocking, taskbar, display mode); no-ops on this system.
#pragma once

namespace fx {

// What KioskGuardOn did, so that KioskGuardOff undoes exactly that. On the old station systems class 1 set
// the screen-saver-running flag and classes 2 and 3 installed a keyboard hook that let every key pass; this
// system has neither, so the guard only records the class it was given and takes no measure.
class KioskGuard {
public:
    void on(int osClass) {
        m_osClass = osClass;
        m_active = true;
    }
    void off() { m_active = false; }
    bool active() const { return m_active; }
    int osClass() const { return m_osClass; }
    // Measures actually taken on this system: none for any class.
    bool screenSaverFlagSet() const { return false; }
    bool keyboardHookInstalled() const { return false; }

private:
    int m_osClass = 0;
    bool m_active = false;
};

// The station screens were laid out for 1024 x 768; this system keeps whatever mode the display has (the
// screens scale with the main frame instead).
inline void EnsureScreenMode() {}

// The taskbar of the old desktop was hidden while the program ran; a window manager's panel is left alone.
inline void TaskbarAutoHide() {}
inline void TaskbarAlwaysOnTop() {}

} // namespace fx
