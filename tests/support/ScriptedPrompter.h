// A prompter for tests: answers from a script, records what was shown, fails on anything unexpected.
#pragma once

#include "platform/ui/Prompter.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace fx::test {

struct Prompt {
    enum Kind { Message, Question, Input } kind;
    QString text;
    PromptIcon icon;
};

class ScriptedPrompter final : public Prompter {
public:
    ~ScriptedPrompter() override;
    // Expectations, consumed in order. The text must match exactly.
    ScriptedPrompter& expectMessage(const QString& text);
    ScriptedPrompter& expectQuestion(const QString& text, bool answer);
    ScriptedPrompter& expectInput(const QString& prompt, std::optional<QString> answer);
    // Runs action each time a prompt with this text is shown, before it is answered (the world changing while
    // the operator reads the box).
    void onShown(const QString& text, std::function<void()> action) { m_actions[text] = std::move(action); }
    // Lets any message through (recorded) without an expectation; questions still need one.
    void allowMessages(bool allow) { m_allowMessages = allow; }

    void message(const QString& text, PromptIcon icon) override;
    bool ask(const QString& text, PromptIcon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText) override;

    const std::vector<Prompt>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    bool allConsumed() const { return m_script.empty(); }
    int pending() const { return static_cast<int>(m_script.size()); }

private:
    struct Step {
        Prompt::Kind kind;
        QString text;
        bool answer = false;
        std::optional<QString> input;
    };
    Step take(Prompt::Kind kind, const QString& text);
    void runAction(const QString& text);
    std::map<QString, std::function<void()>> m_actions;
    std::deque<Step> m_script;
    std::vector<Prompt> m_shown;
    bool m_allowMessages = false;
};

} // namespace fx::test
