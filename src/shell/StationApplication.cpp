#include "shell/StationApplication.h"

#include "platform/db/Database.h"
#include "shell/QtPrompter.h"

#include <QMessageBox>

#include <exception>

namespace fx {

Q_LOGGING_CATEGORY(lcGuard, "fx.guard")

StationApplication::StationApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool StationApplication::notify(QObject* receiver, QEvent* event) {
    // Read before the delivery: the handler that throws may have deleted the receiver on its way.
    const char* kind = receiver ? receiver->metaObject()->className() : "no receiver";
    const int type = event ? int(event->type()) : 0;
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError& e) {
        report(kind, type, QStringLiteral("The database refused: %1").arg(e.message()));
    } catch (const std::exception& e) {
        report(kind, type, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(kind, type, QStringLiteral("an error of unknown kind"));
    }
    return false;
}

void StationApplication::report(const char* receiverKind, int eventType, const QString& what) {
    qCWarning(lcGuard).noquote() << "unforeseen error in" << receiverKind << "on event" << eventType
                                 << "(the step ended, the program goes on):" << what;
    if (m_box) return; // one box at a time; the journal has every one
    const QString text =
        QStringLiteral("This step stopped on an unforeseen error:\n%1\n\nThe program goes on. If it "
                       "happens again, tell the service engineer.")
            .arg(what);
    m_box = ShowNotice(activeWindow(), QString::fromLatin1(kProgramTitle), text, PromptIcon::Error);
}

} // namespace fx
