// How a script is cut into lines: every common line end, a byte order mark at the start, a
// bounded line length, and a script that cannot be read said as such, never taken for an
// empty one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "script/LineReader.h"
#include "script/Runner.h"
#include "script/Words.h"

namespace qv::script {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    return lines;
}

using V = std::vector<std::string>;

}  // namespace

TEST(ScriptLines, EveryLineEndAndAByteOrderMarkAtTheStart) {
    const struct {
        const char* what;
        std::string text;
        V lines;
    } cases[] = {
        {"line feeds", "a\nb\n", V{"a", "b"}},
        {"no end at the end", "a\nb", V{"a", "b"}},
        {"carriage return and line feed", "a\r\nb\r\n", V{"a", "b"}},
        {"carriage returns alone", "a\rb\r", V{"a", "b"}},
        {"mixed, empty lines kept", "a\r\r\nb\n\nc", V{"a", "", "b", "", "c"}},
        {"byte order mark", "\xEF\xBB\xBF" "a\nb\n", V{"a", "b"}},
        {"byte order mark alone", "\xEF\xBB\xBF", V{}},
        {"a mark's bytes later are text", "a\n\xEF\xBB\xBF" "b\n", V{"a", "\xEF\xBB\xBF" "b"}},
        {"part of a mark is text", "\xEF\xBB" "a\n", V{"\xEF\xBB" "a"}},
        {"empty", "", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

TEST(ScriptLines, ALineLongerThanTheLimitIsRefusedWithItsNumber) {
    const std::string longest(LineReader::kMaxLineBytes, '#');
    EXPECT_EQ(Lines("a\n" + longest + "\nb\n"), (V{"a", longest, "b"}));
    const ScriptTarget target{[](const std::string&) { return nullptr; }, [](std::optional<std::string>) {}};
    for (const std::string& script : {"# a\n\n" + longest + "#\nanswer x\n", "# a\r\r" + longest + "##"}) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_FALSE(RunScript(in, out, err, target));
        EXPECT_EQ(err.str(), "script line 3: longer than 1048576 bytes\n");
    }
}

// Endless input without a line end stops at the limit instead of growing without bound.
TEST(ScriptLines, EndlessInputStopsAtTheLimit) {
    std::ifstream zero("/dev/zero", std::ios::binary);
    ASSERT_TRUE(zero);
    LineReader reader(zero);
    std::string line;
    EXPECT_THROW(reader.Next(line), ScriptError);
    EXPECT_EQ(reader.Number(), 1);
    EXPECT_LE(line.capacity(), 2 * LineReader::kMaxLineBytes);
}

TEST(ScriptLines, AFolderIsAScriptThatCannotBeRead) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::ifstream in(folder);
    const ScriptTarget target{[](const std::string&) { return nullptr; }, [](std::optional<std::string>) {}};
    std::ostringstream out, err;
    EXPECT_FALSE(RunScript(in, out, err, target));
    EXPECT_EQ(err.str(), "script line 1: the script cannot be read\n");
}

// The lines reach the commands: answers queued from a script with a mark and lone carriage returns.
TEST(ScriptLines, TheCommandsGetTheLines) {
    std::vector<std::string> answers;
    const ScriptTarget target{[](const std::string&) { return nullptr; },
                              [&](std::optional<std::string> a) { answers.push_back(a.value_or("(cancel)")); }};
    std::istringstream in("\xEF\xBB\xBF" "answer a.bmp\ranswer cancel\r\n# note\ranswer \"b c.bmp\"");
    std::ostringstream out, err;
    EXPECT_TRUE(RunScript(in, out, err, target));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(answers, (V{"a.bmp", "(cancel)", "b c.bmp"}));
}

}  // namespace qv::script
