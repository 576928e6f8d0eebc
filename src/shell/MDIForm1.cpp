/*
 * Shows the program's screens on top of each other in one full-screen window. A stack entry
 * remembers a screen, its opener, how the opener was put aside and which control had the focus
 * there, so closing the screen can bring all that back. Screens are opened by name through a table
 * of openers, which in turn call push(). Apart from the stack, one report window can be
 * registered, and the Exit menu is visible while it is. endProgram() is the single way out, also
 * when the window is closed.
 */
#include "shell/MDIForm1.h"

#include "platform/clock/Clock.h"
#include "platform/kiosk/Kiosk.h"
#include "shell/FocusHighlight.h"
#include "shell/Screen.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QPixmapCache>
#include <QScreen>

#include <algorithm>

namespace fx {

namespace {
Q_LOGGING_CATEGORY(lcFrame, "fx.frame")
} // namespace

MDIForm1::MDIForm1(Clock& clock, QWidget* parent) : QMainWindow(parent), m_clock(clock) {
    // No picture cache: the style would keep the pictures of each control's frame under the control's
    // palette, and every screen a test opens is new, with palettes of its own, so none is drawn again once
    // the screen closes. Qt drops the pixels when the cache is full but keeps every name it was given: a few
    // kilobytes more for every test, for as long as the program runs. Drawing the controls afresh costs
    // nothing here.
    QPixmapCache::setCacheLimit(0);
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("SMOKE METER"));
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("ScreenArea"));
    m_area->setAutoFillBackground(true);
    QPalette p = m_area->palette();
    p.setColor(QPalette::Window, Qt::black);
    m_area->setPalette(p);
    // The screens lie in the area without a layout; the filter resizes them along with it.
    m_area->installEventFilter(this);
    setCentralWidget(m_area);
    new FocusHighlight(m_area);

    m_exitAction = menuBar()->addAction(QStringLiteral("Exit"));
    m_exitAction->setObjectName(QStringLiteral("exit"));
    m_exitAction->setVisible(false);
    menuBar()->setVisible(false);
    connect(m_exitAction, &QAction::triggered, this, &MDIForm1::closeReportWindow);

    m_timer = m_clock.createTimer();
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] {
        // The step is looked up when the timer fires, one second after start(), so it can be set
        // until then.
        if (m_startStep) m_startStep();
    });
}

MDIForm1::~MDIForm1() {
    // The screens and report windows are children and go after this frame's own members: a report window's
    // "destroyed" must not reach the half-destroyed frame then.
    if (m_report) disconnect(m_report, &QObject::destroyed, this, nullptr);
}

void MDIForm1::start() {
    // Without a window manager a full-screen window keeps its own size: take the screen's first.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) setGeometry(s->geometry());
    showFullScreen();
    TaskbarAutoHide();
    m_timer->start(1000);
}

void MDIForm1::showScreen(QWidget* screen) {
    // Reparenting clears the focus: the control a screen chose while it was being built gets it back after.
    QPointer<QWidget> f = screen->focusWidget();
    screen->setParent(m_area);
    screen->setGeometry(m_area->rect());
    screen->show();
    screen->raise();
    (f ? f.data() : screen)->setFocus();
}

void MDIForm1::push(QWidget* screen, QWidget* opener, OpenerMode mode) {
    prune();
    // The opener's focus control is read before the opener is hidden or disabled, because both
    // take the focus away.
    Entry e{screen, opener, mode, opener ? opener->focusWidget() : nullptr};
    m_stack.push_back(e);
    if (opener) {
        if (mode == OpenerMode::Hide)
            opener->hide();
        else
            opener->setEnabled(false);
    }
    showScreen(screen);
    activateTop();
}

// The new screen inherits the old one's opener, mode and saved focus. If A opened B and B is
// replaced by C, closing C returns to A. A current screen that is not on the stack leaves the new
// one without an opener.
void MDIForm1::replace(QWidget* current, QWidget* screen) {
    prune();
    auto it =
        std::find_if(m_stack.begin(), m_stack.end(), [&](const Entry& e) { return e.screen == current; });
    Entry e{screen, nullptr, OpenerMode::Disable, nullptr};
    if (it != m_stack.end()) {
        e.opener = it->opener;
        e.mode = it->mode;
        e.openerFocus = it->openerFocus;
        m_stack.erase(it);
    }
    if (current) {
        current->hide();
        // Deletion waits for the event loop, since the call may come from one of this screen's own
        // handlers.
        current->deleteLater();
    }
    m_stack.push_back(e);
    showScreen(screen);
    activateTop();
}

