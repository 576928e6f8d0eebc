// The real message, question and input boxes, titled with the program's name.
#pragma once

#include "platform/ui/Prompter.h"

class QWidget;

namespace fx {

class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QString title, QWidget* parent = nullptr)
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
