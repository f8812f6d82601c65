// quorvale-batch --cartoon on folders of photos: outputs, parallel jobs, shards, the replay
// script, and photos that cannot make a cartoon.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "SampleRoot.h"
#include "TestSupport.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a BMP or PNG header.
std::pair<int, int> PictureSize(const fs::path& p) {
    const std::string b = Bytes(p);
    auto le = [&](std::size_t at) { return int(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16); };
    auto be = [&](std::size_t at) { return int(std::uint8_t(b[at]) << 24 | std::uint8_t(b[at + 1]) << 16 | std::uint8_t(b[at + 2]) << 8 | std::uint8_t(b[at + 3])); };
    if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) return {le(18), std::abs(le(22))};
    if (b.size() >= 24 && b.compare(1, 3, "PNG") == 0) return {be(16), be(20)};
    return {0, 0};
}

std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s.substr(s.find_last_of('\n') + 1);
}

class CartoonBatch : public ::testing::Test {
protected:
    void SetUp() override {
#if !QUORVALE_WITH_OPENCV
        GTEST_SKIP() << "quorvale-batch is built without a face detector";
#endif
        const fs::path sample = fs::path(QUORVALE_ASSETS) / "sample" / "face.bmp";
        if (!fs::exists(sample)) GTEST_SKIP() << "the sample photo is not here";
        CopySampleGalleries(root.Path());
        photos = root.Path() / "photos";
        fs::create_directories(photos);
        // Three photos: the sample, its mirror image, and the sample off to the right of a wider canvas.
        const vcl::TBitmap face = vcl::LoadPictureFile(sample.string());
        fs::copy_file(sample, photos / "a.bmp");
        WriteBmp(MakeBitmap(face.Width(), face.Height(), [&](int x, int y) { return face.GetPixel(face.Width() - 1 - x, y); }),
                 (photos / "b.bmp").string());
        WriteBmp(MakeBitmap(900, 500, [&](int x, int y) { return x >= 450 ? face.GetPixel(x - 450, y + 20) : vcl::RGBColor(200, 200, 190); }), (photos / "c.bmp").string());
        std::ofstream(photos / "notes.txt") << "not a photo";
    }

    BatchRun Cartoon(const std::string& args) { return RunBatchArgs("--cartoon " + args); }

    BatchRun RunBatchArgs(const std::string& args, const std::string& environment = "") {
        return RunInRoot(environment + "'" QUORVALE_BATCH_EXE "' " + args);
    }

    // A shell command run in the root's folder, its output and errors together.
    BatchRun RunInRoot(const std::string& line) { return qv::test::RunInRoot(root, line); }

    TempRoot root;
    fs::path photos;
};

TEST_F(CartoonBatch, FolderGivesFourFilesPerPhoto) {
    const BatchRun r = Cartoon("--out out --jobs 1 photos");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(LastLine(r.out), "3 cartoons, 0 failed");
    std::set<std::string> expected;
    for (const char* n : {"a", "b", "c"})
        for (const char* ext : {".png", ".face.png", ".qvb", ".json"}) expected.insert(std::string(n) + ext);
    EXPECT_EQ(Names(root.Path() / "out"), expected);
    const std::string json = Bytes(root.Path() / "out" / "a.json");
    for (const char* key : {"\"photo\"", "\"frame\"", "\"face\"", "\"threshold\"", "\"seed\"", "\"outline\"", "\"parts\"", "\"ms\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    EXPECT_NE(json.find("\"gallery\": \"eye\""), std::string::npos);
    EXPECT_NE(json.find("\"gallery\": \"mouth\""), std::string::npos);
    // The cartoon is the composition pane: a 240 x 320 picture (in whatever format export
    // writes for the name).
    EXPECT_EQ(PictureSize(root.Path() / "out" / "a.png"), std::make_pair(240, 320));
}

