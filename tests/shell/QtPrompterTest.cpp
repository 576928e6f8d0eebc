// The real message, question and input boxes: their title, and the main frame active again afterwards with
// the focused control highlighted (there is no window manager here to hand the activation back, as on a
// kiosk).
#include "shell/QtPrompter.h"
#include "shell/ScreenHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace fx {
namespace {

// Answers the box that is up once the prompter's own loop runs, remembering its title.
void answerNextBox(QString& title) {
    QTimer::singleShot(0, [&title] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(box)) {
            m->button(m->buttons().contains(m->button(QMessageBox::Yes)) ? QMessageBox::Yes : QMessageBox::Ok)
                ->click();
        } else {
            static_cast<QDialog*>(box)->accept();
        }
    });
}

TEST(QtPrompter, EveryBoxIsTitledFumetrixAndGivesTheFrameBackWithTheHighlight) {
    QWidget frame;
    frame.resize(400, 300);
    auto* first = new QPushButton(QStringLiteral("First"), &frame);
    first->setObjectName(QStringLiteral("CmdFirst"));
    auto* second = new QPushButton(QStringLiteral("Second"), &frame);
    second->setObjectName(QStringLiteral("CmdSecond"));
    second->move(0, 50);
    UseFocusColours(&frame);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    second->setFocus();
    ASSERT_EQ(second->palette().color(QPalette::Button), kFocusFace);

    QtPrompter prompter;
    prompter.setParent(&frame);
    const std::function<void()> prompts[] = {
        [&] { prompter.message(QStringLiteral("Enter vehicle number"), PromptIcon::Error); },
        [&] { EXPECT_TRUE(prompter.ask(QStringLiteral("Do you want to exit?"), PromptIcon::Question)); },
        [&] { EXPECT_TRUE(prompter.input(QStringLiteral("Number"), QStringLiteral("7")).has_value()); },
    };
    for (const auto& prompt : prompts) {
        QString title;
        answerNextBox(title);
        prompt();
        EXPECT_EQ(title, QStringLiteral("Fumetrix"));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &frame);
        EXPECT_EQ(QApplication::focusWidget(), second);
        EXPECT_EQ(second->palette().color(QPalette::Button), kFocusFace);
        // The keys reach the frame again: Tab moves the highlight as the operator sees it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(first->palette().color(QPalette::Button), kFocusFace);
        EXPECT_EQ(second->palette().color(QPalette::Button), kButtonFace);
        second->setFocus();
    }
}

} // namespace
} // namespace fx
