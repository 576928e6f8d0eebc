// A station run by the real shell on virtual time: temp station folder, scripted prompter, main frame.
#pragma once

#include "ScriptedPrompter.h"
#include "TempStation.h"
#include "shell/MDIForm1.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace fx::test {

class ShellStation {
public:
    explicit ShellStation(const StationSettings& settings = {});
    ~ShellStation();

    TempStation station;
    VirtualClock clock;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MDIForm1> frame;
    std::unique_ptr<QSignalSpy> ended;
    QStringList opened;                        // names of registered screens opened, in order
    std::vector<ViewerRequest> viewerRequests; // what the viewer was asked for each time it opened

    // Registers a screen name that records when it is opened (and pushes an empty screen named after it).
    void fake(const QString& name);
    // Shows the frame and runs the start-up until it has settled (1 s, then the 500 ms step).
    void start();
    QWidget* top() const { return frame->topScreen(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    template <class T = QWidget> T* control(const QString& name) const {
        return top() ? top()->findChild<T*>(name) : nullptr;
    }

private:
    QTemporaryDir m_home; // the shortcut goes here, not into the real desktop
    QByteArray m_oldHome, m_oldData, m_oldConfig;
};

} // namespace fx::test