// The private data roots a run makes for its photos, in the temporary folder it was given.
std::vector<fs::path> PrivateRoots(const fs::path& tmp) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp, ec))
        if (e.path().filename().string().rfind("quorvale-cartoon-", 0) == 0) found.push_back(e.path());
    return found;
}

// Stopped by Ctrl+C, a kill or a closed pipe while photos are under way, a run stops its
// children, leaves none of its private data roots behind and ends by that signal.
TEST_F(CartoonBatch, AStoppedRunLeavesNoPrivateRootBehind) {
    for (int i = 0; i < 8; ++i) fs::copy_file(photos / "a.bmp", photos / ("more" + std::to_string(i) + ".bmp"));
    const fs::path out = root.Path() / "out";
    for (const int signo : {SIGINT, SIGTERM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signo));
        const fs::path tmp = root.Path() / ("tmp" + std::to_string(signo));
        fs::create_directories(tmp);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const std::string outArg = out.string(), photosArg = photos.string();
            ::execl(QUORVALE_BATCH_EXE, QUORVALE_BATCH_EXE, "--cartoon", "--jobs", "1", "--out", outArg.c_str(),
                    photosArg.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until a photo is under way: its private root is there.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (PrivateRoots(tmp).empty() && std::chrono::steady_clock::now() < give_up) ::usleep(2000);
        EXPECT_FALSE(PrivateRoots(tmp).empty()) << "no photo was ever under way";
        ::kill(pid, signo);
        int raw = 0;
        ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signo) << "status " << raw;
        EXPECT_TRUE(PrivateRoots(tmp).empty());
    }
}

// A stopped run keeps only whole cartoons: the temporary files and the outputs of the photo under
// way go (an earlier run's whole set of a photo not reached stays), and it says how many
// cartoons it finished.
TEST_F(CartoonBatch, AStoppedRunKeepsOnlyWholeCartoonsAndSaysHowMany) {
    const fs::path out = root.Path() / "out", tmp = root.Path() / "tmp";
    fs::create_directories(out);
    fs::create_directories(tmp);
    for (const char* name : {"c.png", "c.face.png", "c.qvb", "c.json"}) std::ofstream(out / name) << "earlier " << name;
    const fs::path said = root.Path() / "said.txt";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const int fd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const std::string outArg = out.string(), photosArg = photos.string();
        ::execl(QUORVALE_BATCH_EXE, QUORVALE_BATCH_EXE, "--cartoon", "--jobs", "1", "--out", outArg.c_str(),
                photosArg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Photo a made, b under way: a private root of another name than a's.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<fs::path> first;
    while (first.empty() && std::chrono::steady_clock::now() < give_up) {
        first = PrivateRoots(tmp);
        ::usleep(1000);
    }
    std::vector<fs::path> now = first;
    while ((now.empty() || now == first) && std::chrono::steady_clock::now() < give_up) {
        now = PrivateRoots(tmp);
        ::usleep(1000);
    }
    EXPECT_FALSE(now.empty());
    EXPECT_NE(now, first);
    // What a worker stopped while writing leaves.
    std::ofstream(out / "b.png") << "half a cartoon";
    std::ofstream(out / "b.png.Ab3xYz") << "a temporary file";
    std::ofstream(out / "b.json.q1W2e3") << "a temporary file";
    ::kill(pid, SIGINT);
    int raw = 0;
    ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGINT) << raw;
    EXPECT_EQ(LastLine(Bytes(said)), "stopped: 1 cartoons finished, 0 failed") << Bytes(said);
    std::set<std::string> expected;
    for (const char* n : {"a", "c"})
        for (const char* ext : {".png", ".face.png", ".qvb", ".json"}) expected.insert(std::string(n) + ext);
    EXPECT_EQ(Names(out), expected);
    EXPECT_EQ(Bytes(out / "c.json"), "earlier c.json");
}

