#pragma once
// What the engine asks of the platform: sounds, message and input boxes, the busy pointer,
// the modal file dialogs and the help window.

#include <optional>
#include <string>

namespace tavo {

class FileChooser;
class SaveChooser;

enum class MessageIcon { None, Warning, Error, Question, Information };
enum class MessageButtons { Ok, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Yes, No, Retry, Cancel };

class Host {
  public:
    virtual ~Host() = default;
    // Sounds the system beep.
    virtual void beep() = 0;
    // Shows a modal message box and returns the button pressed.
    virtual MessageAnswer message(const std::string& text, const std::string& title,
                                  MessageIcon icon, MessageButtons buttons) = 0;
    // The same box for a message about one file whose text does not name it (a save's
    // "Error 70"): the host names the file beside the text, which stays as given.
    virtual MessageAnswer fileMessage(const std::string& file, const std::string& text,
                                      const std::string& title, MessageIcon icon,
                                      MessageButtons buttons) {
        (void)file;
        return message(text, title, icon, buttons);
    }
    // Shows a modal input box; nullopt when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;
    // Shows (true) or removes (false) the busy mouse pointer.
    virtual void setBusy(bool busy) = 0;
    // Asked now and then during a long task under the busy pointer: true once the user has
    // asked to stop it (Esc). A host may take care of pending window events meanwhile, but
    // runs no handler of the analyzer.
    virtual bool cancelRequested() { return false; }
    // Runs the modal input file dialog over the chooser's state.
    virtual void chooseInputFiles(FileChooser& chooser) = 0;
    // Runs the modal save dialog over the chooser's state.
    virtual void chooseSaveFiles(SaveChooser& chooser) = 0;
    // Shows the help window with the text; hides it again.
    virtual void showHelp(const std::string& text) = 0;
    virtual void hideHelp() = 0;
};

// A host that does nothing and answers every question with Cancel; the analyzer's default.
class NullHost : public Host {
  public:
    void beep() override {}
    MessageAnswer message(const std::string&, const std::string&, MessageIcon,
                          MessageButtons) override {
        return MessageAnswer::Cancel;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    void setBusy(bool) override {}
    void chooseInputFiles(FileChooser&) override {}
    void chooseSaveFiles(SaveChooser&) override {}
    void showHelp(const std::string&) override {}
    void hideHelp() override {}
};

} // namespace tavo
