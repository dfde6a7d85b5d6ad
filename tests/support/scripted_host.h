#pragma once
// A host for engine tests: records beeps, messages and busy changes, and answers input and
// message boxes from queues.

#include "core/host.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tavo::test {

struct ShownMessage {
    std::string text, title;
    MessageIcon icon;
    MessageButtons buttons;
    std::string file = {}; // the file a file message names beside its text
};

class ScriptedHost : public Host {
  public:
    void beep() override { ++beeps; }
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override;
    MessageAnswer fileMessage(const std::string& file, const std::string& text,
                              const std::string& title, MessageIcon icon,
                              MessageButtons buttons) override {
        const MessageAnswer answer = message(text, title, icon, buttons);
        messages.back().file = file;
        return answer;
    }
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    void setBusy(bool busy) override { busyChanges.push_back(busy); }
    // Counts the questions; the user asks to stop at question cancelAt (1-based; 0: never).
    bool cancelRequested() override { return ++cancelQuestions == cancelAt; }
    void chooseInputFiles(FileChooser& chooser) override {
        if (onChooseInput) onChooseInput(chooser);
    }
    void chooseSaveFiles(SaveChooser& chooser) override {
        if (onChooseSave) onChooseSave(chooser);
    }
    void showHelp(const std::string& text) override {
        helpText = text;
        helpShown = true;
    }
    void hideHelp() override { helpShown = false; }

    int beeps = 0;
    std::vector<ShownMessage> messages;
    std::deque<MessageAnswer> answers; // next message answers; Ok/Yes/Retry... default below
    MessageAnswer defaultAnswer = MessageAnswer::Ok; // when the queue is empty
    std::deque<std::optional<std::string>> inputs;   // next input answers; empty queue = Cancel
    std::vector<std::string> prompts;
    std::vector<std::string> inputDefaults;
    std::vector<bool> busyChanges;
    int cancelQuestions = 0;
    int cancelAt = 0;
    std::function<void(FileChooser&)> onChooseInput;
    std::function<void(SaveChooser&)> onChooseSave;
    std::string helpText;
    bool helpShown = false;
};

} // namespace tavo::test
