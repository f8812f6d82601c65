// The data root's lock: whatever sits at its name that cannot serve as a lock stops the start
// with a message saying what it is, as a lock held by another process does; a root that takes
// no new file starts unlocked (its work files say why nothing can be written).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "cli/DataRootLock.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct LockCase {
    const char* name;
    std::function<void(const fs::path& lock)> make;
    const char* said;  // after "... cannot be locked: LOCK"
};

const LockCase kCannotLock[] = {
    {"folder", [](const fs::path& l) { fs::create_directory(l); }, " is a folder"},
    {"link to a file", [](const fs::path& l) {
         std::ofstream(l.parent_path() / "elsewhere") << "";
         fs::create_symlink("elsewhere", l);
     }, " is a symbolic link"},
    {"dangling link", [](const fs::path& l) { fs::create_symlink("nowhere", l); }, " is a symbolic link"},
    {"named pipe", [](const fs::path& l) { ::mkfifo(l.c_str(), 0666); }, " is not a regular file"},
};

std::string Problem(const fs::path& root) {
    std::string problem;
    const auto lock = cli::DataRootLock::Take(root.string(), "test", problem);
    EXPECT_EQ(lock, nullptr);
    return problem;
}

}  // namespace

TEST(DataRootLock, WhatCannotServeAsALockStopsTheStartAndSaysWhatItIs) {
    for (const LockCase& c : kCannotLock) {
        TempRoot root;
        const fs::path lock = root.Path() / ".quorvale-lock";
        c.make(lock);
        EXPECT_EQ(Problem(root.Path()), "the data root " + root.Path().string() + " cannot be locked: " + lock.string() +
                                            c.said + "; remove it, or set QUORVALE_ROOT to another folder")
            << c.name;
    }
}

TEST(DataRootLock, AFileThisUserMayNotOpenStopsTheStart) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser opens any file";
    for (const mode_t mode : {0000, 0444}) {
        TempRoot root;
        const fs::path lock = root.Path() / ".quorvale-lock";
        std::ofstream(lock) << "";
        ::chmod(lock.c_str(), mode);
        EXPECT_EQ(Problem(root.Path()), "the data root " + root.Path().string() + " cannot be locked: " + lock.string() +
                                            " cannot be opened: Permission denied; remove it, or set QUORVALE_ROOT "
                                            "to another folder")
            << mode;
    }
}

TEST(DataRootLock, AMissingRootOrOneThatTakesNoNewFileStartsUnlocked) {
    TempRoot root;
    EXPECT_EQ(Problem(root.Path() / "missing"), "");
    if (::geteuid() != 0) {
        ::chmod(root.Path().c_str(), 0555);
        EXPECT_EQ(Problem(root.Path()), "");
        ::chmod(root.Path().c_str(), 0755);
    }
    std::string problem;
    EXPECT_NE(cli::DataRootLock::Take(root.Path().string(), "test", problem), nullptr);
    EXPECT_EQ(problem, "");
}

// The program itself: the message, exit status 1, and no work file touched.
TEST(DataRootLock, TheBatchProgramStopsBeforeTheScript) {
    TempRoot root;
    fs::create_directory(root.Path() / ".quorvale-lock");
    const BatchRun r = RunBatch(root, "scroll Form1.ScrollBar1 10\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "quorvale-batch: the data root " + root.Path().string() + " cannot be locked: " +
                         (root.Path() / ".quorvale-lock").string() +
                         " is a folder; remove it, or set QUORVALE_ROOT to another folder\n");
    EXPECT_FALSE(fs::exists(root.Host("D:\\RG\\3.bmp")));
}

}  // namespace qv::test
