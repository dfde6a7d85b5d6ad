#pragma once
// The input file dialog opened over an empty scratch folder that is the working directory,
// showing text files, on a started analyzer.

#include "file_fixtures.h"
#include "instrument/file_chooser.h"
#include "support/analyzer_fixture.h"
#include "support/keep_cwd.h"

#include <filesystem>

namespace tavo::test {

class ChooserTest : public AnalyzerTest {
  protected:
    KeepCwd cwd;
    TempDir dir;
    FileChooser c{a, {"/", dir.path().string()}};

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        c.load();
        c.setPattern(FileChooser::kTextPattern);
    }
};

} // namespace tavo::test
