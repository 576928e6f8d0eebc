// The main frame "SMOKE METER": full-screen, holds the stack of open screens, the report windows' "Exit"
// item.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <any>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace fx {

class Clock;
class ClockTimer;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(Clock& clock, QWidget* parent = nullptr);
    ~MDIForm1() override;

    // What runs one second after the frame is shown (the initialising screen).
    void setStartStep(std::function<void()> step) { m_startStep = std::move(step); }
    // Shows the frame over the whole screen and starts the one-second timer.
    void start();

    // ---- the screen stack. Every screen is a child filling the frame; the newest is on top.
    enum class OpenerMode { Disable, Hide };
    // Shows screen on top; its opener is disabled (or hidden) until the screen closes. The screen becomes a
    // child of the frame and is owned by it.
    void push(QWidget* screen, QWidget* opener = nullptr, OpenerMode mode = OpenerMode::Disable);
    // Closes current and shows screen in its place; screen takes over current's opener.
    void replace(QWidget* current, QWidget* screen);
    // Unloads the screen (deleted later). Its opener is enabled and shown again and the focus goes to
    // focusBack, else to the control of the opener that had it when the screen was opened.
    void closeScreen(QWidget* screen, QWidget* focusBack = nullptr);
    // Unloads the screen without giving anything back: the caller opens the next screen on openerOf(screen).
    void discard(QWidget* screen);
    QWidget* openerOf(QWidget* screen) const;
    QWidget* topScreen() const;
    QList<QWidget*> screens() const;
    template <class T> T* find() const {
        for (QWidget* w : screens())
            if (auto* t = qobject_cast<T*>(w)) return t;
        return nullptr;
    }

    // ---- screens other parts of the program build, opened by name (e.g. "FrmReportshow"). A screen that is
    // told what to show takes a request of its own type (ViewerRequest, StatementRequest); opened without one
    // it gets the type's default.
    using ScreenOpener = std::function<void(QWidget* opener)>;
    void registerScreen(const QString& name, ScreenOpener open);
    template <class Request>
    void registerScreen(const QString& name, std::function<void(const Request&, QWidget* opener)> open) {
        registerOpener(name, [open = std::move(open)](const std::any& request, QWidget* opener) {
            if (!request.has_value()) {
                open(Request{}, opener);
                return true;
            }
            const auto* typed = std::any_cast<Request>(&request);
            if (!typed) return false;
            open(*typed, opener);
            return true;
        });
    }
    bool hasScreen(const QString& name) const { return m_openers.contains(name); }
    // Every registered name, sorted (the screen gallery opens them all).
    QStringList screenNames() const;
    // False when no such screen is registered, or when it takes another kind of request (logged).
    bool openScreen(const QString& name, QWidget* opener) { return openWith(name, std::any(), opener); }
    template <class Request> bool openScreen(const QString& name, const Request& request, QWidget* opener) {
        return openWith(name, std::any(request), opener);
    }

    // ---- report windows: the current one is closed by the frame's "Exit" menu item.
    void registerReportWindow(QWidget* report);
    QAction* reportExitAction() const { return m_exitAction; }

    // Closes the frame and ends the program (the taskbar is restored first).
    void endProgram();

signals:
    void programEnded();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    using RequestOpener = std::function<bool(const std::any& request, QWidget* opener)>;
    void registerOpener(const QString& name, RequestOpener open);
    bool openWith(const QString& name, const std::any& request, QWidget* opener);

    struct Entry {
        QPointer<QWidget> screen;
        QPointer<QWidget> opener;
        OpenerMode mode = OpenerMode::Disable;
        QPointer<QWidget> openerFocus;
    };
    void showScreen(QWidget* screen);
    void activateTop();
    void closeReportWindow();
    void prune();

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::function<void()> m_startStep;
    QWidget* m_area;
    std::vector<Entry> m_stack;
    QHash<QString, RequestOpener> m_openers;
    QAction* m_exitAction;
    QPointer<QWidget> m_report;
    bool m_ended = false;
};

} // namespace fx
