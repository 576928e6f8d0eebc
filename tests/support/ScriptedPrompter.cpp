/*
 * Plays back a queue of expected prompts and reports any departure from it as a test failure. A
 * prompt is first recorded, then the action set for its text runs, and last take() removes the
 * front step and hands back its answer. Messages can be let through without a step; questions and
 * inputs cannot.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace fx::test {

// Steps still queued when the prompter goes are failures too, so its lifetime must cover the code
// under test.
ScriptedPrompter::~ScriptedPrompter() {
    for (const Step& s : m_script)
        ADD_FAILURE() << "expected prompt never shown: " << s.text.toStdString();
}

ScriptedPrompter& ScriptedPrompter::expectMessage(const QString& text) {
    m_script.push_back({Prompt::Message, text, false, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectQuestion(const QString& text, bool answer) {
    m_script.push_back({Prompt::Question, text, answer, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& prompt, std::optional<QString> answer) {
    m_script.push_back({Prompt::Input, prompt, false, std::move(answer)});
    return *this;
}

// A mismatch is reported but does not end the test: the step is used up and its answer returned.
// With nothing queued the caller gets false or no input.
ScriptedPrompter::Step ScriptedPrompter::take(Prompt::Kind kind, const QString& text) {
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << text.toStdString();
        return {kind, text, false, std::nullopt};
    }
    Step s = m_script.front();
    m_script.pop_front();
    EXPECT_EQ(s.kind, kind) << "prompt of another kind: " << text.toStdString();
    EXPECT_EQ(s.text.toStdString(), text.toStdString());
    return s;
}

// Runs before take(), so an action may still queue the step that answers its own prompt.
void ScriptedPrompter::runAction(const QString& text) {
    const auto it = m_actions.find(text);
    if (it != m_actions.end()) it->second();
}

// Even when messages are allowed, one that matches the front step uses it up; otherwise the queue
// stays as it was.
void ScriptedPrompter::message(const QString& text, PromptIcon icon) {
    m_shown.push_back({Prompt::Message, text, icon});
    runAction(text);
    if (m_allowMessages &&
        (m_script.empty() || m_script.front().kind != Prompt::Message || m_script.front().text != text))
        return;
    take(Prompt::Message, text);
}

bool ScriptedPrompter::ask(const QString& text, PromptIcon icon) {
    m_shown.push_back({Prompt::Question, text, icon});
    runAction(text);
    return take(Prompt::Question, text).answer;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString& defaultText) {
    Q_UNUSED(defaultText);
    m_shown.push_back({Prompt::Input, prompt, PromptIcon::None});
    runAction(prompt);
    return take(Prompt::Input, prompt).input;
}

QStringList ScriptedPrompter::shownTexts() const {
    QStringList out;
    for (const Prompt& p : m_shown)
        out << p.text;
    return out;
}

} // namespace fx::test
