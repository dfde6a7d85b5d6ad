#pragma once
// The languages the program speaks: its own texts are Japanese, and every face can show them
// in English through the one table of English forms (core/text_table.h).

namespace tavo {

enum class Language { Japanese, English };

} // namespace tavo