TEST_F(CartoonBatch, ParallelJobsGiveTheSameFiles) {
    ASSERT_EQ(Cartoon("--out one --jobs 1 photos").status, 0);
    // Three jobs a photo each; two jobs, one of which makes two photos in turn.
    for (const char* jobs : {"3", "2"}) {
        SCOPED_TRACE(jobs);
        const std::string out = std::string("jobs") + jobs;
        const BatchRun r = Cartoon("--out " + out + " --jobs " + jobs + " photos");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Names(root.Path() / out), Names(root.Path() / "one"));
        for (const char* n : {"a.png", "a.face.png", "a.qvb", "b.png", "b.face.png", "b.qvb", "c.png", "c.face.png", "c.qvb"})
            EXPECT_EQ(Bytes(root.Path() / "one" / n), Bytes(root.Path() / out / n)) << n;
    }
}

// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "PID (NAME) STATE PPID ...": the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid) found.push_back(pid_t(std::stoi(e.path().filename().string())));
    }
    return found;
}

// A worker killed on its photo: that photo is reported by name, one new worker makes all the
// others in turn, and no private root stays behind.
TEST_F(CartoonBatch, AKilledWorkerLosesOnlyItsPhoto) {
    for (int i = 0; i < 8; ++i) fs::copy_file(photos / "a.bmp", photos / ("more" + std::to_string(i) + ".bmp"));
    const fs::path tmp = root.Path() / "tmp", log = root.Path() / "log.txt", out = root.Path() / "out";
    fs::create_directories(tmp);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::FILE* f = std::fopen(log.c_str(), "w");
        if (!f) ::_exit(127);
        ::dup2(fileno(f), 1);
        ::dup2(fileno(f), 2);
        const std::string outArg = out.string(), photosArg = photos.string();
        ::execl(QUORVALE_BATCH_EXE, QUORVALE_BATCH_EXE, "--cartoon", "--jobs", "1", "--out", outArg.c_str(),
                photosArg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The first photo's worker, killed as soon as it is there: a.bmp takes far longer than that.
    std::vector<pid_t> workers;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((workers = ChildrenOf(pid)).empty() && std::chrono::steady_clock::now() < give_up) ::usleep(1000);
    ASSERT_EQ(workers.size(), 1u) << "no worker was ever started";
    ::kill(workers.front(), SIGKILL);
    // Each worker makes photo after photo: one takes over all that remain.
    std::set<pid_t> seen(workers.begin(), workers.end());
    int raw = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &raw, WNOHANG)) == 0) {
        for (const pid_t w : ChildrenOf(pid)) seen.insert(w);
        ::usleep(2000);
    }
    ASSERT_EQ(ended, pid);
    EXPECT_EQ(seen.size(), 2u);
    const std::string text = Bytes(log);
    ASSERT_TRUE(WIFEXITED(raw)) << text;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << text;
    EXPECT_EQ(LastLine(text), "10 cartoons, 1 failed") << text;
    // The photo under way when the worker was killed (a.bmp, unless this test was held up
    // for longer than that photo takes); every other photo's files are all there.
    const std::string stopped = ": stopped by signal 9\n";
    const std::size_t at = text.find(stopped);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(stopped, at + 1), std::string::npos) << text;
    const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string lost = fs::path(text.substr(lineStart, at - lineStart)).stem().string();
    std::set<std::string> expected;
    for (const std::string& photo : Names(photos))
        if (fs::path(photo).extension() == ".bmp" && fs::path(photo).stem() != lost) expected.insert(fs::path(photo).stem().string());
    EXPECT_EQ(expected.size(), 10u) << lost;
    std::set<std::string> made;
    for (const std::string& n : Names(out))
        if (fs::path(n).extension() == ".json") made.insert(fs::path(n).stem().string());
    EXPECT_EQ(made, expected);
    for (const std::string& n : expected)
        for (const char* ext : {".png", ".face.png", ".qvb"}) EXPECT_TRUE(fs::exists(out / (n + ext))) << n << ext;
    EXPECT_TRUE(PrivateRoots(tmp).empty());
}

