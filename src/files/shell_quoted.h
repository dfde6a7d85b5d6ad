#pragma once
// A file name as a terminal line may show it: quoted as `ls` quotes names (its shell-escape
// style), so that control characters, escape sequences and line breaks in a name are shown as
// text instead of acting on the terminal, and the shell reads the quoted form back as the
// name itself.

#include <string>
#include <string_view>

namespace tavo {

// The name unchanged when it holds only characters a shell takes literally (`run-1.wav`,
// `日本.txt`); otherwise quoted: 'my file.wav', "don't.wav" (a single quote and nothing the
// double quotes would change), and control characters, invalid UTF-8 and characters no
// terminal shows as a glyph as $'…' escapes: 'bad'$'\n''name'$'\033''[2J.wav'.
std::string shellQuoted(std::string_view name);

} // namespace tavo
