// The whole road of a photograph, round after round, in one process: open, every pixel command,
// all 256 thresholds, seed, grow, outline, Bezier, fill, face with hair, the composition window,
// a part dropped and stamped, the cartoon saved. Memory after the last round must be what it
// was after the first: resident size in a plain build; heap in use under AddressSanitizer,
// whose quarantine holds freed blocks and so grows the resident size by design. Leaks are
// LeakSanitizer's to find when the process ends.
//
// QUORVALE_SOAK_ROUNDS sets the number of rounds (default 3); `make soak` runs 200.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileFaults.h"
#include "TestSupport.h"
#include "batch/BatchRunner.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/FileBytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVALE_SOAK_ASAN 1
#endif
#endif
#ifdef QUORVALE_SOAK_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace vcl;

namespace {

// Resident set size of this process in kB, from /proc/self/status.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// What the soak compares between rounds, in kB.
long MemoryKb() {
#ifdef QUORVALE_SOAK_ASAN
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    ::malloc_trim(0);  // freed memory the allocator kept back is not what we are looking for
    return ResidentKb();
#endif
}

int Rounds() {
    const char* text = std::getenv("QUORVALE_SOAK_ROUNDS");
    const int n = text ? std::atoi(text) : 3;
    return n >= 2 ? n : 2;
}

// A head on a light background: dark hair over the top, skin below.
TBitmap HeadPhoto() {
    return qv::test::MakeBitmap(640, 480, [](int x, int y) {
        const double hx = (x - 320) / 230.0, hy = (y - 110) / 120.0;
        if (hx * hx + hy * hy <= 1.0 && y < 170) return RGBColor(std::uint8_t(30 + x % 5), 22, std::uint8_t(15 + y % 7));
        return RGBColor(std::uint8_t(225 - y / 16), std::uint8_t(185 - x / 40), 150);
    });
}

// One round of the road; every path absolute, so the gallery scan's change of folder and the
// folder the test started in do not matter.
std::string RoundScript(const std::string& photo, const std::string& saved) {
    std::ostringstream s;
    s << "answer " << photo << "\n"
      << "click Form1.Open1\n"
      << "click Form1.ColorReverse1\n"
      << "click Form1.GrayScale1\n"
      << "click Form1.LPF1\n"
      << "click Form1.Undo1\n"
      << "click Form1.SkinColorSegmentation1\n"
      << "click Form1.YCbCr1\n"
      << "click Form1.SobelsEdgeSetection1\n"
      << "answer " << photo << "\n"
      << "click Form1.Open1\n";
    for (int pos = 0; pos <= 255; ++pos) s << "scroll Form1.ScrollBar1 " << pos << "\n";
    s << "scroll Form1.ScrollBar1 90\n"
      << "mouse down Form1.Image3 100 20\n"
      << "click Form1.Button2\n"
      // Positions at the ends of the 32-bit range: inspector, crop frames, outline segments.
      << "mouse move Form1.Image1 -2147483648 2147483647\n"
      << "mouse down Form1.Image1 -2147483648 0\n"
      << "mouse move Form1.Image1 5 5\n"
      << "mouse up Form1.Image1 5 5\n"
      << "mouse down Form1.Image1 2147483647 2147483647\n"
      << "mouse move Form1.Image1 10 10\n"
      << "mouse up Form1.Image1 10 10\n"
      << "mouse down Form1.Image1 0 0\n"  // back to an empty selection
      << "mouse up Form1.Image1 0 0\n"
      << "mouse down Form1.Image2 -2147483648 -2147483648\n"
      << "mouse down Form1.Image2 2147483647 2147483647\n"
      << "mouse down Form1.Image2 2147483647 -2147483648\n"
      << "click Form1.Button3\n"
      << "click Form1.Button1\n"  // a fresh outline each round
      << "mouse down Form1.Image2 106 40\n"
      << "mouse down Form1.Image2 160 50 right\n"
      << "mouse down Form1.Image2 165 110\n"
      << "mouse down Form1.Image2 106 150\n"
      << "mouse down Form1.Image2 45 110\n"
      << "mouse down Form1.Image2 50 50\n"
      << "click Form1.Button3\n"
      << "click Form1.N2\n"
      << "click Form1.N3\n"
      << "click Form1.N4\n"
      << "show Form2\n"
      << "drag Form3.ListView1 \"eye.bmp\" Form2.Image2 5 5\n"
      << "mouse down Form2.Image2 100 120\n"
      << "mouse down Form2.Image2 150 120\n"
      << "mouse down Form2.Image2 2147483647 5\n"
      << "mouse down Form2.Image2 -2147483648 -2147483648\n"
      << "answer " << saved << "\n"
      << "click Form2.SaveEachImage1\n"
      << "print state\n"
      << "print Form2.Image2\n";
    return s.str();
}

// Faults met each round: a named pipe chosen in Open, and saving over the pipe and over a
// picture the user may not write. Each is refused at once with its message.
std::string FaultScript(const std::string& pipe, const std::string& readOnly) {
    return "answer " + pipe + "\nclick Form1.Open1\nexport Form1.Image2 " + pipe + "\nexport Form1.Image2 " + readOnly + "\n";
}

TEST(Soak, WholeRoadRoundAfterRoundKeepsItsMemory) {
    qv::test::TempRoot root;
    root.MakeFolder("D:\\eye\\");
    // A small eye part: black on white, so the stamp leaves a mark on the face.
    qv::test::WriteBmp(qv::test::MakeBitmap(12, 8, [](int x, int y) { return (x + y) % 3 ? clBlack : clWhite; }),
                       root.Host("D:\\eye\\eye.bmp"));
    const std::string photo = (root.Path() / "head.bmp").string();
    const std::string saved = (root.Path() / "cartoon.bmp").string();
    qv::test::WriteBmp(HeadPhoto(), photo);
    const std::string pipe = (root.Path() / "pipe.bmp").string();
    const std::string readOnly = (root.Path() / "kept.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    qv::test::WriteBmp(TBitmap(4, 4), readOnly);
    ::chmod(readOnly.c_str(), 0444);
    const auto keptBytes = ReadFileBytes(readOnly);
    const std::string faultScript = FaultScript(pipe, readOnly);
    const std::vector<std::string> faultMessages = {"Cannot open file " + pipe + ".", "Cannot create file " + pipe + ".",
                                                    "Cannot create file " + readOnly + "."};

    HeadlessWindowSystem ws;
    SetWindowSystem(&ws);
    qv::ResetState();
    auto windows = qv::StartUp("quorvale");
    const std::string script = RoundScript(photo, saved);
    const int rounds = Rounds();
    std::string firstPrinted;
    long afterFirst = 0;
    long afterLast = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::remove(saved.c_str());
        std::istringstream in(script);
        std::ostringstream printed, errors;
        ASSERT_EQ(qv::RunBatchScript(in, printed, errors, *windows, ws), 0) << "round " << round << ": " << errors.str();
        ASSERT_TRUE(ws.messages.empty()) << "round " << round;
        if (round == 1) firstPrinted = printed.str();
        ASSERT_EQ(printed.str(), firstPrinted) << "round " << round << " ended elsewhere than the first";
        const TBitmap cartoon = bmp::Decode(ReadFileBytes(saved));
        ASSERT_EQ(cartoon.Width(), 240) << "round " << round;
        {
            qv::test::LateWriter late(pipe);  // a reader stuck on the pipe fails the round, not the run
            std::istringstream faults(faultScript);
            std::ostringstream ignored;
            ASSERT_EQ(qv::RunBatchScript(faults, ignored, ignored, *windows, ws), 1) << "round " << round;
            ASSERT_FALSE(late.Stop()) << "round " << round << ": waited on the pipe";
            std::vector<std::string> shown;
            for (const auto& m : ws.messages) shown.push_back(m.text);
            ASSERT_EQ(shown, faultMessages) << "round " << round;
            ws.messages.clear();
            ASSERT_EQ(ReadFileBytes(readOnly), keptBytes) << "round " << round;
        }
        if (round == 1) afterFirst = MemoryKb();
        afterLast = MemoryKb();
    }
    windows.reset();
    SetWindowSystem(nullptr);

    EXPECT_EQ(firstPrinted, "state: OutlineCount=7 MaskWidth=212 MaskHeight=160 SelectionRect=0,0,0,0\n"
                            "Form2.Image2 = 240x320\n");
#ifdef QUORVALE_SOAK_ASAN
    const char* what = "heap in use";
#else
    const char* what = "resident";
#endif
    std::printf("soak: %d rounds, %s after round 1: %ld kB, after round %d: %ld kB (%+.1f%%)\n", rounds, what,
                afterFirst, rounds, afterLast, 100.0 * double(afterLast - afterFirst) / double(afterFirst));
    ASSERT_GT(afterFirst, 0);
    EXPECT_LE(afterLast, afterFirst + afterFirst / 10) << what << " grew by more than 10% between rounds 1 and " << rounds;
}

}  // namespace
