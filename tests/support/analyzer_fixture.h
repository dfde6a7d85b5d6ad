#pragma once
// An analyzer on a scripted host and two recording surfaces, loaded as at start-up.

#include "display/recording_surface.h"
#include "instrument/analyzer.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

namespace tavo::test {

struct Bench {
    ScriptedHost host;
    RecordingSurface lower, upper;
    Analyzer a{host, lower, upper};
    Bench() { a.load(); }
};

class AnalyzerTest : public ::testing::Test {
  protected:
    Bench bench;
    Analyzer& a = bench.a;
    ScriptedHost& host = bench.host;
};

} // namespace tavo::test
