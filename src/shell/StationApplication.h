// The program's application object: every event, and so every slot and continuation that runs from the event
// loop, is delivered inside one guard.
#pragma once

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>

namespace fx {

Q_DECLARE_LOGGING_CATEGORY(lcGuard)

// An exception that no code of the program caught on its way out of an event handler (a slot of a button, a
// timer's step, a queued continuation, a task's step woken by either) ends that one handler instead of the
// program: the guard writes a qCWarning line (category fx.guard) naming the error and the object it reached,
// and shows the error in a box that does not wait, over the active window. A second error while that box is
// up is written to the journal only, so an error that repeats on every event cannot stack boxes.
//
// The guard is the last resort, not the error handling: code that can meet an expected error (a database
// that refuses, a port that is gone) catches it where it can say what failed and what the operator does.
class StationApplication final : public QApplication {
public:
    StationApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const char* receiverKind, int eventType, const QString& what);
    QPointer<QWidget> m_box; // the guard's box while it is up
};

} // namespace fx
