#pragma once
// The batch program's platform: messages go to the standard error as the program's lines
// (the text names the file first); nothing beeps, asks or shows a dialog.

#include "cli/program_messages.h"
#include "core/host.h"

#include <cstdio>

namespace tavo::cli {

class StderrHost : public NullHost {
  public:
    explicit StderrHost(Language language) : language_(language) {}
    MessageAnswer message(const std::string& text, const std::string&, MessageIcon,
                          MessageButtons) override {
        std::fprintf(stderr, "%s\n", programMessage(text, language_).c_str());
        return MessageAnswer::Cancel;
    }

  private:
    Language language_;
};

} // namespace tavo::cli
