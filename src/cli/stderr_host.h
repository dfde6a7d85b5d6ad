#pragma once
// The batch program's platform: messages go to the standard error as plain lines (the text,
// which names the file first); nothing beeps, asks or shows a dialog.

#include "core/host.h"

#include <cstdio>

namespace tavo::cli {

class StderrHost : public NullHost {
  public:
    MessageAnswer message(const std::string& text, const std::string&, MessageIcon,
                          MessageButtons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MessageAnswer::Cancel;
    }
};

} // namespace tavo::cli
