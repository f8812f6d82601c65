// A work file rewritten on every change swaps places with a hidden spare beside it. Whatever
// this run did not make is left alone at the spare's name: a user's file, a link, a pipe, and a
// file put there in place of our spare; only our own spare goes at the end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "platform/ByteStream.h"
#include "platform/FileBytes.h"

namespace fs = std::filesystem;
using qv::test::FileBytes;

namespace {

void Write(const fs::path& p, const std::string& text) {
    vcl::WriteFileBytes(p.string(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), vcl::ReplaceMode::Swap);
}

std::string Text(const fs::path& p) {
    const auto bytes = FileBytes(p);
    return std::string(bytes.begin(), bytes.end());
}

// What sits at a name, told apart enough to see that it was not touched.
std::string Look(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (st.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p).string();
    if (st.type() == fs::file_type::fifo) return "pipe";
    if (st.type() == fs::file_type::regular) return "file " + Text(p);
    return "nothing";
}

struct Squatter {
    const char* name;
    std::function<void(const fs::path& spare)> make;
};

const Squatter kSquatters[] = {
    {"file", [](const fs::path& s) { std::ofstream(s) << "a user's notes"; }},
    {"link", [](const fs::path& s) {
         std::ofstream(s.parent_path() / "elsewhere.bmp") << "elsewhere";
         fs::create_symlink("elsewhere.bmp", s);
     }},
    {"dangling link", [](const fs::path& s) { fs::create_symlink("nowhere.bmp", s); }},
    {"pipe", [](const fs::path& s) { ::mkfifo(s.c_str(), 0644); }},
};

class SpareFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quorvale-spares-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    fs::path target() const { return folder / "3.bmp"; }
    fs::path spare() const { return folder / ".3.bmp.spare"; }
};

}  // namespace

TEST_F(SpareFiles, WhatSitsAtTheSparesNameIsLeftAlone) {
    for (const Squatter& s : kSquatters) {
        SCOPED_TRACE(s.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(target(), "first");
        s.make(spare());
        const std::string before = Look(spare());
        for (const char* text : {"second", "third", "fourth"}) Write(target(), text);
        EXPECT_EQ(Text(target()), "fourth");
        EXPECT_EQ(Look(spare()), before);
        if (fs::exists(folder / "elsewhere.bmp")) {
            EXPECT_EQ(Text(folder / "elsewhere.bmp"), "elsewhere");
        }
    }
}

// Run in a process of its own, whose end removes the spares it made.
TEST_F(SpareFiles, OnlyTheSpareThisRunMadeGoesAtItsEnd) {
    const fs::path other = folder / "2.bmp", otherSpare = folder / ".2.bmp.spare";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const char* text : {"a", "b", "c"}) {
            Write(target(), text);
            Write(other, text);
        }
        // Our spare of 3.bmp is there now; a user puts a file of theirs in its place.
        std::ofstream(folder / "mine") << "a user's file";
        fs::rename(folder / "mine", spare());
        std::exit(fs::exists(otherSpare) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Look(spare()), "file a user's file");
    EXPECT_EQ(Look(otherSpare), "nothing");
    EXPECT_EQ(Text(target()), "c");
}
