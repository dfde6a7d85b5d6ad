// About TAVO names every library the program's executable needs (read from the built tavo's
// dynamic section), with its license and, where the library gives one, its version, in
// either language.
#include "modal_script.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMessageBox>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavo::ui {
namespace {

// The shared libraries an ELF64 file needs (its DT_NEEDED entries), such as "libc.so.6";
// empty when the file is not one or its sections do not fit inside it.
std::vector<std::string> neededLibraries(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> names;
    const auto fits = [&bytes](std::size_t at, std::size_t size) {
        return at <= bytes.size() && size <= bytes.size() - at;
    };
    Elf64_Ehdr header{};
    if (!fits(0, sizeof header)) return names;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    const auto section = [&](std::size_t i, Elf64_Shdr& out) {
        const std::size_t at = header.e_shoff + i * header.e_shentsize;
        if (i >= header.e_shnum || !fits(at, sizeof out)) return false;
        std::memcpy(&out, bytes.data() + at, sizeof out);
        return fits(out.sh_offset, out.sh_size);
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic{};
        Elf64_Shdr strings{};
        if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC ||
            !section(dynamic.sh_link, strings))
            continue;
        for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
            const char* name = bytes.data() + strings.sh_offset + entry.d_un.d_val;
            names.emplace_back(name, strnlen(name, strings.sh_size - entry.d_un.d_val));
        }
    }
    return names;
}

// Each library the window may need, by the start of its file name, and the line About TAVO
// gives it.
struct KnownLibrary {
    const char* file;
    const char* line;
};

const KnownLibrary kLibraries[] = {
    {"libQt6Core.so.", R"(Qt 6\.[0-9.]+ \([^)]*\bCore\b[^)]*\): LGPL-3\.0-only)"},
    {"libQt6Gui.so.", R"(Qt 6\.[0-9.]+ \([^)]*\bGui\b[^)]*\): LGPL-3\.0-only)"},
    {"libQt6Widgets.so.", R"(Qt 6\.[0-9.]+ \([^)]*\bWidgets\b[^)]*\): LGPL-3\.0-only)"},
    {"libQt6Svg.so.", R"(Qt 6\.[0-9.]+ \([^)]*\bSvg\b[^)]*\): LGPL-3\.0-only)"},
    {"libfftw3.so.", R"(FFTW 3\.[0-9.]+: GPL-2\.0-or-later)"},
    {"libsndfile.so.", R"(libsndfile 1\.[0-9.]+: LGPL-2\.1-or-later)"},
    {"libpulse.so.", R"(libpulse [0-9]+\.[0-9.]+: LGPL-2\.1-or-later)"},
    {"libz.so.", R"(zlib 1\.[0-9.]+: Zlib)"},
    {"libstdc++.so.",
     R"(GNU C\+\+ library and GCC runtime: GPL-3\.0-or-later WITH GCC-exception-3\.1)"},
    {"libgcc_s.so.",
     R"(GNU C\+\+ library and GCC runtime: GPL-3\.0-or-later WITH GCC-exception-3\.1)"},
    {"libc.so.", R"(GNU C library 2\.[0-9.]+: LGPL-2\.1-or-later)"},
    {"libm.so.", R"(GNU C library 2\.[0-9.]+: LGPL-2\.1-or-later)"},
};

// What the sanitizer build needs beyond the program: its run-times, and the libraries Qt Gui's
// link interface names although the window calls nothing in them (Debian's GCC links with
// --as-needed, which leaves those out, except when sanitizing).
const std::vector<const char*> kSanitizerRunTimes{"libasan.so.", "libubsan.so."};
const std::vector<const char*> kSanitizerBuildOnly{"libasan.so.", "libubsan.so.", "libGLX.so.",
                                                   "libOpenGL.so."};

bool startsWithAny(const std::string& name, const std::vector<const char*>& starts) {
    return std::any_of(starts.begin(), starts.end(),
                       [&name](const char* start) { return name.rfind(start, 0) == 0; });
}

struct Shown {
    QString text;
    QString title;
};

// Opens About TAVO from the Help menu and closes it again, keeping what it showed.
Shown aboutBox(MainWindow& window) {
    QAction* about = nullptr;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->menuRole() == QAction::AboutRole) about = action;
    EXPECT_NE(about, nullptr);
    Shown shown;
    if (!about) return shown;
    test::ModalScript script({[&shown](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            shown.text = box->text();
            shown.title = box->windowTitle();
        }
        modal.close();
    }});
    about->trigger();
    EXPECT_EQ(script.done(), 1u);
    return shown;
}

TEST(AboutBox, NamesEveryLibraryTheProgramNeedsWithItsLicense) {
    const std::vector<std::string> needed = neededLibraries(TAVO_BINARY);
    const bool sanitized = std::any_of(needed.begin(), needed.end(), [](const std::string& name) {
        return startsWithAny(name, kSanitizerRunTimes);
    });
    // The window's own toolkit at least, or the reading went wrong.
    ASSERT_NE(
        std::find_if(needed.begin(), needed.end(),
                     [](const std::string& n) { return n.rfind("libQt6Widgets.so.", 0) == 0; }),
        needed.end())
        << TAVO_BINARY;

    MainWindow window{1.0};
    window.setLanguage(Language::English);
    const QString text = aboutBox(window).text;
    for (const std::string& library : needed) {
        if (sanitized && startsWithAny(library, kSanitizerBuildOnly)) continue;
        const KnownLibrary* known = nullptr;
        for (const KnownLibrary& k : kLibraries)
            if (library.rfind(k.file, 0) == 0) known = &k;
        ASSERT_NE(known, nullptr) << "tavo needs " << library << ", which About TAVO does not know";
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(known->line))))
            << library << " in\n"
            << text.toStdString();
    }
}

TEST(AboutBox, HeadingsInBothLanguages) {
    struct Case {
        Language language;
        const char* title;
        const char* heading;
    };
    for (const Case& c :
         {Case{Language::Japanese, "TAVOについて", "リンクしているライブラリとそのライセンス:"},
          Case{Language::English, "About TAVO", "Libraries it links and their licenses:"}}) {
        MainWindow window{1.0};
        window.setLanguage(c.language);
        const Shown shown = aboutBox(window);
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.heading))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QStringLiteral("GNU C library")))
            << shown.text.toStdString();
    }
}

} // namespace
} // namespace tavo::ui
