#include "testing/screens/Reading.h"

#include "meter/CommunicationLink.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/MeterPort.h"
#include "testing/screens/TestRunScreens.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace fx {

Reading::Reading(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("Reading"), parent), m_port(MakeMeterPort(ctx)),
      m_timer1(ctx.clock.createTimer()), m_timer2(ctx.clock.createTimer()) {
    setBackground(QColor(0, 0, 96));
    m_link = std::make_unique<meter::CommunicationLink>(*m_port, ctx.clock, ctx.prompter, ctx.trialValues,
                                                        MeterPortConfig(ctx));
    m_lbMesg = MakeBoldLabel(this, QStringLiteral("LbMesg"), meter::CommunicationLink::kChecking, 28);
    m_lbErr = MakeBoldLabel(this, QStringLiteral("LbErr"), kCameraError, 18, QColor(255, 255, 0));
    m_lbErr->hide();
    m_label1 = MakeBoldLabel(this, QStringLiteral("Label1"), QStringLiteral("Press 'ESC' to exit"), 14);

    connect(m_link.get(), &meter::CommunicationLink::messageChanged, m_lbMesg, &QLabel::setText);
    connect(m_link.get(), &meter::CommunicationLink::blockAccepted, this,
            [this] { m_timer1->start(kHandOverMs); });
    connect(m_link.get(), &meter::CommunicationLink::formatErrorsExceeded, this,
            [this] { m_timer2->start(kReturnMs); });
    connect(m_port.get(), &serial::Port::lineLost, this, &Reading::lineLost);
    m_timer1->setCallback([this] { handOver(); });
    m_timer2->setCallback([this] {
        m_timer2->start(0);
        unload();
    });
    enableKeyPreview();
}

Reading::~Reading() {
    m_timer1->stop();
    m_timer2->stop();
    m_link.reset(); // before the port it listens to
}

bool Reading::OpenMeterPort() {
    return m_link->OpenMeterPort();
}

void Reading::activated() {
    if (m_begun || m_unloaded) return;
    m_begun = true;
    m_link->begin();
}

void Reading::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    const int w = width(), h = height();
    m_lbMesg->setGeometry(w / 10, h / 4, w * 8 / 10, h / 4);
    m_lbErr->setGeometry(w / 10, h / 2 + 20, w * 8 / 10, 80);
    m_label1->setGeometry(w / 10, h - 80, w * 8 / 10, 40);
}

void Reading::handOver() {
    m_timer1->start(0);
    m_port->setRThreshold(0);
    m_port->close();
    const QPointer<Reading> self(this);
    FrmEntry* entry = LoadEntryForTest(ctx(), parentWidget());
    if (!self || m_unloaded) {
        if (entry) entry->unload();
        return;
    }
    if (entry && ctx().cameraReady) {
        if (frame()) {
            m_unloaded = true;
            frame()->replace(this, entry);
        } else {
            entry->show();
            unload();
        }
        return;
    }
    // The entry screen cannot take a photo: it goes again, and the operator retries with ENTER.
    if (entry) entry->unload();
    m_lbErr->show();
}

bool Reading::previewKey(QKeyEvent* e) {
    if (m_unloaded) return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_lbErr->isVisible()) {
            m_lbErr->hide();
            m_timer1->start(kRetryHandOverMs);
        }
        return true;
    case Qt::Key_Escape:
        askExit();
        return true;
    case Qt::Key_R:
        if (e->modifiers() & Qt::ControlModifier) {
            m_link->requestData();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Reading::askExit() {
    const QPointer<Reading> self(this);
    const bool yes = ctx().prompter.ask(QStringLiteral("Do you want to exit?"), PromptIcon::Question);
    if (!self || m_unloaded || !yes) return;
    unload();
}

void Reading::lineLost() {
    if (m_unloaded) return;
    m_link->cancel();
    m_link->stopPolling();
    m_timer1->stop();
    const QPointer<Reading> self(this);
    // What happened and what to do, then the line's own reason.
    ctx().prompter.message(
        QStringLiteral("The meter on %1 stopped answering: its cable was pulled out or the "
                       "meter was switched off.\nCheck that the cable is plugged in and the "
                       "meter is on and in PC mode, then start the test again.\n(%2)")
            .arg(m_port->deviceName(), m_port->lastError().text),
        PromptIcon::Error);
    if (!self) return;
    unload();
}

void Reading::unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    m_timer1->stop();
    m_timer2->stop();
    m_link->cancel(); // no step of the link runs after this
    m_link->stopPolling();
    if (m_port->portOpen()) m_port->close();
    emit unloaded();
    closeSelf();
}

} // namespace fx
