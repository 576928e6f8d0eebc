/*
 * Builds and tears down a shell around a temporary station, so tests can drive start-up without
 * touching the user's own folders. The constructor redirects the environment, then creates the
 * context and the frame that start-up is installed on. Tests may add fake screens before calling
 * start, which moves the virtual clock instead of waiting.
 */
#include "ShellStation.h"

#include "certificates/CertificatePositions.h"
#include "shell/ScreenNames.h"
#include "shell/screens/Startup.h"

#include <QApplication>
#include <QTest>

namespace fx::test {

ShellStation::ShellStation(const StationSettings& settings)
    : station(settings), m_oldHome(qgetenv("HOME")), m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
    // Set before start-up can run, since the paths it writes to come from these variables.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    ctx = std::make_unique<AppContext>(station.folder(), station.settings(), clock, prompter);
    frame = std::make_unique<MDIForm1>(clock);
    InstallStartup(*ctx, *frame);
    cert::InstallPositionLoaders(*ctx); // as the program does when it registers the certificate screens
    ended = std::make_unique<QSignalSpy>(frame.get(), &MDIForm1::programEnded);
}

ShellStation::~ShellStation() {
    // The frame goes while the context, clock and prompter it works with still exist.
    frame.reset();
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void ShellStation::fake(const QString& name) {
    // Holds the name by value because the frame keeps this function after fake returns.
    const auto show = [this, name](QWidget* opener) {
        opened << name;
        auto* s = new QWidget;
        s->setObjectName(name);
        frame->push(s, opener);
    };
    if (name == QLatin1String(screens::kViewer))
        frame->registerScreen<ViewerRequest>(name, [this, show](const ViewerRequest& r, QWidget* opener) {
            viewerRequests.push_back(r);
            show(opener);
        });
    else
        frame->registerScreen(name, show);
}

void ShellStation::start() {
    frame->start();
    QApplication::setActiveWindow(frame.get());
    clock.advance(1500);
}

} // namespace fx::test
