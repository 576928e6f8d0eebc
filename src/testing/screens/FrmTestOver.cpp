#include "testing/screens/FrmTestOver.h"

#include "testing/TestStore.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

FrmTestOver::FrmTestOver(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmTestOver"), parent),
      m_label1(MakeBoldLabel(this, QStringLiteral("Label1"), QStringLiteral("Test Completed"), 32)),
      m_frame1(new QGroupBox(this)), m_shape(MakeBorderShape(m_frame1, QStringLiteral("Shape1"))),
      m_txtPrintedNo(new QLineEdit(m_frame1)),
      m_cmdContinue(new QPushButton(QStringLiteral("&Continue"), m_frame1)),
      m_label2(MakeBoldLabel(this, QStringLiteral("Label2"), kGenerating, 18)),
      m_timer1(ctx.clock.createTimer()) {
    setBackground(QColor(0, 0, 96));
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* layout = new QVBoxLayout(m_frame1);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(MakeBoldLabel(m_frame1, QStringLiteral("LbPrinted"),
                                    QStringLiteral("Enter PrePrinted Serial Number"), 16));
    m_txtPrintedNo->setObjectName(QStringLiteral("TxtPrintedNo"));
    QFont f = m_txtPrintedNo->font();
    f.setPointSize(16);
    m_txtPrintedNo->setFont(f);
    layout->addWidget(m_txtPrintedNo);
    m_cmdContinue->setObjectName(QStringLiteral("CmdContinue"));
    m_cmdContinue->setAutoDefault(true);
    layout->addWidget(m_cmdContinue, 0, Qt::AlignCenter);
    m_label2->hide();
    m_txtPrintedNo->installEventFilter(this);
    connect(m_cmdContinue, &QPushButton::clicked, this, &FrmTestOver::onContinue);
    m_timer1->setCallback([this] { showReport(); });
    applyButtonConventions();
}

FrmTestOver::~FrmTestOver() {
    m_timer1->stop();
}

void FrmTestOver::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    const int w = width(), h = height();
    m_label1->setGeometry(0, h / 8, w, 80);
    m_frame1->setGeometry(w / 2 - 250, h / 3, 500, 220);
    m_label2->setGeometry(0, h * 2 / 3, w, 60);
    FocusFrameSetup(m_frame1, m_shape);
}

void FrmTestOver::load() {
    FocusFrameSetup(m_frame1, m_shape);
    const QString result = ctx().lastResult;
    if (result == QLatin1String("FAIL") || result == QLatin1String("ABORTED") ||
        ctx().profile.CertificateFormat == 0) {
        m_frame1->hide();
        m_label2->show();
        m_timer1->start(kReportDelayMs);
        return;
    }
    m_txtPrintedNo->setFocus();
}

bool FrmTestOver::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_txtPrintedNo && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_cmdContinue->setFocus();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

void FrmTestOver::onContinue() {
    if (m_left || !m_frame1->isVisible()) return;
    AppContext& c = ctx();
    if (c.mainDb) {
        try {
            recordPrePrintedNo(*c.mainDb, c.currentSerialNo, m_txtPrintedNo->text(), c.settings.sealKey);
            if (c.testsChanged) c.testsChanged();
        } catch (const db::DbError& e) {
            // The number is on the form already: the operator must know it did not reach the record.
            const QPointer<FrmTestOver> self(this);
            c.prompter.message(e.message(), PromptIcon::Error);
            if (self) m_txtPrintedNo->setFocus();
            return;
        }
    }
    m_frame1->hide();
    m_label2->show();
    if (fitnessFollows()) {
        leave();
        return;
    }
    m_timer1->start(kReportDelayMs);
}

// Bihar's commercial vehicles go on to the fitness certificate instead of the viewer.
bool FrmTestOver::fitnessFollows() const {
    const AppContext& c = ctx();
    if (!c.rules().fitnessAfterCommercialTest() || !c.mainDb) return false;
    try {
        const db::Row r = c.mainDb->first(QStringLiteral("SELECT VHMODE FROM reading WHERE Serialno = ?"),
                                          {c.currentSerialNo});
        return !r.isEmpty() && r.value(0).toInt() == 1;
    } catch (const db::DbError&) {
        return false;
    }
}

void FrmTestOver::showReport() {
    m_timer1->start(0);
    leave();
}

void FrmTestOver::leave() {
    if (m_left) return;
    m_left = true;
    emit unloaded();
    MDIForm1* f = frame();
    if (!f || !f->screens().contains(this)) {
        hide();
        deleteLater();
        return;
    }
    // The next screen opens over the main screen; without it (the fitness screen comes later) the main
    // screen shows again, with the serial number left in the context.
    QWidget* mainScreen = f->openerOf(this);
    const QString next = QString::fromLatin1(fitnessFollows() ? screens::kFitness : screens::kViewer);
    if (f->hasScreen(next)) {
        if (next == QLatin1String(screens::kViewer))
            f->openScreen(next, ViewerRequest::justCompleted(ctx().currentSerialNo), mainScreen);
        else
            f->openScreen(next, mainScreen);
        f->discard(this);
        return;
    }
    f->closeScreen(this);
}

} // namespace fx
