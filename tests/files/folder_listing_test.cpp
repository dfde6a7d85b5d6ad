// The directory list of the file dialogs: the open folders from the root down, then the
// current folder's sub-folders.
#include "file_fixtures.h"
#include "files/folder_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavo::test {
namespace {

TEST(DirectoryList, ParentsFromTheRootTheFolderItselfThenItsSubFolders) {
    TempDir dir;
    const std::string root = dir.path().generic_string();
    for (const char* sub : {"data/beta", "data/Alpha", "data/.hidden", "data/gamma/deeper"})
        std::filesystem::create_directories(dir.path() / sub);
    dir.write("data/file.txt", "1");

    // The open folders: "/" and each step of the temporary folder's path.
    std::vector<DirEntry> open{{"/", "/", 0}};
    std::string walk;
    for (const auto& part : std::filesystem::path(root).relative_path()) {
        walk += "/" + part.generic_string();
        open.push_back({walk, part.generic_string(), static_cast<int>(open.size())});
    }
    const int d = static_cast<int>(open.size()); // depth of "data"
    std::vector<DirEntry> inData = open;
    inData.push_back({root + "/data", "data", d});

    struct Case {
        std::string folder;
        std::vector<DirEntry> entries;
        std::size_t current;
    };
    auto with = [](std::vector<DirEntry> v, std::initializer_list<DirEntry> more) {
        v.insert(v.end(), more);
        return v;
    };
    const Case cases[] = {
        // Sub-folders one level deeper, letter case ignored in the order; hidden and plain
        // files left out.
        {root + "/data",
         with(inData, {{root + "/data/Alpha", "Alpha", d + 1},
                       {root + "/data/beta", "beta", d + 1},
                       {root + "/data/gamma", "gamma", d + 1}}),
         inData.size() - 1},
        // The same folder named with a trailing "/" or through ".." steps.
        {root + "/data/",
         with(inData, {{root + "/data/Alpha", "Alpha", d + 1},
                       {root + "/data/beta", "beta", d + 1},
                       {root + "/data/gamma", "gamma", d + 1}}),
         inData.size() - 1},
        {root + "/data/gamma/../beta", with(inData, {{root + "/data/beta", "beta", d + 1}}),
         inData.size()},
        // A folder without sub-folders ends the list.
        {root + "/data/gamma/deeper",
         with(inData, {{root + "/data/gamma", "gamma", d + 1},
                       {root + "/data/gamma/deeper", "deeper", d + 2}}),
         inData.size() + 1},
        // A folder that has gone still shows where it was.
        {root + "/gone", with(open, {{root + "/gone", "gone", d}}), open.size()},
    };
    for (const Case& c : cases) {
        const DirectoryList list = directoryList(c.folder);
        EXPECT_EQ(list.entries, c.entries) << c.folder;
        EXPECT_EQ(list.current, c.current) << c.folder;
    }
    // The root alone opens no parents.
    const DirectoryList top = directoryList("/");
    ASSERT_FALSE(top.entries.empty());
    EXPECT_EQ(top.entries.front(), (DirEntry{"/", "/", 0}));
    EXPECT_EQ(top.current, 0u);
    for (std::size_t i = 1; i < top.entries.size(); ++i) EXPECT_EQ(top.entries[i].depth, 1);
}

} // namespace
} // namespace tavo::test
