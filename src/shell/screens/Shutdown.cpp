#include "shell/screens/Shutdown.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fx {

Shutdown::Shutdown(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("Shutdown"), parent) {
    setBackground(Qt::black);
    auto* caption =
        MakeBoldLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Thank You for using the FUMETRIX Smoke Meter"), 36, Qt::yellow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);

    ctx.kiosk.off(); // whatever the start-up set for task switching is cleared before the program goes
    m_timer = ctx.clock.createTimer();
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] {
        if (frame()) frame()->endProgram();
    });
    m_timer->start(2000);
}

Shutdown::~Shutdown() = default;

} // namespace fx
