// Undo, redo and session scripts through the quorvale-batch program itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "UndoFixture.h"

namespace qv::test {

namespace {

// Reads a file as raw bytes. One that cannot be opened gives the word absent, so that comparing it
// with a real export fails with a readable message.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
}

}  // namespace

TEST(SessionBatch, UndoThenRedoExportsWhatWasThereBeforeAndAfterEachStep) {
    TempRoot root;
    PrepareRoad(root);
    // A step may hold several events, but the script undoes just the last one. For the stamp that
    // is the mouse press, while the drag before it stays done. The pane named in each row must
    // therefore look as it did before the step once that last event is undone.
    const struct {
        const char* name;
        const char* lines;
        const char* pane;
        bool paneChanges = true;  // the first outline point draws nothing yet
    } steps[] = {
        {"open", "answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 60\n", "Form1.Image2"},
        {"threshold", "scroll Form1.ScrollBar1 90\n", "Form1.Image3"},
        {"region grow", "mouse down Form1.Image3 100 20\nclick Form1.Button2\n", "Form1.Image5"},
        {"outline point", "mouse down Form1.Image2 106 40\n", "Form1.Image2", false},
        {"second outline point", "mouse down Form1.Image2 160 90\n", "Form1.Image2"},
        {"closing", "click Form1.Button3\n", "Form1.Image2"},
        {"stamp", "drag Form3.ListView1 eye.bmp Form2.Image2 5 5\nmouse down Form2.Image2 100 120\n", "Form2.Image2"},
    };
    // Each step: export before, do it, export after, undo, export, redo, export; the work
    // files are copied out by exporting nothing but read back through the root.
    std::ostringstream script;
    // Numbers the steps while the script is built and is their count afterwards, for the checking
    // loop.
    int n = 0;
    script << "show Form2\n";
    for (const auto& s : steps) {
        const std::string tag = std::to_string(n++);
        // n has already moved on, so n > 1 means any step but the first. Before the first step no
        // photo is open, so there is no earlier pane to export or to compare with.
        if (n > 1) script << "export " << s.pane << " before" << tag << ".bmp\n";
        script << s.lines << "export " << s.pane << " after" << tag << ".bmp\n"
               << "click Form1.EditUndo1\n";
        if (n > 1) script << "export " << s.pane << " undone" << tag << ".bmp\n";
        script << "click Form1.EditRedo1\nexport " << s.pane << " redone" << tag << ".bmp\n";
    }
    // The loop ended with the stamp redone. The drop and the stamp are separate undo steps, so it
    // takes two undos to get back to before the drag.
    script << "click Form1.EditUndo1\nclick Form1.EditUndo1\nexport Form2.Image2 stamp-undone.bmp\n"
           << "print Form1.ListBox1\nprint state\n";
    const BatchRun run = RunBatch(root, script.str());
    ASSERT_EQ(run.status, 0) << run.out;
    // Three comparisons for each step: undone equals before, after differs from before, and redone
    // equals after. The middle one keeps a step that changed nothing from passing as a correct
    // undo.
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(steps[i].name);
        const std::string tag = std::to_string(i);
        if (i > 0) {
            EXPECT_EQ(FileText(root.Path() / ("undone" + tag + ".bmp")), FileText(root.Path() / ("before" + tag + ".bmp")));
            if (steps[i].paneChanges) {
                EXPECT_NE(FileText(root.Path() / ("after" + tag + ".bmp")), FileText(root.Path() / ("before" + tag + ".bmp")));
            }
        }
        EXPECT_EQ(FileText(root.Path() / ("redone" + tag + ".bmp")), FileText(root.Path() / ("after" + tag + ".bmp")));
    }
    // Two undos from the end: the stamp and the drop went; the outline holds the two points and
    // the closing.
    EXPECT_EQ(FileText(root.Path() / "stamp-undone.bmp"), FileText(root.Path() / "before6.bmp"));
    EXPECT_EQ(run.out,
              "Form1.ListBox1 = X座標=>106, Y座標=>40 | X座標=>160, Y座標=>90\n"
              "state: OutlineCount=3 MaskWidth=212 MaskHeight=160 SelectionRect=0,0,0,0\n");
}

