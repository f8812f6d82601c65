// The script language's writer and reader agree on every word a name can be.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Errors.h"
#include "script/Runner.h"
#include "script/Words.h"
#include "script/Writer.h"

namespace qv::script {

namespace {

// Checks that what the script writer puts on a line comes back from the reader unchanged. One
// table of awkward words feeds the first two tests: the first passes each word through the quoting
// functions and splits a finished line again, the second writes all of them as answers and runs
// that script into a queue. The last two tests cover refusals: a word holding a line break throws
// while being written, and a malformed line makes RunScript return false with a numbered message.
struct Awkward {
    const char* what;
    std::string word;
    std::string written;  // the word as a line holds it: these bytes stay as they were
    std::string typed;    // the rest of a type line holding the word as text
};

// A word gets quotes when it is empty, holds a blank or tab, or starts with a quote; quotes within
// it are then doubled, so "eye" with its own quotes grows from 5 characters to 9. Typed text is
// quoted only when it both begins and ends with a quote, so a lone quote stays bare.
const Awkward kWords[] = {
    {"plain", "eye.bmp", "eye.bmp", "eye.bmp"},
    {"blank", "my eye.bmp", "\"my eye.bmp\"", "my eye.bmp"},
    {"tab", "my\teye.bmp", "\"my\teye.bmp\"", "my\teye.bmp"},
    {"blanks at both ends", " eye ", "\" eye \"", " eye "},
    {"empty", "", "\"\"", ""},
    {"leading quote", "\"eye.bmp", "\"\"\"eye.bmp\"", "\"eye.bmp"},
    {"quote inside", "e\"ye.bmp", "e\"ye.bmp", "e\"ye.bmp"},
    {"quote inside, blank", "an \"eye\".bmp", "\"an \"\"eye\"\".bmp\"", "an \"eye\".bmp"},
    {"two quotes", "\"\"", "\"\"\"\"\"\"", "\"\"\"\"\"\""},
    {"in quotes", "\"eye\"", "\"\"\"eye\"\"\"", "\"\"\"eye\"\"\""},
    {"lone quote", "\"", "\"\"\"\"", "\""},
    {"non-ASCII", "目 ç.bmp", "\"目 ç.bmp\"", "目 ç.bmp"},
    {"a word called cancel", "cancel", "cancel", "cancel"},
    {"hash", "#1", "#1", "#1"},
};

}  // namespace

TEST(ScriptWords, WrittenWordsAreReadBackAsTheyWere) {
    for (const Awkward& a : kWords) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(QuoteWord(a.word), a.written);
        // The word sits mid-line, so a bad split would also shift the target and coordinates after
        // it.
        const std::string line = DragLine("Form3.ListView1", a.word, "Form2.Image2", 5, -7);
        EXPECT_EQ(line, "drag Form3.ListView1 " + a.written + " Form2.Image2 5 -7");
        const std::vector<std::string> expected{"drag", "Form3.ListView1", a.word, "Form2.Image2", "5", "-7"};
        EXPECT_EQ(SplitWords(line), expected);
        EXPECT_EQ(QuoteTypedText(a.word), a.typed);
        EXPECT_EQ(TypedText(a.typed), a.word);
        EXPECT_EQ(TypeLine("Form1.Edit6", a.word), "type Form1.Edit6 " + a.typed);
    }
}

TEST(ScriptWords, AnswersRunBackIntoTheDialogQueue) {
    // The leading nullopt is a cancelled dialog, which must stay distinct from the word cancel.
    std::vector<std::optional<std::string>> written{std::nullopt};
    for (const Awkward& a : kWords) written.push_back(a.word);
    std::string script = "# answers\n";
    for (const auto& w : written) script += AnswerLine(w) + "\n";
    EXPECT_NE(script.find("answer ./cancel\n"), std::string::npos);  // the file, not a cancel

    std::vector<std::optional<std::string>> queued;
    const ScriptTarget target{[](const std::string&) { return nullptr; },
                              [&](std::optional<std::string> a) { queued.push_back(std::move(a)); }};
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_TRUE(RunScript(in, out, err, target)) << err.str();
    ASSERT_EQ(queued.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        // A nullopt entry compares unequal to "cancel", so the real cancel takes the else branch
        // and must come back as nullopt.
        if (written[i] == "cancel") EXPECT_EQ(queued[i], "./cancel");
        else EXPECT_EQ(queued[i], written[i]) << i;
    }
}

TEST(ScriptWords, ALineBreakIsRefusedWithTheWordNamed) {
    for (const std::string word : {"a\nb.png", "a.png\r", "\n"}) {
        SCOPED_TRACE(word);
        // The unary plus turns each lambda into a plain function pointer; without it the three
        // have different types and the list cannot be deduced.
        for (const auto& write : {+[](const std::string& w) { return AnswerLine(w); },
                                  +[](const std::string& w) { return TypeLine("Form1.Edit6", w); },
                                  +[](const std::string& w) { return ExportLine("Form2.Image2", w); }}) {
            try {
                write(word);
                ADD_FAILURE() << "written";
            } catch (const vcl::EPlatformError& e) {
                // rfind from position 0 matches only at the start, so this compares the prefix and
                // not the word after it.
                EXPECT_EQ(std::string(e.what()).rfind("A script line cannot hold a line break: \"", 0), 0u) << e.what();
            }
        }
    }
}

TEST(ScriptWords, MalformedLinesAreNamedByNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"answer a.bmp\nanswer \"open\n", "script line 2: unterminated quote\n"},
        {"\n  # note\nfrobnicate Form1\n", "script line 3: unknown command: frobnicate\n"},
        {"answer a b\n", "script line 1: wrong number of words for answer\n"},
        {"click Form9.Open1\n", "script line 1: no window Form9\n"},
    };
    // The lookup finds no window at all, which is what makes Form9 unknown.
    const ScriptTarget target{[](const std::string&) { return nullptr; }, [](std::optional<std::string>) {}};
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::ostringstream out, err;
        EXPECT_FALSE(RunScript(in, out, err, target));
        EXPECT_EQ(err.str(), c.error);
    }
}

}  // namespace qv::script
