#pragma once
// The platform for the engine: beeps, message and input boxes, the busy pointer, the modal
// file dialogs and the help window, all over the main window.

#include "core/host.h"
#include "ui/busy_input.h"
#include "ui/layout_scale.h"

#include <QWidget>

#include <functional>
#include <string>

class QMessageBox;

namespace tavo::ui {

class EnglishText;
class Frmhelp;

class QtHost : public Host {
  public:
    // window: the front panel the dialogs open over (standing alone or inside the main
    // window).
    QtHost(QWidget* window, const LayoutScale& scale);

    // Runs before every modal dialog or message box opens, so that the window behind it
    // already shows what the handler has done so far.
    void setBeforeModal(std::function<void()> mirror) { beforeModal_ = std::move(mirror); }

    void beep() override;
    // A message with nothing to ask (an OK alone) whose title and icon are those of such a
    // box still open joins that box on a line of its own rather than opening a second box
    // over it (two devices of one sound server failing together say so in one box).
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons) override;
    // The file goes under the text as the box's second line of text.
    MessageAnswer fileMessage(const std::string& file, const std::string& text,
                              const std::string& title, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    void setBusy(bool busy) override;
    // Lets the window repaint and the busy pointer show, keeps the user's input from it, and
    // answers whether Esc was pressed since the busy pointer appeared.
    bool cancelRequested() override;
    void chooseInputFiles(FileChooser& chooser) override;
    void chooseSaveFiles(SaveChooser& chooser) override;
    void showHelp(const std::string& text) override;
    void hideHelp() override;

    // How many beeps have sounded (the beep itself leaves no other trace).
    int beeps() const { return beeps_; }
    // The help window, once it has been shown.
    Frmhelp* help() const { return help_; }
    // Texts are shown in English through the table while one is set, as given otherwise.
    void setEnglish(const EnglishText* english) { english_ = english; }
    // The dialogs and the help window open at this scale from now on.
    void setScale(const LayoutScale& scale);
    // A text as the user sees it.
    QString shown(const std::string& text) const;

  private:
    void mirrorPanel();

    QWidget* window_;
    std::function<void()> beforeModal_;
    LayoutScale scale_;
    Frmhelp* help_ = nullptr;
    const EnglishText* english_ = nullptr;
    int beeps_ = 0;
    bool busy_ = false;
    BusyInput busyInput_;
    // The message box open now with only an OK, its title and icon (null when none).
    struct OpenNotice {
        QMessageBox* box = nullptr;
        std::string title;
        MessageIcon icon = MessageIcon::None;
    };
    OpenNotice notice_;
};

} // namespace tavo::ui
