// The application's guard: an error that no step caught ends that step, not the program; the operator sees it
// in a box that does not wait and the journal gets a line. This program runs on the program's own application
// object, so it has a main of its own.
#include "platform/clock/Clock.h"
#include "platform/clock/Task.h"
#include "platform/db/Database.h"
#include "shell/StationApplication.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace fx {
namespace {

QStringList g_journal;

void keepGuardLines(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && context.category &&
        QLatin1String(context.category) == QLatin1String("fx.guard"))
        g_journal << text;
}

// The guard's boxes that are up now.
QList<QMessageBox*> boxesUp() {
    QList<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) out << box;
    return out;
}

void closeBoxes() {
    for (QMessageBox* box : boxesUp())
        box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal.clear();
        m_previous = qInstallMessageHandler(keepGuardLines);
        frame.resize(400, 300);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    void TearDown() override {
        closeBoxes();
        qInstallMessageHandler(m_previous);
    }
    QWidget frame;

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(GuardTest, AnErrorFromASlotIsShownAndLoggedAndTheProgramGoesOn) {
    auto* button = new QPushButton(QStringLiteral("Save"), &frame);
    int clicks = 0;
    // The slot runs from the event loop, as the program's screens run their steps. (Thrown inside the
    // button's own key or mouse handler, an error leaves a few bytes of Qt's behind as it unwinds: Qt's
    // handlers are not written for exceptions passing through them.)
    QObject::connect(
        button, &QPushButton::clicked, button,
        [&clicks] {
            ++clicks;
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("disk I/O error"));
        },
        Qt::QueuedConnection);
    button->show();
    const auto press = [button] {
        QTest::keyClick(button, Qt::Key_Space);
        QCoreApplication::sendPostedEvents();
    };

    press();
    ASSERT_EQ(clicks, 1);
    QList<QMessageBox*> boxes = boxesUp();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Fumetrix"));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // the box blocks no window
    EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("disk I/O error")))
        << boxes[0]->text().toStdString();
    ASSERT_EQ(g_journal.size(), 1);
    EXPECT_TRUE(g_journal[0].contains(QStringLiteral("QPushButton"))) << g_journal[0].toStdString();
    EXPECT_TRUE(g_journal[0].contains(QStringLiteral("disk I/O error")));

    // The same error again while the box is up goes to the journal only; once the box is closed the next one
    // shows again.
    press();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxesUp().size(), 1);
    EXPECT_EQ(g_journal.size(), 2);
    closeBoxes();
    EXPECT_TRUE(boxesUp().isEmpty());
    press();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(boxesUp().size(), 1);
}

TEST_F(GuardTest, AnErrorFromAContinuationOrATaskStepIsShown) {
    struct Case {
        const char* what;
        std::function<void(TaskScope&, Clock&)> start;
    } const cases[] = {
        {"a queued continuation",
         [](TaskScope&, Clock&) {
             QTimer::singleShot(0, qApp, [] { throw std::runtime_error("the printer went away"); });
         }},
        {"a task's step woken by its timer",
         [](TaskScope& tasks, Clock& clock) {
             tasks.start([](Clock& c) -> Task<> {
                 co_await after(c, 1);
                 throw std::runtime_error("the printer went away");
             }(clock));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_journal.clear();
        RealClock clock;
        TaskScope tasks;
        c.start(tasks, clock);
        ASSERT_TRUE(QTest::qWaitFor([] { return !boxesUp().isEmpty(); }, 30000));
        EXPECT_TRUE(boxesUp()[0]->text().contains(QStringLiteral("the printer went away")));
        EXPECT_EQ(g_journal.size(), 1);
        EXPECT_FALSE(tasks.busy()); // the task that threw is over
        closeBoxes();
    }
}

} // namespace
} // namespace fx

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    fx::StationApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
