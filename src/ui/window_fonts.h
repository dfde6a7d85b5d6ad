#pragma once
// The font families the window and the help window name, and the Debian package each comes
// from. The form's captions are laid out for C059's widths; the package declares every family
// here, and the set-up script installs them, so the layout never depends on what else a machine
// happens to hold.

#include <QStringList>

#include <array>

namespace tavo::ui {

struct DeclaredFont {
    const char* family;
    const char* package;
};

inline constexpr std::array<DeclaredFont, 5> kDeclaredFonts{{
    {"C059", "fonts-urw-base35"},
    {"DejaVu Serif", "fonts-dejavu-core"},
    {"DejaVu Sans", "fonts-dejavu-core"},
    {"Noto Serif CJK JP", "fonts-noto-cjk"},
    {"Noto Sans CJK JP", "fonts-noto-cjk"},
}};

// Captions and readouts: a small serif face; Japanese glyphs come from the CJK faces.
inline QStringList serifFamilies() {
    return {"C059", "DejaVu Serif", "Noto Serif CJK JP", "Noto Sans CJK JP"};
}
// The help window and the arrow buttons.
inline QStringList gothicFamilies() {
    return {"Noto Sans CJK JP", "DejaVu Sans"};
}

// The declared families this machine lacks, each as "family (package)".
QStringList missingDeclaredFonts();

} // namespace tavo::ui
