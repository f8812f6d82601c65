// Two processes on one data root: the second is told which process holds it and how to choose
// another, and touches none of its work files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "TestSupport.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST(DataRootInUse, ASecondScriptIsToldWhoHoldsTheRootAndTouchesNothing) {
    TempRoot root;
    WriteBmp(MakeBitmap(64, 48, [](int x, int y) { return vcl::RGBColor(std::uint8_t(x), std::uint8_t(y), 90); }),
             (root.Path() / "photo.bmp").string());
    const std::string script = "answer photo.bmp\nclick Form1.Open1\n";
    // The first holds the root while its script is still coming on standard input.
    const std::string first = "cd '" + root.Path().string() + "' && exec '" QUORVALE_BATCH_EXE "' - >first.out 2>&1";
    FILE* in = ::popen(first.c_str(), "w");
    ASSERT_NE(in, nullptr);
    const fs::path lock = root.Path() / ".quorvale-lock";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while ((!fs::exists(lock, ec) || fs::file_size(lock, ec) == 0) && std::chrono::steady_clock::now() < give_up) ::usleep(2000);

    const BatchRun second = RunBatch(root, script);
    EXPECT_EQ(second.status, 1);
    const std::string said = "quorvale-batch: the data root " + root.Path().string() + " is in use by process ";
    EXPECT_EQ(second.out.rfind(said, 0), 0u) << second.out;
    EXPECT_NE(second.out.find(" (quorvale-batch); set QUORVALE_ROOT to another folder to work beside it\n"), std::string::npos)
        << second.out;
    EXPECT_FALSE(fs::exists(root.Host("D:\\RG\\1.bmp"))) << "the second process wrote a work file";

    std::fputs(script.c_str(), in);
    const int raw = ::pclose(in);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
    EXPECT_TRUE(fs::exists(root.Host("D:\\RG\\1.bmp")));
    // Once the first has ended, the root is free again.
    EXPECT_EQ(RunBatch(root, script).status, 0);
}

}  // namespace
}  // namespace qv::test