TEST_F(CartoonBatch, ShardsTogetherMakeExactlyTheWhole) {
    std::multiset<std::string> all;
    for (int i = 0; i < 2; ++i) {
        const std::string out = "shard" + std::to_string(i);
        const BatchRun r = Cartoon("--out " + out + " --shard " + std::to_string(i) + "/2 photos");
        ASSERT_EQ(r.status, 0) << r.out;
        for (const std::string& n : Names(root.Path() / out)) all.insert(n);
    }
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 12u);  // no photo twice
    EXPECT_EQ(all.count("a.png") + all.count("b.png") + all.count("c.png"), 3u);
    // Every second photo from the first: a and c, then b.
    EXPECT_TRUE(fs::exists(root.Path() / "shard0" / "c.png"));
    EXPECT_TRUE(fs::exists(root.Path() / "shard1" / "b.png"));
}

TEST_F(CartoonBatch, ReplayScriptWritesTheSamePicturesFromAnyFolder) {
    ASSERT_EQ(Cartoon("--out out photos/b.bmp").status, 0);
    fs::create_directories(root.Path() / "elsewhere");
    const BatchRun r = RunBatchArgs("out/b.qvb");  // run from the root, writing there
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string again = "cd elsewhere && '" QUORVALE_BATCH_EXE "' ../out/b.qvb";
    ASSERT_EQ(std::system(("cd '" + root.Path().string() + "' && " + again).c_str()), 0);
    for (const char* n : {"b.png", "b.face.png"}) {
        EXPECT_EQ(Bytes(root.Path() / n), Bytes(root.Path() / "out" / n)) << n;
        EXPECT_EQ(Bytes(root.Path() / "elsewhere" / n), Bytes(root.Path() / "out" / n)) << n;
    }
    // The script holds only ordinary events after the framed open.
    const std::string script = Bytes(root.Path() / "out" / "b.qvb");
    EXPECT_NE(script.find("click Form1.AutoFrame1"), std::string::npos);
    EXPECT_EQ(script.find("AutoCartoon1"), std::string::npos);
    EXPECT_NE(script.find("scroll Form1.ScrollBar1 "), std::string::npos);
    EXPECT_NE(script.find("drag Form3.ListView1 "), std::string::npos);
}

TEST_F(CartoonBatch, PhotosMadeInTurnByOneProcessGiveWhatEachGivesAlone) {
    // Six photos for one job: a process makes several in turn, failures among them, the folder
    // named from where the run started.
    fs::copy_file(photos / "a.bmp", photos / "d.bmp");
    WriteBmp(MakeBitmap(300, 200, [](int x, int) { return vcl::RGBColor(std::uint8_t(x), 120, 160); }),
             (photos / "e_noface.bmp").string());
    std::ofstream(photos / "f_damaged.bmp") << "BM not really a bitmap";
    const BatchRun together = Cartoon("--out together --jobs 1 photos");
    EXPECT_EQ(together.status, 1);
    EXPECT_EQ(LastLine(together.out), "4 cartoons, 2 failed") << together.out;
    EXPECT_NE(together.out.find("e_noface.bmp: No face found in the picture"), std::string::npos) << together.out;
    EXPECT_NE(together.out.find("f_damaged.bmp: Bitmap image is not valid"), std::string::npos) << together.out;
    for (const char* n : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(n);
        const std::string photo = std::string("photos/") + n + ".bmp";
        ASSERT_EQ(Cartoon("--out alone " + photo).status, 0);
        for (const char* ext : {".png", ".face.png", ".qvb"})
            EXPECT_EQ(Bytes(root.Path() / "together" / (std::string(n) + ext)), Bytes(root.Path() / "alone" / (std::string(n) + ext)))
                << ext;
    }
}

