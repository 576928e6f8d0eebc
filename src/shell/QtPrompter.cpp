#include "shell/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace fx {

namespace {

QMessageBox::Icon iconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The screen that had the focus gets it back when the box closes, as the keyboard-driven screens expect.
class FocusKeeper {
public:
    FocusKeeper() : m_focus(QApplication::focusWidget()) {}
    ~FocusKeeper() {
        if (m_focus) m_focus->setFocus();
    }

private:
    QPointer<QWidget> m_focus;
};

} // namespace

void QtPrompter::message(const QString& text, PromptIcon icon) {
    FocusKeeper keep;
    QMessageBox box(iconOf(icon), m_title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompter::ask(const QString& text, PromptIcon icon) {
    FocusKeeper keep;
    QMessageBox box(iconOf(icon), m_title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& defaultText) {
    FocusKeeper keep;
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, m_title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

} // namespace fx
