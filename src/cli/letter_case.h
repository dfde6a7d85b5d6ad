#pragma once
// ASCII upper and lower case of the words the batch program and the Python module accept in
// any case (modes, views, windows, methods).

#include <cctype>
#include <string>

namespace tavo::cli {

inline std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace tavo::cli
