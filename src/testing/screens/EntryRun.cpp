// The entry screen's Save: the photo, the meter exchange (port, handshake, identification, the result
// block), the Bharat-stage judgement, the storing step and the hand-over to the test-over screen; and the
// two failure frames with "Reconnect" and "Exit".
#include "meter/EntryLink.h"
#include "platform/clock/Task.h"
#include "platform/serial/Port.h"
#include "station/AppContext.h"
#include "testing/BsJudgement.h"
#include "testing/RecSave.h"
#include "testing/screens/FrmEntry.h"
#include "testing/screens/FrmTestOver.h"
#include "testing/screens/MeterPort.h"
#include "testing/screens/PhotoCapture.h"
#include "testing/screens/StoreStep.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace fx {

namespace {
const QString kFocusCamera = QStringLiteral("Focus the camera towards the number plate");
}

bool FrmEntry::exchangeBusy() const {
    return m_tasks.busy() || (m_link && m_link->busy());
}

bool FrmEntry::isDirectEntry() const {
    return m_ctx.rules().bmtcAfterTest();
}

void FrmEntry::ensureLink() {
    if (m_link) return;
    m_port = MakeMeterPort(m_ctx);
    m_link = std::make_unique<meter::EntryLink>(*m_port, m_ctx.clock, m_ctx.prompter, m_ctx.trialValues,
                                                MeterPortConfig(m_ctx));
    connect(m_link.get(), &meter::EntryLink::portInUseFrameVisible, m_frameCommError, [this](bool visible) {
        if (visible) m_lbCommError->setText(meter::EntryLink::kPortInUse);
        m_frameCommError->setVisible(visible);
        if (visible) m_frameCommError->raise();
    });
    connect(m_link.get(), &meter::EntryLink::messageFrameVisible, m_frameMesg, [this](bool visible) {
        m_frameMesg->setVisible(visible);
        if (visible) m_frameMesg->raise();
    });
    connect(m_link.get(), &meter::EntryLink::messageChanged, m_lbMesg, &QLabel::setText);
    connect(m_link.get(), &meter::EntryLink::blockDecoded, this, &FrmEntry::onBlockDecoded);
    connect(m_link.get(), &meter::EntryLink::blockAccepted, this, &FrmEntry::onBlockAccepted);
    connect(m_port.get(), &serial::Port::lineLost, this, &FrmEntry::lineLost);
}

void FrmEntry::onSave() {
    if (m_tasks.busy() || m_exchange || m_unloaded) return;
    if (!CheckFields()) return;
    m_tasks.start(isDirectEntry() ? directEntry() : runSave());
}

// Everything of Save after the check; "Reconnect" runs it again (the photo is taken only once: the photo
// frame is gone after it). Each wait of the exchange is a step of this task; the task goes with the screen.
Task<> FrmEntry::runSave() {
    const QPointer<FrmEntry> self(this);
    m_exchange = true;
    hideList();
    m_frame1->hide();
    m_address->hide();
    setFocus(); // ESC now belongs to the exchange
    AppContext& c = m_ctx;
    if (!m_frame2->isHidden()) {
        c.trialValues.reset();
        c.prompter.message(kFocusCamera, PromptIcon::Information);
        if (!self || m_unloaded) co_return;
        const bool saved = co_await m_camera->TempImageSave(m_lbJobNo->text());
        if (!self || m_unloaded) co_return;
        if (!saved) {
            m_frameMesg->hide();
            showEntryFrames();
            co_return;
        }
        Disconnect_camera();
    }

    ensureLink();
    const bool open = co_await m_link->check_commport();
    if (!self || m_unloaded || !open) co_return; // the port-in-use frame is up

    const bool answered = co_await m_link->CheckCommunication();
    if (m_link->EscRequested() != 0) {
        m_link->setEscRequested(0);
        unload();
        co_return;
    }
    if (!answered) {
        m_frameMesg->hide();
        m_frameError->show();
        m_frameError->raise();
        m_link->stopKeepAlive();
        co_return;
    }

    co_await m_link->armForResult();
    c.bsFlag = BsFlagFor(m_cbBS->currentText());
    if (m_link->EscRequested() != 0) {
        m_link->setEscRequested(0);
        unload();
        co_return;
    }
    // The operator runs the test on the meter now; the receive handler takes the block. A meter that was
    // not identified sends nothing that is taken: only ESC leaves then.
    m_waitingForBlock = true;
    m_lbMesg->setText(meter::EntryLink::kEstablished);
    m_frameMesg->show();
    m_frameMesg->raise();
}

void FrmEntry::showEntryFrames() {
    m_exchange = false;
    m_frame1->show();
    if (m_ctx.rules().asksAddressAndVehicleMode()) m_address->show();
    m_save->setFocus();
}