TEST_F(CartoonBatch, PhotosThatFailAreNamedAndTheRunGoesOn) {
    const fs::path bad = root.Path() / "bad";
    fs::create_directories(bad);
    fs::copy_file(photos / "a.bmp", bad / "good.bmp");
    WriteBmp(MakeBitmap(300, 200, [](int x, int) { return vcl::RGBColor(std::uint8_t(x), 120, 160); }), (bad / "noface.bmp").string());
    WriteBmp(MakeBitmap(2, 2, [](int, int) { return vcl::clWhite; }), (bad / "tiny.bmp").string());
    std::ofstream(bad / "damaged.bmp") << "BM not really a bitmap";
    {
        // A header claiming 20000 x 20000 pixels, with no pixels after it.
        std::string h(54, '\0');
        auto put = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) h[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
        };
        h[0] = 'B', h[1] = 'M';
        put(10, 54), put(14, 40), put(18, 20000), put(22, 20000);
        h[26] = 1, h[28] = 24;
        std::ofstream(bad / "huge.bmp", std::ios::binary) << h;
    }
    const BatchRun r = Cartoon("--out out --jobs 2 bad missing.jpg");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(LastLine(r.out), "1 cartoons, 5 failed") << r.out;
    EXPECT_NE(r.out.find("noface.bmp: No face found in the picture"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tiny.bmp: No face found in the picture"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("damaged.bmp: Bitmap image is not valid"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("huge.bmp: The picture is too large to open"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing.jpg: no such photo"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root.Path() / "out" / "good.png"));
    EXPECT_FALSE(fs::exists(root.Path() / "out" / "noface.png"));
}

