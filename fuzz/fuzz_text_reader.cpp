// Feeds arbitrary bytes to the text data scanner, whole and in pieces cut anywhere, and checks
// that both give the same fields and only finite numbers.
#include "files/text_encoding.h"
#include "files/text_format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Collected {
    std::vector<double> numbers;
    std::string notes;
    std::size_t fields = 0;
};

tavo::TextFieldScanner::Sink collect(Collected& c) {
    return [&c](const tavo::TextField& f) {
        ++c.fields;
        if (f.kind == tavo::TextField::Kind::Number) {
            if (!std::isfinite(f.value)) __builtin_trap();
            c.numbers.push_back(f.value);
        } else if (f.kind == tavo::TextField::Kind::Note) {
            const std::string shown =
                f.truncated ? tavo::displayTextPrefix(f.text) : tavo::displayText(f.text);
            c.notes += shown;
            if (!tavo::isUtf8(shown)) __builtin_trap();
        }
        return true;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double v = 0;
    if (tavo::parseDecimal(text, v) == tavo::NumberParse::Ok && !std::isfinite(v)) __builtin_trap();

    Collected whole;
    tavo::TextFieldScanner a;
    a.scanAll(text, collect(whole));

    // The same bytes arriving in pieces of a size taken from the input.
    const std::size_t piece = size > 0 ? 1 + data[0] % 17 : 1;
    Collected parts;
    tavo::TextFieldScanner b;
    for (std::size_t pos = 0; pos < size; pos += piece)
        b.scan(text.substr(pos, piece), collect(parts));
    b.finish(collect(parts));
    if (parts.numbers != whole.numbers || parts.notes != whole.notes ||
        parts.fields != whole.fields)
        __builtin_trap();
    return 0;
}