// The events of the inner script must be undone singly, not as one block. The first undo takes
// back the scroll, so Edit1 returns to 0 while the photo stays at 212x160. The second takes back
// the opening, and the pane is 0x0 again.
TEST(SessionBatch, RunScriptFromTheFileMenuRunsItsEventsAsSteps) {
    TempRoot root;
    PrepareRoad(root);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the program reads it.
    std::ofstream(root.Path() / "inner.txt") << "answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 90\n";
    const BatchRun run = RunBatch(root,
                                  "answer inner.txt\nclick Form1.RunScript1\nprint Form1.Edit1\n"
                                  "click Form1.EditUndo1\nprint Form1.Edit1\nprint Form1.Image2\n"
                                  "click Form1.EditUndo1\nprint Form1.Image2\n"
                                  "answer missing.txt\nclick Form1.RunScript1\n");
    // The status comes from the last click alone, whose answer names a file that does not exist.
    // The values printed before it are unaffected.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Form1.Edit1 = 90\nForm1.Edit1 = 0\nForm1.Image2 = 212x160\nForm1.Image2 = 0x0\n"
              "error: Cannot open file missing.txt.\n");
}

}  // namespace qv::test

namespace qv::test {

namespace {

// The road with a little of everything a recording must carry: answers, clicks, a scroll, typing
// with blanks, mouse buttons, a drag whose caption is quoted, an undo and a window shown.
const char* kRecordedRoad =
    "answer head.bmp\n"
    "click Form1.Open1\n"
    "export Form1.Image1 ignored.bmp\n"
    "print Form1.Edit1\n"
    "scroll Form1.ScrollBar1 90\n"
    "mouse move Form1.Image1 20 20\n"
    "mouse down Form1.Image3 100 20\n"
    "click Form1.Button2\n"
    "mouse down Form1.Image2 106 40\n"
    "mouse down Form1.Image2 160 60 right\n"
    "mouse down Form1.Image2 150 130\n"
    "mouse down Form1.Image2 60 130 middle\n"
    "click Form1.Button3\n"
    "click Form1.N2\n"
    "click Form1.N3\n"
    "click Form1.EditUndo1\n"
    "click Form1.N3\n"
    "click Form1.N4\n"
    "mouse down Form1.Image1 10 10\n"
    "mouse move Form1.Image1 40 30\n"
    "mouse up Form1.Image1 40 30\n"
    "show Form2\n"
    "drag Form3.ListView1 \"big eye.bmp\" Form2.Image2 5 5\n"
    "mouse down Form2.Image2 100 120\n"
    "type Form1.Edit7   two  blanks \n"
    "answer \"saved cartoon.bmp\"\n"
    "click Form2.SaveEachImage1\n"
    "close Form2\n";

// The panes compared after a replay. Their names also become part of the exported file names, such
// as first-Form1.Image1.bmp.
const char* kPanes[] = {"Form1.Image1", "Form1.Image2", "Form1.Image3", "Form1.Image4",
                        "Form1.Image5", "Form1.Image6", "Form2.Image2", "Form2.Image3"};

// Script lines that export each pane under the given tag and print the remaining state. They are
// added after the road, and since exports and prints are not recorded, each run needs them added
// again. The tag keeps the files of runs in one root apart.
std::string Exports(const std::string& tag) {
    std::string s;
    for (const char* pane : kPanes) s += std::string("export ") + pane + " " + tag + pane + ".bmp\n";
    s += "print Form1.Edit6\nprint Form1.Edit7\nprint Form1.ListBox1\nprint state\n";
    return s;
}

// Adds a part whose name contains a blank, so that the drag in the road has to be quoted and the
// recording must quote it too.
void PrepareWithBigEye(const TempRoot& root) {
    PrepareRoad(root);
    std::filesystem::copy_file(root.Host("D:\\eye\\eye.bmp"), root.Host("D:\\eye\\big eye.bmp"));
}

}  // namespace

TEST(SessionBatch, ARecordingReplaysToTheSamePanesAndWorkFiles) {
    TempRoot root;
    PrepareWithBigEye(root);
    const BatchRun first = RunBatch(root, kRecordedRoad + Exports("first-"), "--record recorded.txt");
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string recorded = FileText(root.Path() / "recorded.txt");
    // The recording is the road without its export and print lines, under a heading line.
    // Arguments must survive exactly: the quotes round names with blanks, the mouse buttons, and
    // the leading, doubled and trailing blanks of the typed text.
    EXPECT_EQ(recorded,
              "# quorvale session\n"
              "answer head.bmp\nclick Form1.Open1\n"
              "scroll Form1.ScrollBar1 90\nmouse move Form1.Image1 20 20\nmouse down Form1.Image3 100 20\n"
              "click Form1.Button2\n"
              "mouse down Form1.Image2 106 40\nmouse down Form1.Image2 160 60 right\n"
              "mouse down Form1.Image2 150 130\nmouse down Form1.Image2 60 130 middle\n"
              "click Form1.Button3\nclick Form1.N2\nclick Form1.N3\nclick Form1.EditUndo1\nclick Form1.N3\n"
              "click Form1.N4\n"
              "mouse down Form1.Image1 10 10\nmouse move Form1.Image1 40 30\nmouse up Form1.Image1 40 30\n"
              "show Form2\ndrag Form3.ListView1 \"big eye.bmp\" Form2.Image2 5 5\nmouse down Form2.Image2 100 120\n"
              "type Form1.Edit7   two  blanks \n"
              "answer \"saved cartoon.bmp\"\nclick Form2.SaveEachImage1\nclose Form2\n");
    // The three work files are joined into one string and compared in a single check after the
    // replay.
    const std::string firstFiles = FileText(root.Host("D:\\RG\\1.bmp")) + FileText(root.Host("D:\\RG\\2.bmp")) +
                                   FileText(root.Host("D:\\RG\\3.bmp"));
    const std::string firstCartoon = FileText(root.Path() / "saved cartoon.bmp");

    // The replay gets a fresh root, so nothing the first run wrote can stand in for something the
    // replay failed to write.
    TempRoot again;
    PrepareWithBigEye(again);
    std::filesystem::copy_file(root.Path() / "recorded.txt", again.Path() / "recorded.txt");
    const BatchRun replay = RunBatch(again, recorded + Exports("first-"));
    ASSERT_EQ(replay.status, 0) << replay.out;
    // The road prints Edit1 once by itself, and the recording leaves that line out. The first
    // run's output is thus one line longer at its start, and that line is cut before comparing.
    EXPECT_EQ(replay.out, first.out.substr(first.out.find('\n') + 1)) << "the same values printed";
    for (const char* pane : kPanes) {
        const std::string file = std::string("first-") + pane + ".bmp";
        EXPECT_EQ(FileText(again.Path() / file), FileText(root.Path() / file)) << pane;
    }
    EXPECT_EQ(FileText(again.Host("D:\\RG\\1.bmp")) + FileText(again.Host("D:\\RG\\2.bmp")) +
                  FileText(again.Host("D:\\RG\\3.bmp")),
              firstFiles);
    EXPECT_EQ(FileText(again.Path() / "saved cartoon.bmp"), firstCartoon);
}

// The replay of the edited recording is compared with the original road run directly on the other
// photo. The three runs share a root, and the tags head-, replayed- and direct- keep their exports
// apart.
TEST(SessionBatch, ARecordingWithItsFirstAnswerChangedReplaysTheSameClicksOnAnotherPhoto) {
    TempRoot root;
    PrepareWithBigEye(root);
    ASSERT_EQ(RunBatch(root, kRecordedRoad + Exports("head-"), "--record recorded.txt").status, 0);
    std::string recorded = FileText(root.Path() / "recorded.txt");
    // 15 is the length of "answer head.bmp". The first match is replaced, which is the answer that
    // Open1 takes.
    recorded.replace(recorded.find("answer head.bmp"), 15, "answer other.bmp");
    const BatchRun replay = RunBatch(root, recorded + Exports("replayed-"));
    ASSERT_EQ(replay.status, 0) << replay.out;

    std::string direct = kRecordedRoad;
    direct.replace(direct.find("answer head.bmp"), 15, "answer other.bmp");
    const BatchRun run = RunBatch(root, direct + Exports("direct-"));
    ASSERT_EQ(run.status, 0) << run.out;
    // The direct run still has the road's own print of Edit1, so its first line is cut to match
    // the replay.
    EXPECT_EQ(replay.out, run.out.substr(run.out.find('\n') + 1));
    for (const char* pane : kPanes)
        EXPECT_EQ(FileText(root.Path() / (std::string("replayed-") + pane + ".bmp")),
                  FileText(root.Path() / (std::string("direct-") + pane + ".bmp")))
            << pane;
    // Without this the test would also pass if the changed answer had no effect and both runs had
    // used the same picture.
    EXPECT_NE(FileText(root.Path() / "replayed-Form1.Image2.bmp"), FileText(root.Path() / "head-Form1.Image2.bmp"));
}

// The script is empty, so the status 2 and the message can come only from the recording file,
// whose folder does not exist.
TEST(SessionBatch, RecordNeedsAWritableFile) {
    TempRoot root;
    const BatchRun run = RunBatch(root, "", "--record no/such/folder/out.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "quorvale-batch: cannot write no/such/folder/out.txt\n");
}

// --record never truncates what it may not replace: the script itself, by its name or a link,
// or a named pipe (which would also hold the run at its opening).
TEST(SessionBatch, RecordRefusesToReplaceTheScriptOrAPipe) {
    TempRoot root;
    const std::string script = "print Form1.ScrollBar1\n";
    // A symbolic link stores just its target's name, so it can be made before script.txt exists.
    // The relative target is looked up in the link's own folder.
    std::filesystem::create_symlink("script.txt", root.Path() / "link.txt");
    ASSERT_EQ(::mkfifo((root.Path() / "pipe").c_str(), 0600), 0);
    const struct {
        const char* out;
        const char* said;
    } cases[] = {
        {"script.txt", "quorvale-batch: --record script.txt would replace the script script.txt\n"},
        {"link.txt", "quorvale-batch: --record link.txt would replace the script script.txt\n"},
        {"pipe", "quorvale-batch: cannot write pipe: not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const BatchRun run = RunBatch(root, script, std::string("--record ") + c.out);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, c.said);
        // The script must still hold its full text, which shows that the refusal came before the
        // file was opened for writing.
        EXPECT_EQ(FileText(root.Path() / "script.txt"), script);
    }
    // A recording that was written leaves nothing else beside it.
    ASSERT_EQ(RunBatch(root, script, "--record out.txt").status, 0);
    // The script does nothing but print, and prints are not recorded, so the heading is all that
    // the recording holds.
    EXPECT_EQ(FileText(root.Path() / "out.txt"), "# quorvale session\n");
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root.Path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names.count("out.txt"), 1u);
    // rfind with position 0 looks at the start of the name only, so this finds any sibling such as
    // out.txt.new beside the recording.
    for (const std::string& n : names) EXPECT_EQ(n.rfind("out.txt.", 0), std::string::npos) << n;
}

// Enter in the threshold box, fired from a script: where it leaves the bar, the undo step it
// makes, and a recording of it that replays to the same bytes.
TEST(SessionBatch, EnterInTheThresholdBoxWithAWholeNumberInRangeMovesTheBarAnythingElseRestoresTheBox) {
    TempRoot root;
    // Blanks around the number, a plus sign and leading zeros are accepted, while a number out of
    // range or with other text is refused and leaves 50. The last literal is split before its 9
    // because the hex escape would otherwise take that digit as its own.
    const struct {
        const char* typed;
        int position;  // from 50
    } cases[] = {{"100", 100},  {" 7 ", 7},   {"+7", 7},   {"007", 7},         {"0", 0},
                 {"255", 255},  {"256", 50},  {"-1", 50},  {"abc", 50},        {"", 50},
                 {"12x", 50},   {"1 2", 50},  {"0x10", 50}, {"99999999999", 50}, {"\xE3\x80\x80" "9\xC2\xA0", 9}};
    // Each case first scrolls to 50, so that it does not depend on the one before and a refused
    // entry has a known value to return to.
    std::string script;
    for (const auto& c : cases)
        script += std::string("scroll Form1.ScrollBar1 50\ntype Form1.Edit1 ") + c.typed +
                  "\nenter Form1.Edit1\nprint Form1.ScrollBar1\nprint Form1.Edit1\n";
    const BatchRun run = RunBatch(root, script);
    // Status 0 shows that a refused entry restores the box without counting as a script error.
    ASSERT_EQ(run.status, 0) << run.out;
    std::string wanted;
    for (const auto& c : cases) {
        // Bar and box must show the same number afterwards. An accepted entry is therefore
        // rewritten in plain form, 007 becoming 7, and a refused one such as 256 becomes 50 again.
        const std::string p = std::to_string(c.position);
        wanted += "Form1.ScrollBar1 = " + p + "\nForm1.Edit1 = " + p + "\n";
    }
    EXPECT_EQ(run.out, wanted);
}

TEST(SessionBatch, EnterInTheThresholdBoxIsOneUndoStepAndARecordingOfItReplaysByteIdentically) {
    TempRoot root;
    PrepareRoad(root);
    // Enter is pressed on 120, which moves the bar, on abc, which does not, and on 90, which moves
    // it again. The single undo must bring the bar from 90 back to 120.
    const std::string road =
        "answer head.bmp\nclick Form1.Open1\nscroll Form1.ScrollBar1 60\n"
        "type Form1.Edit1 120\nenter Form1.Edit1\n"
        "type Form1.Edit1 abc\nenter Form1.Edit1\n"
        "type Form1.Edit1 90\nenter Form1.Edit1\nclick Form1.EditUndo1\n";
    const std::string look = "export Form1.Image3 binarised.bmp\nprint Form1.ScrollBar1\nprint Form1.Edit1\n";
    const BatchRun first = RunBatch(root, road + look, "--record recorded.txt");
    ASSERT_EQ(first.status, 0) << first.out;
    // The undo took back the last Enter only, not the typing before it: the bar is where the
    // first Enter put it, the box holds what was typed.
    EXPECT_EQ(first.out, "Form1.ScrollBar1 = 120\nForm1.Edit1 = 90\n");
    const std::string recorded = FileText(root.Path() / "recorded.txt");
    // The refused Enter and the undo are recorded like any other event, so the road comes back
    // whole, with the heading as the one addition.
    EXPECT_EQ(recorded, "# quorvale session\n" + road);

    TempRoot again;
    PrepareRoad(again);
    const BatchRun replay = RunBatch(again, recorded + look, "--record replayed.txt");
    ASSERT_EQ(replay.status, 0) << replay.out;
    // The road has no print of its own, so both outputs come from the same two prints and can be
    // compared uncut.
    EXPECT_EQ(replay.out, first.out);
    // Recording the replay must give the same text again. The heading in the replayed script is
    // passed over as a comment and is not recorded a second time.
    EXPECT_EQ(FileText(again.Path() / "replayed.txt"), recorded);
    EXPECT_EQ(FileText(again.Path() / "binarised.bmp"), FileText(root.Path() / "binarised.bmp"));
    EXPECT_EQ(FileText(again.Host("D:\\RG\\3.bmp")), FileText(root.Host("D:\\RG\\3.bmp")));
}

}  // namespace qv::test
