#include "shell/QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <memory>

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
// Without a window manager nothing activates the frame again once the box is gone: the focus would then be
// set in an inactive window, with no focus-in event and so no highlight, while keys go elsewhere.
class FocusKeeper {
public:
    explicit FocusKeeper(QWidget* parent)
        : m_focus(QApplication::focusWidget()),
          m_window(QApplication::activeWindow() ? QApplication::activeWindow()
                                                : (parent ? parent->window() : nullptr)) {}
    ~FocusKeeper() {
        if (m_window && m_window->isVisible()) {
            m_window->activateWindow();
            QApplication::setActiveWindow(m_window);
        }
        if (m_focus && m_focus->isVisible()) m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
};

} // namespace

void PrepareBox(QMessageBox& box, const QString& title, const QString& text, PromptIcon icon, bool question) {
    box.setIcon(iconOf(icon));
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    if (question) box.setDefaultButton(QMessageBox::Yes);
}

QMessageBox* ShowNotice(QWidget* parent, const QString& title, const QString& text, PromptIcon icon) {
    auto* box = new QMessageBox(parent);
    PrepareBox(*box, title, text, icon, false);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto keep = std::make_shared<FocusKeeper>(parent);
    QObject::connect(box, &QMessageBox::finished, box, [keep]() mutable { keep.reset(); });
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void QtPrompter::message(const QString& text, PromptIcon icon) {
    FocusKeeper keep(m_parent);
    QMessageBox box(m_parent);
    PrepareBox(box, m_title, text, icon, false);
    box.exec();
}

bool QtPrompter::ask(const QString& text, PromptIcon icon) {
    FocusKeeper keep(m_parent);
    QMessageBox box(m_parent);
    PrepareBox(box, m_title, text, icon, true);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& defaultText) {
    FocusKeeper keep(m_parent);
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, m_title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

} // namespace fx