// What is not a photo is named for what it is, and a folder that gives no photo (one named like a
// photo too) fails rather than making a run of nothing that succeeds.
TEST_F(CartoonBatch, WhatIsNotAPhotoIsNamedForWhatItIs) {
    ASSERT_EQ(::mkfifo((root.Path() / "pipe.bmp").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", root.Path() / "null.jpg");
    fs::create_directory(root.Path() / "dir.bmp");
    std::ofstream(root.Path() / "dir.bmp" / "notes.txt") << "no photo";
    const BatchRun r = Cartoon("--out out pipe.bmp null.jpg dir.bmp missing.bmp");
    EXPECT_EQ(r.status, 1);
    for (const char* said : {"pipe.bmp: a named pipe, not a photo\n", "null.jpg: a device, not a photo\n",
                             "dir.bmp: a folder with no photos in it\n", "missing.bmp: no such photo\n"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << " not in: " << r.out;
    EXPECT_EQ(LastLine(r.out), "0 cartoons, 4 failed");
}

TEST_F(CartoonBatch, EmptyGalleryFailsEachPhotoWithAReason) {
    for (const auto& e : fs::directory_iterator(root.Path() / "D" / "mouth")) fs::remove(e.path());
    const BatchRun r = Cartoon("--out out photos/a.bmp photos/b.bmp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("a.bmp: The mouth gallery has no parts"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("b.bmp: The mouth gallery has no parts"), std::string::npos) << r.out;
    EXPECT_EQ(LastLine(r.out), "0 cartoons, 2 failed");
}

// The detector's files are read once before the photos start; without them each photo still
// fails with the reason.
TEST_F(CartoonBatch, MissingDetectorFilesFailEachPhotoWithAReason) {
    const BatchRun r = RunBatchArgs("--cartoon --out out --jobs 2 photos/a.bmp photos/b.bmp photos/c.bmp");
    ASSERT_EQ(r.status, 0) << r.out;
    const BatchRun missing =
        RunBatchArgs("--cartoon --out missing --jobs 2 photos/a.bmp photos/b.bmp photos/c.bmp", "QUORVALE_CASCADE_DIR=nowhere ");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(LastLine(missing.out), "0 cartoons, 3 failed") << missing.out;
    for (const char* n : {"a.bmp", "b.bmp", "c.bmp"})
        EXPECT_NE(missing.out.find(std::string(n) + ": Cannot open file nowhere/haarcascade_frontalface_default.xml"), std::string::npos)
            << missing.out;
}

// Writing into the photos' own folder: a photo that one of a cartoon's files would write over
// (b.face.png by b.bmp's face, or by its own picture) stays as it was, and the photo whose
// cartoon it would be fails with the reason.
TEST_F(CartoonBatch, NoOutputReplacesAPhoto) {
    std::ofstream(photos / "b.face.png") << "a photo of its own";
    const BatchRun r = Cartoon("--out photos photos/a.bmp photos/b.bmp photos/b.face.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(LastLine(r.out), "1 cartoons, 2 failed") << r.out;
    EXPECT_NE(r.out.find("photos/b.bmp: writing b.face.png would replace the photo photos/b.face.png"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("photos/b.face.png: writing b.face.png would replace the photo photos/b.face.png"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Bytes(photos / "b.face.png"), "a photo of its own");
    EXPECT_FALSE(fs::exists(photos / "b.png"));
    EXPECT_TRUE(fs::exists(photos / "a.face.png"));
}

TEST_F(CartoonBatch, MalformedCommandsExitWithTwo) {
    for (const char* args : {"", "--jobs 0 photos", "--shard 2/2 photos", "--shard x photos", "--frobnicate photos", "--out"}) {
        const BatchRun r = Cartoon(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.out;
        EXPECT_NE(r.out.find("--help"), std::string::npos) << args << ": " << r.out;
    }
    // The cartoon options without --cartoon.
    EXPECT_EQ(RunBatchArgs("--jobs 2 script.txt").status, 2);
}

// The README's GNU parallel example, on this machine (`--sshlogin :`) in place of three others.
TEST_F(CartoonBatch, GnuParallelShardsMakeEachPhotoOnceAsOneRunDoes) {
    ASSERT_EQ(std::system("command -v parallel >/dev/null 2>&1"), 0) << "GNU parallel is not installed (make deps installs it)";
    ASSERT_EQ(Cartoon("--out whole photos").status, 0);
    const std::string command = "parallel --sshlogin : --workdir . '" QUORVALE_BATCH_EXE
                                "' --cartoon --shard {}/3 --out cartoons{} photos ::: 0 1 2 </dev/null";
    const BatchRun r = RunInRoot(command);
    ASSERT_EQ(r.status, 0) << r.out;
    // A report's time differs from run to run; everything else is the same.
    const auto timeless = [](std::string json) {
        const std::size_t at = json.find("\"ms\": ");
        return at == std::string::npos ? json : json.substr(0, at);
    };
    std::multiset<std::string> made;
    for (int shard = 0; shard < 3; ++shard) {
        const fs::path out = root.Path() / ("cartoons" + std::to_string(shard));
        ASSERT_TRUE(fs::is_directory(out)) << out;
        for (const std::string& n : Names(out)) {
            made.insert(n);
            const std::string mine = Bytes(out / n), one = Bytes(root.Path() / "whole" / n);
            EXPECT_EQ(fs::path(n).extension() == ".json" ? timeless(mine) : mine,
                      fs::path(n).extension() == ".json" ? timeless(one) : one)
                << n;
        }
    }
    const std::set<std::string> whole = Names(root.Path() / "whole");
    EXPECT_EQ(made.size(), whole.size()) << "a photo made twice or not at all";
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()), whole);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Outputs decided from the whole photo list: a photo whose outputs another one already writes
// fails with the reason, in one run and across shards alike, and the other's files are its own.
TEST_F(CartoonBatch, NoTwoPhotosWriteOneOutput) {
    fs::copy_file(photos / "b.bmp", photos / "a.face.bmp");
    fs::copy_file(photos / "b.bmp", photos / "c.BMP");
    ASSERT_EQ(Cartoon("--out alone photos/a.bmp").status, 0);
    // Sorted: a.bmp, a.face.bmp, b.bmp, c.BMP, c.bmp; shard 1 of 5 holds a.face.bmp alone, shard 4 c.bmp.
    const struct {
        const char* args;
        std::vector<const char*> refusals;
        const char* summary;
    } cases[] = {
        {"--out one photos",
         {"photos/a.face.bmp: a.face.png is written for photos/a.bmp already", "photos/c.bmp: its name c is taken by photos/c.BMP"},
         "3 cartoons, 2 failed"},
        {"--out s1 --shard 1/5 photos", {"photos/a.face.bmp: a.face.png is written for photos/a.bmp already"}, "0 cartoons, 1 failed"},
        {"--out s4 --shard 4/5 photos", {"photos/c.bmp: its name c is taken by photos/c.BMP"}, "0 cartoons, 1 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const BatchRun r = Cartoon(c.args);
        EXPECT_EQ(r.status, 1);
        for (const char* refusal : c.refusals) EXPECT_NE(r.out.find(refusal), std::string::npos) << r.out;
        EXPECT_EQ(LastLine(r.out), c.summary) << r.out;
    }
    EXPECT_EQ(Bytes(root.Path() / "one" / "a.face.png"), Bytes(root.Path() / "alone" / "a.face.png"));
    EXPECT_FALSE(fs::exists(root.Path() / "s1" / "a.face.face.png"));
}

// A name with a quote or blanks makes a cartoon whose script replays byte for byte; a name with
// a line break is refused before anything is written.
TEST_F(CartoonBatch, OddPhotoNamesReplayOrAreRefused) {
    const fs::path odd = root.Path() / "odd";
    fs::create_directories(odd);
    for (const char* n : {"\"lead q.bmp", "x\"y.bmp", "tab\there.bmp"}) fs::copy_file(photos / "a.bmp", odd / n);
    fs::copy_file(photos / "a.bmp", odd / "two\nlines.bmp");
    const BatchRun r = Cartoon("--out out odd");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(LastLine(r.out), "3 cartoons, 1 failed") << r.out;
    EXPECT_NE(r.out.find("lines.bmp: a name with a line break cannot be written into its replay script"), std::string::npos)
        << r.out;
    const fs::path replay = root.Path() / "replay";
    fs::create_directories(replay);
    fs::create_directories(root.Path() / "D" / "RG");
    for (const char* n : {"\"lead q", "x\"y", "tab\there"}) {
        SCOPED_TRACE(n);
        fs::copy_file(root.Path() / "out" / (std::string(n) + ".qvb"), replay / "s.qvb", fs::copy_options::overwrite_existing);
        const BatchRun again = RunInRoot("cd replay && '" QUORVALE_BATCH_EXE "' s.qvb");
        EXPECT_EQ(again.status, 0) << again.out;
        for (const char* ext : {".png", ".face.png"})
            EXPECT_EQ(Bytes(replay / (std::string(n) + ext)), Bytes(root.Path() / "out" / (std::string(n) + ext))) << ext;
    }
    for (const std::string& name : Names(root.Path() / "out")) EXPECT_EQ(name.find("two"), std::string::npos) << name;
}

// No temporary folder, the current one deleted, a folder that cannot be listed: said, with a
// status of 1 or 2, never an abort, and no private root left.
TEST_F(CartoonBatch, ABadPlaceToWorkIsSaidNotAborted) {
    const fs::path tmp = root.Path() / "tmp";
    fs::create_directories(tmp);
    std::ofstream(root.Path() / "afile") << "not a folder";
    const struct {
        const char* line;
        int status;
        const char* said;
    } cases[] = {
        {"TMPDIR=nowhere '" QUORVALE_BATCH_EXE "' --cartoon --out out photos/a.bmp", 2, "no temporary folder to use (nowhere"},
        {"TMPDIR=afile '" QUORVALE_BATCH_EXE "' --cartoon --out out photos/a.bmp", 2, "no temporary folder to use (afile"},
        {"mkdir gone && cd gone && rmdir ../gone && TMPDIR=../tmp '" QUORVALE_BATCH_EXE "' --cartoon --out out photos/a.bmp", 2,
         "quorvale-batch --cartoon: "},
        {"mkdir gone && cd gone && rmdir ../gone && TMPDIR=$OLDPWD/tmp '" QUORVALE_BATCH_EXE
         "' --cartoon --out $OLDPWD/out ../photos/a.bmp",
         1, "../photos/a.bmp: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const BatchRun r = RunInRoot(c.line);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_TRUE(PrivateRoots(tmp).empty());
    }
}

TEST_F(CartoonBatch, AFolderThatCannotBeListedFails) {
    // The superuser lists every folder: the run is made by an unprivileged user then.
    std::string as;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to run as another user";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(root.Path(), fs::perms::all);
        if (RunInRoot(as + "test -x '" QUORVALE_BATCH_EXE "'").status != 0)
            GTEST_SKIP() << "an unprivileged user cannot reach the program where it was built";
    }
    const fs::path locked = root.Path() / "locked";
    fs::create_directories(locked);
    fs::copy_file(photos / "a.bmp", locked / "a.bmp");
    fs::permissions(locked, fs::perms::none);
    const BatchRun r = RunInRoot(as + "'" QUORVALE_BATCH_EXE "' --cartoon --out out locked photos/b.bmp");
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("locked: cannot read the folder: Permission denied"), std::string::npos) << r.out;
    EXPECT_EQ(LastLine(r.out), "1 cartoons, 1 failed");
}

// Killed outright, a run's workers end with it; the next run in that temporary folder takes
// away the private roots it left.
TEST_F(CartoonBatch, AKilledRunsWorkersEndAndItsRootsGoNextTime) {
    for (int i = 0; i < 6; ++i) fs::copy_file(photos / "a.bmp", photos / ("more" + std::to_string(i) + ".bmp"));
    const fs::path tmp = root.Path() / "tmp";
    fs::create_directories(tmp);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const std::string outArg = (root.Path() / "out").string(), photosArg = photos.string();
        ::execl(QUORVALE_BATCH_EXE, QUORVALE_BATCH_EXE, "--cartoon", "--jobs", "2", "--out", outArg.c_str(), photosArg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Both workers under way.
    const std::string childrenFile = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    if (!fs::exists(childrenFile)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        GTEST_SKIP() << "this kernel does not list a process's children";
    }
    std::string children;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int n = 0; n < 2 && std::chrono::steady_clock::now() < give_up; ::usleep(2000)) {
        std::getline(std::ifstream(childrenFile), children);
        std::istringstream words(children);
        n = int(std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_FALSE(PrivateRoots(tmp).empty()) << "nothing was left to clean up";
    std::istringstream workers(children);
    int count = 0;
    for (pid_t worker; workers >> worker; ++count) {
        // Ended: gone, or a zombie no one has collected yet.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto alive = [worker] {
            std::ifstream stat("/proc/" + std::to_string(worker) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');
            return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
        };
        while (alive() && std::chrono::steady_clock::now() < until) ::usleep(2000);
        EXPECT_FALSE(alive()) << "worker " << worker << " outlived its run";
    }
    EXPECT_EQ(count, 2);
    const BatchRun next = RunInRoot("TMPDIR='" + tmp.string() + "' '" QUORVALE_BATCH_EXE "' --cartoon --out next photos/a.bmp");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_TRUE(PrivateRoots(tmp).empty());
}

// Few descriptors and many jobs asked for: the workers are fewer, every photo is made and no
// private root stays behind.
TEST_F(CartoonBatch, FewDescriptorsStillMakeEveryPhoto) {
    for (int i = 0; i < 5; ++i) fs::copy_file(photos / "a.bmp", photos / ("more" + std::to_string(i) + ".bmp"));
    const fs::path tmp = root.Path() / "tmp";
    fs::create_directories(tmp);
    const BatchRun r =
        RunInRoot("ulimit -n 48 && TMPDIR=tmp '" QUORVALE_BATCH_EXE "' --cartoon --jobs 1000 --out out photos");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(LastLine(r.out), "8 cartoons, 0 failed");
    EXPECT_TRUE(PrivateRoots(tmp).empty());
}

}  // namespace
}  // namespace qv::test
