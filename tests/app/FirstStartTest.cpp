// First start of an installed program: the data root laid out from the installed sample data,
// only when nobody chose or made a root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "TestSupport.h"
#include "cli/FirstStart.h"

namespace fs = std::filesystem;

namespace {

// Checks how a data root is laid out from an installed program's sample data, using real folders
// inside a temporary sandbox. A small installed tree is written first, the environment is pointed
// into the sandbox, the code under test runs, and the resulting files are read back by name and
// content. Environment variables and the current folder belong to the whole process, so each test
// that changes them puts them back.
const char* const kGalleries[] = {"eye", "eyebrow", "mouth", "body"};

// An output stream does not create folders, so the parents are made first. The temporary stream
// closes at the end of its statement, so the text is on disk when this returns; an existing file
// is overwritten.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string, so a comparison with non-empty text also proves that
// the file exists.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Folder iteration has no fixed order; sorting lets callers compare with a literal list. A missing
// folder throws, which fails the test.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An installed tree under base: bin/ (the program's folder) and share/quorvale/ with two parts a
// gallery and a sample photo.
fs::path MakeInstalledTree(const fs::path& base) {
    fs::create_directories(base / "bin");
    for (const char* g : kGalleries) {
        // Each text names its gallery and number, such as "part eye 1", so a part copied into the
        // wrong gallery or under the wrong name shows up.
        WriteText(base / "share/quorvale/parts" / g / (std::string(g) + "_1.bmp"), std::string("part ") + g + " 1");
        WriteText(base / "share/quorvale/parts" / g / (std::string(g) + "_2.bmp"), std::string("part ") + g + " 2");
    }
    WriteText(base / "share/quorvale/sample/face.bmp", "sample photo");
    return base / "bin";
}

// Sets or unsets an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs.
        if (const char* prev = std::getenv(name)) previous_ = prev;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left as an empty string.
    ~ScopedEnv() {
        if (previous_) ::setenv(name_, previous_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

}  // namespace

TEST(PrepareDataRoot, MakesTheFoldersFillsOnlyEmptyGalleriesAndNeverReplacesAFile) {
    qv::test::TempRoot sandbox(false);
    // The helper returns usr/bin, so its parent is usr and the data folder is usr/share/quorvale.
    const fs::path data = MakeInstalledTree(sandbox.Path() / "usr").parent_path() / "share/quorvale";
    const fs::path root = sandbox.Path() / "root";
    // The root starts with its galleries in different states: eye holds a user's file, mouth is
    // empty, eyebrow and body do not exist.
    WriteText(root / "D/eye/mine.bmp", "my eye");
    fs::create_directories(root / "D/mouth");  // made but empty: filled
    WriteText(root / "photos/face.bmp", "my photo");

    qv::PrepareDataRoot(data, root);

    EXPECT_TRUE(fs::is_directory(root / "D/RG"));
    // The whole list is compared, so a sample part added beside the user's file would fail here
    // too.
    EXPECT_EQ(Names(root / "D/eye"), std::vector<std::string>{"mine.bmp"});
    EXPECT_EQ(ReadText(root / "D/eye/mine.bmp"), "my eye");
    for (const char* g : {"eyebrow", "mouth", "body"}) {
        EXPECT_EQ(Names(root / "D" / g), (std::vector<std::string>{std::string(g) + "_1.bmp", std::string(g) + "_2.bmp"}))
            << g;
        EXPECT_EQ(ReadText(root / "D" / g / (std::string(g) + "_2.bmp")), std::string("part ") + g + " 2");
    }
    EXPECT_EQ(ReadText(root / "photos/face.bmp"), "my photo");

    // Again over a prepared root: nothing changes.
    WriteText(root / "D/body/body_1.bmp", "changed by the user");
    qv::PrepareDataRoot(data, root);
    EXPECT_EQ(ReadText(root / "D/body/body_1.bmp"), "changed by the user");
    EXPECT_EQ(Names(root / "D/eye"), std::vector<std::string>{"mine.bmp"});
}

TEST(PrepareDataRootOnFirstStart, PreparesOnlyTheDefaultRootOfAnInstalledProgramWhenItIsMissing) {
    struct Case {
        const char* what;
        bool chosenRoot;    // QUORVALE_ROOT set
        bool rootExists;    // the default root is there already (empty)
        bool installed;     // share/quorvale beside the program's folder
        bool prepared;
    };
    const Case cases[] = {
        {"first start of an installed program", false, false, true, true},
        {"a root chosen with QUORVALE_ROOT", true, false, true, false},
        {"a root that exists, even empty", false, true, true, false},
        {"a program run from its build folder", false, false, false, false},
    };
    for (const Case& c : cases) {
        qv::test::TempRoot sandbox(false);
        const fs::path programs =
            c.installed ? MakeInstalledTree(sandbox.Path() / "usr") : sandbox.Path() / "build";
        // Needed for the build-folder case, where nothing has made the folder yet; for an
        // installed tree it changes nothing.
        fs::create_directories(programs);
        const fs::path chosen = sandbox.Path() / "chosen";
        ScopedEnv quorvaleRoot("QUORVALE_ROOT", c.chosenRoot ? std::optional<std::string>(chosen.string()) : std::nullopt);
        // Set in each case so that the default root falls inside the sandbox and not in the home
        // of whoever runs the tests.
        ScopedEnv xdg("XDG_DATA_HOME", (sandbox.Path() / "xdg").string());
        const fs::path root = sandbox.Path() / "xdg/quorvale";
        if (c.rootExists) fs::create_directories(root);

        EXPECT_EQ(qv::PrepareDataRootOnFirstStart(programs), c.prepared) << c.what;
        EXPECT_FALSE(fs::exists(chosen)) << c.what;
        if (c.prepared) {
            EXPECT_TRUE(fs::is_directory(root / "D/RG")) << c.what;
            for (const char* g : kGalleries) EXPECT_EQ(Names(root / "D" / g).size(), 2u) << c.what << ' ' << g;
            EXPECT_EQ(ReadText(root / "photos/face.bmp"), "sample photo") << c.what;
        } else {
            // The existence check comes first because is_empty throws on a missing path.
            EXPECT_TRUE(!fs::exists(root) || fs::is_empty(root)) << c.what;
        }
    }
}

TEST(PrepareDataRootOnFirstStart, ARootThatCannotBeMadeOrHasNoHomeLeavesTheStartAsItWas) {
    qv::test::TempRoot sandbox(false);
    const fs::path programs = MakeInstalledTree(sandbox.Path() / "usr");
    WriteText(sandbox.Path() / "file", "not a folder");
    ScopedEnv quorvaleRoot("QUORVALE_ROOT", std::nullopt);
    {
        // "file" is a regular file, so no folder can be made below it. The call must return false;
        // an exception would fail the test.
        ScopedEnv xdg("XDG_DATA_HOME", (sandbox.Path() / "file/below").string());
        EXPECT_FALSE(qv::PrepareDataRootOnFirstStart(programs));
    }
    // No HOME: the default root would be relative to the current folder.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path before = fs::current_path();
    // A root made relative to the current folder would now land in the sandbox, where the check
    // for .local finds it.
    fs::current_path(sandbox.Path());
    const bool prepared = qv::PrepareDataRootOnFirstStart(programs);
    fs::current_path(before);
    EXPECT_FALSE(prepared);
    EXPECT_FALSE(fs::exists(sandbox.Path() / ".local"));
}
