#pragma once
// A text data file run through the field scanner piece by piece. A scan over a long file asks
// the host every few megabytes whether the user wants it stopped, so that no file, however
// much description it holds, keeps the window waiting without a way out.

#include "files/text_format.h"

#include <cstddef>
#include <string>

namespace tavo {

class Host;

// What scanTextFile returns when the user stopped the scan.
inline constexpr int kScanCancelled = -1;
// How much of a file is read between two questions to the host.
inline constexpr std::size_t kCancelPollBytes = 4u << 20;

// Runs the whole file through a scanner (reporting empty fields when emptyFields is set) until
// the sink stops it; 0, a file failure code, or kScanCancelled.
int scanTextFile(const std::string& path, Host& host, const TextFieldScanner::Sink& sink,
                 bool emptyFields = false);

} // namespace tavo
