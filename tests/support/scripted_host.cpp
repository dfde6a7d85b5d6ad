/*
 * Records every message and input request before answering, so a test can see each call even after
 * its answer queues have run dry.
 */
#include "support/scripted_host.h"

namespace tavo::test {

MessageAnswer ScriptedHost::message(const std::string& text, const std::string& title,
                                    MessageIcon icon, MessageButtons buttons) {
    messages.push_back({text, title, icon, buttons});
    // Messages beyond the queued answers all get defaultAnswer, and the queue is consumed from the
    // front.
    if (answers.empty()) return defaultAnswer;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedHost::input(const std::string& prompt, const std::string&,
                                               const std::string& defaultText) {
    prompts.push_back(prompt);
    inputDefaults.push_back(defaultText);
    if (inputs.empty()) return std::nullopt;
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

} // namespace tavo::test
