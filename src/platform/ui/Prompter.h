// Every message box, question and input box of the program goes through this interface.
#pragma once

#include <QString>

#include <optional>

namespace fx {

enum class PromptIcon { Information, Warning, Error, Question, None };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message with an OK button.
    virtual void message(const QString& text, PromptIcon icon = PromptIcon::Information) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& text, PromptIcon icon = PromptIcon::Question) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& defaultText = {}) = 0;
};

} // namespace fx