void FrmEntry::fillPending() {
    PendingTest& p = m_ctx.pendingTest;
    p.jobNo = m_lbJobNo->text();
    p.serialNo = m_lbSerialNo->text();
    p.customerName = m_txtCname->text();
    p.vehicleNo = m_txtVno->text();
    p.engineNo = m_txtEno->text();
    p.chassisNo = m_txtChassisno->text();
    p.make = m_txtMake->text();
    p.model = m_txtModel->text();
    p.colour = m_txtColor->text();
    p.operatorName = m_txtTestedBy->text();
    p.ownerMobile = m_txtMobile ? m_txtMobile->text() : QString();
    p.vehicleType = m_cbType->currentText();
    p.yearOfRegistration = QLocale::c().toString(m_cbYr->date(), m_cbYr->displayFormat());
    p.address1 = m_txtLine[0]->text();
    p.address2 = m_txtLine[1]->text();
    p.address3 = m_txtLine[2]->text();
    RecSave(p, m_txtKms->text(), m_txtEngineType->text(), m_cbBS->currentIndex(), m_ctx.profile,
            m_ctx.categories);
}

// Karnataka's after-test data entry: the photo and the record, without a meter exchange.
Task<> FrmEntry::directEntry() {
    const QPointer<FrmEntry> self(this);
    m_ctx.prompter.message(kFocusCamera, PromptIcon::Information);
    if (!self || m_unloaded) co_return;
    fillPending();
    co_await m_camera->TempImageSave(m_lbJobNo->text()); // its outcome does not stop the record
    if (!self || m_unloaded) co_return;
    if (!storeRecord()) co_return;
    setEnabled(false);
    m_timer2->start(kCloseDelayMs);
}

void FrmEntry::onBlockDecoded() {
    const BsLimits limits = ApplyBsJudgement(m_ctx.trialValues, m_cbBS->currentIndex());
    Q_UNUSED(limits);
    m_lbMesg->setText(JudgementSummary(m_ctx.trialValues));
}

void FrmEntry::onBlockAccepted() {
    if (m_unloaded) return;
    const QPointer<FrmEntry> self(this);
    fillPending();
    m_waitingForBlock = false;
    if (!storeRecord()) {
        if (!self || m_unloaded) return;
        // Nothing was stored: the operator can save again, and the meter is asked afresh. The next block
        // starts from empty trial values, so none of this block's trials or its count stay behind.
        m_ctx.trialValues.reset();
        m_link->stopKeepAlive();
        m_port->setRThreshold(0);
        m_port->close();
        m_frameMesg->hide();
        showEntryFrames();
        return;
    }
    setEnabled(false);
    m_port->setRThreshold(0);
    m_timer2->start(kCloseDelayMs);
}

bool FrmEntry::storeRecord() {
    const StoreOutcome out = StorePendingTest(m_ctx);
    if (out.ok) return true;
    m_ctx.prompter.message(out.error, PromptIcon::Error);
    return false;
}

void FrmEntry::closeToTestOver() {
    m_timer2->start(0);
    auto* over = new FrmTestOver(m_ctx, parentWidget());
    over->hide();
    unload(over);
    over->load();
}

void FrmEntry::reconnectAfterPortInUse() {
    if (m_tasks.busy() || m_unloaded) return;
    m_tasks.start(reconnectPortInUse());
}

Task<> FrmEntry::reconnectPortInUse() {
    m_frameMesg->hide();
    m_frameCommError->hide();
    co_await after(m_ctx.clock, 1000);
    co_await runSave();
}

void FrmEntry::reconnectAfterNoAnswer() {
    if (m_tasks.busy() || m_unloaded) return;
    m_tasks.start(reconnectNoAnswer());
}

Task<> FrmEntry::reconnectNoAnswer() {
    m_frameMesg->hide();
    m_frameError->hide();
    co_await after(m_ctx.clock, 500);
    m_lbMesg->setText(meter::EntryLink::kChecking);
    m_frameMesg->show();
    m_frameMesg->raise();
    ensureLink();
    m_link->startKeepAlive(1000);
    co_await after(m_ctx.clock, 1000);
    co_await after(m_ctx.clock, 1000);
    co_await runSave();
}

// The meter's line hung up during the exchange: the port is closed; whatever the exchange waited for is
// called off and the port frame says the meter went away and offers "Reconnect" and "Exit". Nothing is
// stored.
void FrmEntry::lineLost() {
    if (m_unloaded || !m_exchange) return;
    m_tasks.cancel();
    if (m_link) {
        m_link->cancel();
        m_link->stopKeepAlive();
        m_link->setEscRequested(0);
    }
    m_waitingForBlock = false;
    m_frameMesg->hide();
    m_frameError->hide();
    // Not "in use": the port opened and worked, then the meter went away.
    m_lbCommError->setText(meter::EntryLink::kLineLost.arg(m_port ? m_port->deviceName() : QString()));
    m_frameCommError->show();
    m_frameCommError->raise();
}

void FrmEntry::exitFromErrorFrame() {
    const QPointer<FrmEntry> self(this);
    const bool yes = m_ctx.prompter.ask(QStringLiteral("Do you want to exit?"), PromptIcon::Question);
    if (!self || m_unloaded || !yes) return;
    unload();
}

bool FrmEntry::previewKey(QKeyEvent* e) {
    if (!m_exchange || m_unloaded || e->key() != Qt::Key_Escape) return false;
    if (!m_link) return true;
    // ESC stops the handshake at its next attempt; while the screen waits for the block it leaves at once.
    m_link->setEscRequested(1);
    if (m_waitingForBlock || (m_port && m_port->rThreshold() > 0)) unload();
    return true;
}

} // namespace fx
