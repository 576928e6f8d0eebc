// meter-sim: a smoke meter on a pseudo-terminal (or a given device) for tests, demos and training.
// It answers the station's commands, sends result blocks on a key, on a schedule or after
// identification, runs the calibration exchange, and can misbehave on purpose.
#include "SimOptions.h"
#include "Simulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meter-sim"));
    fx::sim::Simulator sim(fx::sim::parseSimOptions(app));
    if (!sim.start()) return 1;
    QObject::connect(&sim, &fx::sim::Simulator::quitRequested, &app, &QCoreApplication::quit);

    // SIGINT, SIGTERM and SIGHUP end the event loop, so the link is removed on the way out.
    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
    }
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}
