/*
 * Checks how folder names sort, how a folder is listed in that order, and how the process's
 * current folder is changed. The listing tests build a real folder under a temporary root, pass
 * its path to ListFolder and compare the vector it fills with what was put on disk. FolderNameLess
 * is tested on its own first, then serves as the yardstick for the large listing. The current
 * folder belongs to the whole process, so the last test has to go back to where it began.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include <sys/stat.h>

#include "platform/FolderListing.h"
#include "TestSupport.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

TEST(FolderNameLess, ComparesWithLettersUpperCased) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Folding to lower case would break the "eyeZ" row: 'z' is 0x7A, above '_' at 0x5F, while 'Z'
    // is 0x5A, below it. Digits have no numeric meaning: "x1.bmp" precedes "x10.bmp" because '.'
    // (0x2E) is below '0' (0x30).
    const Case cases[] = {
        {"a.bmp", "B.bmp", true},   {"B.bmp", "a.bmp", false},  {"A.bmp", "a.bmp", true},  // tie: by bytes
        {"a.bmp", "A.bmp", false},  {"eyeZ", "eye_", true},     // "_" sorts after the letters
        {"ab", "abc", true},        {"abc", "ab", false},       {".x", "a", true},
        {"x1.bmp", "x10.bmp", true}, {"same", "same", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(ListFolder, GivesEveryEntryWithItsKindInNameOrder) {
    qv::test::TempRoot root(false);
    const fs::path dir = root.Path() / "parts";
    fs::create_directories(dir / "Sub.bmp");
    for (const char* name : {"b.gif", "A.bmp", ".hidden", "c"}) std::ofstream(dir / name) << "x";
    // Links are reported by what they lead to: the dangling one is neither folder nor regular
    // file, the one to A.bmp is a regular file.
    fs::create_symlink(dir / "missing", dir / "dangling.bmp");
    fs::create_symlink(dir / "A.bmp", dir / "linked.bmp");
    // A listing that opened its entries for reading would hang on this pipe, which has no writer.
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0666), 0);

    std::vector<TFolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir.string() + "/", entries));
    std::vector<std::tuple<std::string, bool, bool>> got;
    for (const auto& e : entries) got.emplace_back(e.Name, e.IsDirectory, e.IsRegularFile);
    // name, folder, regular file
    const std::vector<std::tuple<std::string, bool, bool>> expected = {
        {".hidden", false, true},      {"A.bmp", false, true},     {"b.gif", false, true},
        {"c", false, true},            {"dangling.bmp", false, false}, {"linked.bmp", false, true},
        {"pipe.bmp", false, false},    {"Sub.bmp", true, false}};
    EXPECT_EQ(got, expected);
}

TEST(ListFolder, MissingFolderOrFileFails) {
    qv::test::TempRoot root(false);
    std::ofstream(root.Path() / "file") << "x";
    // The stale entry shows that a failed listing empties the vector instead of leaving old
    // results.
    std::vector<TFolderEntry> entries{{"stale", false}};
    EXPECT_FALSE(ListFolder((root.Path() / "nope").string(), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(ListFolder((root.Path() / "file").string(), entries));
}

TEST(ListFolder, CopesWithTensOfThousandsOfEntries) {
    qv::test::TempRoot root(false);
    const fs::path dir = root.Path() / "many";
    fs::create_directories(dir);
    constexpr int kCount = 20000;
    // Alternating the letter's case makes the fold matter: plain byte order would put all 10,000
    // "P" names first, while here p0, P1, p10 interleave.
    for (int i = 0; i < kCount; ++i) std::ofstream(dir / ((i % 2 ? "P" : "p") + std::to_string(i) + ".bmp"));
    std::vector<TFolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir.string(), entries));
    ASSERT_EQ(entries.size(), std::size_t(kCount));
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const TFolderEntry& a, const TFolderEntry& b) { return FolderNameLess(a.Name, b.Name); }));
    EXPECT_EQ(entries.front().Name, "p0.bmp");
    EXPECT_EQ(entries[1].Name, "P1.bmp");
    EXPECT_EQ(entries[2].Name, "p10.bmp");
}

TEST(CurrentFolder, ChangesAndComesBack) {
    qv::test::TempRoot root(false);
    const std::string start = CurrentFolder();
    ASSERT_FALSE(start.empty());
    EXPECT_TRUE(ChangeCurrentFolder(root.Path().string()));
    // The system reports the current folder with links resolved, so the root is made canonical
    // before comparing.
    EXPECT_EQ(fs::path(CurrentFolder()), fs::canonical(root.Path()));
    EXPECT_FALSE(ChangeCurrentFolder((root.Path() / "nope").string()));
    EXPECT_TRUE(ChangeCurrentFolder(start));
    EXPECT_EQ(CurrentFolder(), start);
}

}  // namespace
}  // namespace vcl