// Focus goes to focusBack if given, else to the control that had it when the screen was pushed,
// else to the opener itself. A screen that is not on the stack is left alone, so a second call
// does nothing.
void MDIForm1::closeScreen(QWidget* screen, QWidget* focusBack) {
    prune();
    auto it =
        std::find_if(m_stack.begin(), m_stack.end(), [&](const Entry& e) { return e.screen == screen; });
    if (it == m_stack.end()) return;
    const bool wasTop = (it + 1 == m_stack.end());
    // Copied, because erase() invalidates the iterator and the opener is still needed below.
    const Entry e = *it;
    m_stack.erase(it);
    screen->hide();
    screen->deleteLater();
    if (e.opener) {
        // Undoes both opener modes, so the stored mode need not be checked.
        e.opener->setEnabled(true);
        e.opener->show();
        e.opener->raise();
        QWidget* f = focusBack ? focusBack : (e.openerFocus ? e.openerFocus.data() : e.opener.data());
        f->setFocus();
    }
    // When a lower screen closes, the top one stays where it was and is not activated again.
    if (wasTop) activateTop();
}

// Removes a screen without bringing its opener back or activating the one below; the caller
// decides what shows next.
void MDIForm1::discard(QWidget* screen) {
    prune();
    m_stack.erase(
        std::remove_if(m_stack.begin(), m_stack.end(), [&](const Entry& e) { return e.screen == screen; }),
        m_stack.end());
    screen->hide();
    screen->deleteLater();
}

QWidget* MDIForm1::openerOf(QWidget* screen) const {
    for (const Entry& e : m_stack)
        if (e.screen == screen) return e.opener;
    return nullptr;
}

QWidget* MDIForm1::topScreen() const {
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
        if (it->screen) return it->screen;
    return nullptr;
}

QList<QWidget*> MDIForm1::screens() const {
    QList<QWidget*> out;
    for (const Entry& e : m_stack)
        if (e.screen) out << e.screen;
    return out;
}

void MDIForm1::activateTop() {
    // A plain widget on top that is not a Screen is skipped.
    if (auto* s = qobject_cast<Screen*>(topScreen())) s->activated();
}

void MDIForm1::prune() {
    m_stack.erase(std::remove_if(m_stack.begin(), m_stack.end(), [](const Entry& e) { return !e.screen; }),
                  m_stack.end());
}

void MDIForm1::registerScreen(const QString& name, ScreenOpener open) {
    registerOpener(name, [open = std::move(open)](const std::any& request, QWidget* opener) {
        // An opener registered this way takes no request: one that carries a value is refused, and
        // openWith() logs it and returns false.
        if (request.has_value()) return false;
        open(opener);
        return true;
    });
}

void MDIForm1::registerOpener(const QString& name, RequestOpener open) {
    // Registering a name again replaces its earlier opener.
    m_openers.insert(name, std::move(open));
}

QStringList MDIForm1::screenNames() const {
    QStringList names = m_openers.keys();
    names.sort();
    return names;
}

bool MDIForm1::openWith(const QString& name, const std::any& request, QWidget* opener) {
    const auto it = m_openers.constFind(name);
    if (it == m_openers.constEnd()) {
        qCWarning(lcFrame) << "no screen is registered as" << name;
        return false;
    }
    if ((*it)(request, opener)) return true;
    qCWarning(lcFrame) << "screen" << name
                       << "was opened with a request it does not take:" << request.type().name();
    return false;
}

void MDIForm1::registerReportWindow(QWidget* report) {
    // The previous report's end must not hide the menu once another report is registered.
    if (m_report) disconnect(m_report, &QObject::destroyed, this, nullptr);
    m_report = report;
    m_exitAction->setVisible(report != nullptr);
    menuBar()->setVisible(report != nullptr);
    if (report)
        connect(report, &QObject::destroyed, this, [this] {
            m_exitAction->setVisible(false);
            menuBar()->setVisible(false);
        });
}

void MDIForm1::closeReportWindow() {
    // Kept in a local, because the next call clears m_report. It also drops the "destroyed"
    // connection and hides the menu before the window goes.
    QPointer<QWidget> report = m_report;
    registerReportWindow(nullptr);
    if (!report) return;
    prune();
    const bool stacked =
        std::any_of(m_stack.begin(), m_stack.end(), [&](const Entry& e) { return e.screen == report; });
    if (stacked) {
        // A report on the stack has to go through closeScreen(), or its opener would stay hidden
        // or disabled.
        closeScreen(report);
    } else {
        report->close();
        report->deleteLater();
    }
}

void MDIForm1::endProgram() {
    // Both a direct call and closeEvent() lead here; the flag lets programEnded go out just once.
    if (m_ended) return;
    m_ended = true;
    TaskbarAlwaysOnTop();
    hide();
    emit programEnded();
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    endProgram();
    e->accept();
}

void MDIForm1::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        // The taskbar comes back while the window is minimised and hides itself again when the
        // window returns.
        if (isMinimized())
            TaskbarAlwaysOnTop();
        else
            TaskbarAutoHide();
    }
    QMainWindow::changeEvent(e);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_area && e->type() == QEvent::Resize)
        for (const Entry& s : m_stack)
            if (s.screen) s.screen->setGeometry(m_area->rect());
    // The resize is only observed; the area still gets the event itself.
    return QMainWindow::eventFilter(watched, e);
}

} // namespace fx
