// The real message, question and input boxes, titled with the program's name.
#pragma once

#include "platform/ui/Prompter.h"

class QMessageBox;
class QWidget;

namespace fx {

// The program's name as the operator sees it: the title of every box.
inline constexpr auto kProgramTitle = "Fumetrix";

// Makes box the program's box for a message (Ok) or a question (Yes and No, Yes the default).
void PrepareBox(QMessageBox& box, const QString& title, const QString& text, PromptIcon icon, bool question);

// A message box that does not wait and blocks no window: it shows over parent (or stands alone) and goes when
// OK is pressed, giving the focus back as a prompter's box does. For code that must not stop where it is (the
// application's guard). Returns the box (it deletes itself when closed).
QMessageBox* ShowNotice(QWidget* parent, const QString& title, const QString& text, PromptIcon icon);

// After each box the window that was active before it (the main frame) is active again and its focused
// control has the focus back, so the highlight shows where the keys go, also with no window manager to hand
// the activation back.
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QString title = QString::fromLatin1(kProgramTitle), QWidget* parent = nullptr)
        : m_title(std::move(title)), m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, PromptIcon icon) override;
    bool ask(const QString& text, PromptIcon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText) override;

private:
    QString m_title;
    QWidget* m_parent;
};

} // namespace fx
