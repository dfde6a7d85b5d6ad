/*
 * Feeds a file to a TextFieldScanner in 64 KiB chunks, calls finish at end of file, and asks the
 * host about cancelling after each kCancelPollBytes read.
 */
#include "files/text_file_scan.h"

#include "core/host.h"
#include "files/input_file.h"

#include <vector>

namespace tavo {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

int scanTextFile(const std::string& path, Host& host, const TextFieldScanner::Sink& sink,
                 bool emptyFields) {
    InputFile file(path);
    if (!file.isOpen()) return file.error();
    TextFieldScanner scanner;
    scanner.reportEmptyFields(emptyFields);
    std::vector<char> chunk(kChunk);
    std::size_t sinceAsked = 0;
    for (;;) {
        const std::size_t got = file.read(chunk.data(), chunk.size());
        if (file.error() != 0) return file.error();
        if (got == 0) {
            scanner.finish(sink);
            return 0;
        }
        // A sink that stops the scan still counts as success, so 0 is returned without calling
        // finish.
        if (!scanner.scan(std::string_view(chunk.data(), got), sink)) return 0;
        sinceAsked += got;
        // The count runs across chunks, so with full 64 KiB chunks the host is asked every 64
        // chunks.
        if (sinceAsked >= kCancelPollBytes) {
            sinceAsked = 0;
            if (host.cancelRequested()) return kScanCancelled;
        }
    }
}

} // namespace tavo
