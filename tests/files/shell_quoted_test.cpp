// File names quoted for a terminal line as `ls --quoting-style=shell-escape` quotes them, and
// read back by the shell as the names themselves.

#include "files/shell_quoted.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavo {
namespace {

// One expected pair: a file name and the exact text shellQuoted must return for it.
struct Case {
    std::string name, quoted;
};

// The forms `ls --quoting-style=shell-escape` shows under C.UTF-8.
const Case kCases[] = {
    {"plain.wav", "plain.wav"},
    {"run-1_a%b+c,d:e@f]g{h}.wav", "run-1_a%b+c,d:e@f]g{h}.wav"},
    {"dir/sub/take.txt", "dir/sub/take.txt"},
    {"-ab", "-ab"},
    {"x#", "x#"},
    {"x~", "x~"},
    {"日本.txt", "日本.txt"},
    {"é.wav", "é.wav"},
    {"my file.wav", "'my file.wav'"},
    {"d d/x", "'d d/x'"},
    {"#x", "'#x'"},
    {"~x", "'~x'"},
    {"{", "'{'"},
    {"$HOME", "'$HOME'"},
    {"a=b", "'a=b'"},
    {"a\\b", "'a\\b'"},
    {"a\"b", "'a\"b'"},
    {"a`b", "'a`b'"},
    {"a|b", "'a|b'"},
    {"a;b", "'a;b'"},
    {"a*b", "'a*b'"},
    {"a?b", "'a?b'"},
    {"a[b", "'a[b'"},
    {"a^b", "'a^b'"},
    {"a!b", "'a!b'"},
    {"a&b", "'a&b'"},
    {"a<b", "'a<b'"},
    {"a(b", "'a(b'"},
    {"don't.wav", "\"don't.wav\""},
    {"x'y z", "\"x'y z\""},
    {"d d/don't", "\"d d/don't\""},
    {"'", "\"'\""},
    {"''", "\"''\""},
    {"#a'", "\"#a'\""},
    {"a'é", "\"a'é\""},
    {"a'$b", "'a'\\''$b'"},
    {"a'#b", "'a'\\''#b'"},
    {"a'{b}", "'a'\\''{b}'"},
    {"a'\\b", "'a'\\''\\b'"},
    {"bad\nname\x1b[2J.wav", "'bad'$'\\n''name'$'\\033''[2J.wav'"},
    {"a\nb", "'a'$'\\n''b'"},
    {"\nb", "''$'\\n''b'"},
    {"a\n", "'a'$'\\n'"},
    {"\x01", "''$'\\001'"},
    {"\x7f", "''$'\\177'"},
    {"\x1b\x1b", "''$'\\033\\033'"},
    {"tab\tx", "'tab'$'\\t''x'"},
    {"a\rb", "'a'$'\\r''b'"},
    {"a\a\b\f\v", "'a'$'\\a\\b\\f\\v'"},
    {"a b\nc", "'a b'$'\\n''c'"},
    {"a\x1b"
     "b'c",
     "'a'$'\\033''b'\\''c'"},
    {"a\nb'", "'a'$'\\n''b'\\'''"},
    {"'\na", "''\\'''$'\\n''a'"},
    {"\x01'a", "''$'\\001'\\''a'"},
    {"a\u0085b", "'a'$'\\302\\205''b'"},
    {"00\u2028x", "'00'$'\\342\\200\\250''x'"},
    {"07\uffffx", "'07'$'\\357\\277\\277''x'"},
    {"\xff", "''$'\\377'"},
    {"12\xc0\xafx", "'12'$'\\300\\257''x'"},
    {"13\xed\xa0\x80x", "'13'$'\\355\\240\\200''x'"},
    {"14\xf4\x90\x80\x80x", "'14'$'\\364\\220\\200\\200''x'"},
    {"15\xe6\x97x", "'15'$'\\346\\227''x'"},
};

// The quoted form is streamed on failure rather than the name, so a name holding raw control bytes
// still prints readably.
TEST(ShellQuoted, QuotesNamesAsLsDoes) {
    for (const Case& c : kCases) EXPECT_EQ(shellQuoted(c.name), c.quoted) << c.quoted;
}

// What bash makes of quoted forms: the words `printf '%s\0' FORM…` writes, one each.
std::vector<std::string> readByShell(const std::vector<std::string>& quoted) {
    // The forms are written verbatim into a script so that bash parses them as source text. printf
    // '%s\0' then ends each resulting word with a NUL, a byte no name can contain, so the words
    // split back unambiguously.
    const auto script = std::filesystem::temp_directory_path() / "tavo_shell_quoted_test.sh";
    {
        std::ofstream file(script, std::ios::binary);
        file << "printf '%s\\0'";
        for (const std::string& q : quoted) file << " " << q;
        file << "\n";
    }
    // If bash cannot be started, out stays empty and the caller's word count check fails.
    FILE* p = ::popen(("bash " + script.string()).c_str(), "r");
    std::string out;
    if (p != nullptr) {
        std::array<char, 256> buffer{};
        // Reads in 256-byte chunks until fread returns 0, at end of output or on error.
        for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;)
            out.append(buffer.data(), got);
        ::pclose(p);
    }
    std::filesystem::remove(script);
    std::vector<std::string> words;
    // Splits at each NUL. Bytes after the last NUL are dropped, but printf ends every word with
    // one.
    for (std::size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
        words.push_back(out.substr(at, end - at));
    return words;
}

TEST(ShellQuoted, TheShellReadsTheQuotedFormAsTheName) {
    // Also a name `ls` quotes in a longer form (a single quote before a control character).
    std::vector<std::string> names{"a'\x01", ""}, quoted;
    for (const Case& c : kCases) names.push_back(c.name);
    for (const std::string& name : names) quoted.push_back(shellQuoted(name));
    const std::vector<std::string> read = readByShell(quoted);
    // The count is checked first, because a form that split into two words or vanished would shift
    // every later comparison.
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(read[i], names[i]) << quoted[i];
}

// Only bytes below 0x20 and DEL are rejected. Bytes of 0x80 and up, as in "日本.txt", may appear
// raw, which is why each char is cast to unsigned char before the comparison.
TEST(ShellQuoted, NoQuotedFormHoldsAControlCharacter) {
    for (const Case& c : kCases)
        for (const char b : shellQuoted(c.name))
            EXPECT_FALSE(static_cast<unsigned char>(b) < 0x20 || b == 0x7f) << c.quoted;
}

} // namespace
} // namespace tavo
