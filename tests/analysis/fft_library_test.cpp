// The FFTW version the program names (in About TAVO): the number FFTW itself gives.
#include "analysis/fft_plan.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tavo {
namespace {

TEST(FftLibrary, VersionIsTheNumberFftwGives) {
    const std::string version = fftLibraryVersion();
    EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+(\\.[0-9]+)+"))) << version;
    EXPECT_EQ(std::string(fftw_version).rfind("fftw-" + version, 0), 0u) << fftw_version;
}

} // namespace
} // namespace tavo
