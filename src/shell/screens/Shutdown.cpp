#include "shell/screens/Shutdown.h"

#include "app/AppContext.h"
#include "shell/MDIForm1.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fx {

Shutdown::Shutdown(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("Shutdown"), parent) {
    setBackground(Qt::black);
    auto* caption = new QLabel(QStringLiteral("Thank You for using the FUMETRIX Smoke Meter"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    QFont f = caption->font();
    f.setPointSize(36);
    f.setBold(true);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: yellow;"));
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
