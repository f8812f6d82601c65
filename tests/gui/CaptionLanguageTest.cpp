// English captions: the View menu's language choice, shown at once in every window and menu,
// remembered for the next run, and never reaching the models, the panes or the files.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <functional>
#include <map>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/RecentPhotos.h"
#include "qtshell/ViewMenu.h"
#include "qtshell/ZoomMenu.h"

namespace qv::test {

namespace {

// Chinese again and no remembered choice, whatever the test did.
struct ChineseAfterwards {
    // The language belongs to the process and the choice to the settings, so both would reach
    // later tests. Using a language does not store it, hence the separate removal. Tests declare
    // this object before their session, so that it is destroyed after the windows are gone.
    ~ChineseAfterwards() {
        UseCaptionLanguage(CaptionLanguage::Chinese);
        QSettings().remove("view/language");
    }
};

// Printable ASCII only, so a tab or line break fails. An empty text passes, which is why the
// caption test also asks for text that is not blank.
bool Ascii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// What every window shows as captions, by "FORM what": the title, each menu's and menu item's
// text, each label, button and group box.
std::map<std::string, QString> Captions(GuiSession& s) {
    // Maps taken before and after a switch can be compared whole, since the keys use object names
    // and places, which do not depend on the language.
    std::map<std::string, QString> all;
    for (FormWindow* w : s.Shell().Windows()) {
        const std::string form = w->Form().Name();
        all[form + " title"] = w->windowTitle();
        // Items without a name (separators, added submenus) go by their place in the menu.
        std::function<void(const QList<QAction*>&, const std::string&)> menus = [&](const QList<QAction*>& actions,
                                                                                    const std::string& where) {
            for (qsizetype i = 0; i < actions.size(); ++i) {
                QAction* a = actions[i];
                // An unnamed item gets the key of its parent and its index, such as bar#2, and an
                // unnamed item below that bar#2#0. Adding or moving items between two captures
                // would shift these keys.
                const std::string name = a->objectName().isEmpty() ? where + "#" + std::to_string(i) : a->objectName().toStdString();
                all[form + " menu " + name] = a->text();
                if (a->menu()) menus(a->menu()->actions(), name);
            }
        };
        menus(w->menuBar()->actions(), "bar");
        for (const auto& c : w->Form().Controls()) {
            // Controls shown by another kind of widget, such as panes and list boxes, fail the
            // three casts below and are left out.
            QWidget* widget = w->ControlWidget(c->Name());
            const std::string key = form + " " + c->Name();
            if (auto* label = qobject_cast<QLabel*>(widget)) all[key] = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(widget)) all[key] = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget)) all[key] = group->title();
        }
    }
    return all;
}

// The geometry is relative to the parent widget, so moving a window on the screen changes nothing
// here.
std::map<std::string, QRect> Places(GuiSession& s) {
    std::map<std::string, QRect> all;
    for (FormWindow* w : s.Shell().Windows())
        for (const auto& c : w->Form().Controls())
            all[w->Form().Name() + " " + c->Name()] = w->ControlWidget(c->Name())->geometry();
    return all;
}

// Null when Form1 has no view menu.
QAction* Language(GuiSession& s, CaptionLanguage language) {
    ViewMenu* view = ViewMenu::Of(s.Window("Form1"));
    return view ? view->LanguageAction(language) : nullptr;
}

}  // namespace

// The captions are collected from the form models, which stay Chinese, and each one is then looked
// up by form and text. A caption added to a form without a translation fails here by name.
TEST(GuiCaptions, EveryChineseCaptionOfEveryFormHasAnEnglishOne) {
    ChineseAfterwards restore;
    GuiSession s;
    ASSERT_TRUE(UseCaptionLanguage(CaptionLanguage::English));
    std::vector<std::pair<std::string, std::string>> captions;  // form, caption
    for (vcl::TForm* form : s.Windows().All()) {
        captions.emplace_back(form->Name(), form->Caption);
        // A function object, because the lambda has to call itself for submenus. It adds the items
        // below a parent but not the parent, so the caption of the menu root is not asked for.
        std::function<void(const vcl::TMenuItem&)> visit = [&](const vcl::TMenuItem& parent) {
            for (const auto& item : parent.Items) {
                captions.emplace_back(form->Name(), item->Caption);
                visit(*item);
            }
        };
        if (form->Menu()) visit(*form->Menu());
        for (const auto& c : form->Controls()) {
            if (auto* label = dynamic_cast<vcl::TLabel*>(c.get())) captions.emplace_back(form->Name(), label->Caption());
            if (auto* button = dynamic_cast<vcl::TButton*>(c.get())) captions.emplace_back(form->Name(), button->Caption());
            if (auto* group = dynamic_cast<vcl::TGroupBox*>(c.get())) captions.emplace_back(form->Name(), group->Caption());
        }
    }
    int chinese = 0;
    for (const auto& [form, text] : captions) {
        const QString source = QString::fromStdString(text);
        const QString shown = Caption(form, text);
        SCOPED_TRACE(form + " " + text);
        // Digits, Latin words and empty captions need no translation and must come back unchanged.
        if (Ascii(source)) {
            EXPECT_EQ(shown.toStdString(), text) << "an ASCII caption stays as it is";
            continue;
        }
        ++chinese;
        // A caption that comes back as it went in has no translation. The next check refuses one
        // that is blank or still partly Chinese.
        EXPECT_NE(shown.toStdString(), text) << "no English caption";
        EXPECT_TRUE(Ascii(shown) && !shown.trimmed().isEmpty()) << shown.toStdString();
    }
    // Without this the test would pass if the walk found no captions at all.
    EXPECT_GT(chinese, 40);  // the walk reached the menus and controls of the forms
}

TEST(GuiCaptions, EnglishShowsInEveryOpenWindowAndMenuAndChineseComesBackUnchanged) {
    ChineseAfterwards restore;
    GuiSession s;
    // The menus the program adds at start-up beside the forms' own.
    ZoomMenu zoom(s.Shell());
    RecentPhotos recent(s.Shell(), s.Ws());
    s.Window("Form1").MenuAction("OpenForm")->trigger();  // an open secondary window changes too
    // Taken after the zoom and recent-photo menus were added and the second window was opened, so
    // the later captures hold the same keys.
    const auto chinese = Captions(s);
    const auto placesBefore = Places(s);
    QAction* english = Language(s, CaptionLanguage::English);
    ASSERT_NE(english, nullptr);
    english->trigger();
    // Posted notices are delivered now, so the capture below includes whatever they do to the
    // texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);  // the toolkit's own notice
    const auto shown = Captions(s);

    const std::pair<const char*, const char*> expected[] = {
        {"Form1 menu File1", "File"},
        {"Form1 menu Open1", "Open image"},
        {"Form1 menu N4", "Combine face with hair"},
        {"Form1 menu SkinSegmentation1", "Skin-colour separation"},
        {"Form1 menu AutoCartoon1", "Cartoon in one step"},
        {"Form1 menu EditRedo1", "Redo"},
        {"Form1 menu ViewMenu1", "View"},
        {"Form1 menu ViewChinese1", "中文"},  // each language under its own name
        {"Form1 menu ViewEnglish1", "English"},
        {"Form1 menu Zoom200", "200%"},
        {"Form1 menu RecentPhotos1", "Recent photos"},
        {"Form1 title", "Quorvale "},
        {"Form1 Label19", "Binarisation threshold"},
        {"Form1 Label2", "Red="},
        {"Form1 Button1", "Clear arrays"},
        {"Form1 Button2", "Region Grow"},
        {"Form1 GroupBox5", "Source picture loading area"},
        {"Form2 menu File1", "File"},
        {"Form2 menu CloseThisWindow1", "Close this window"},
        {"Form2 Button5", "Nose"},
        {"Form2 GroupBox2", "Cartoonised result"},
        {"Form3 GroupBox1", "Eye gallery"},
        {"Form4 GroupBox1", "Eyebrow gallery"},
        {"Form5 GroupBox1", "Mouth gallery"},
        {"Form6 GroupBox1", "Body gallery"},
    };
    for (const auto& [key, text] : expected) {
        SCOPED_TRACE(key);
        // The key is checked first because at() throws for a missing one, which would hide the
        // name of the entry.
        ASSERT_EQ(shown.count(key), 1u);
        EXPECT_EQ(shown.at(key).toStdString(), text);
    }
    // Nothing Chinese is left on screen but the name of the language itself.
    for (const auto& [key, text] : shown) {
        if (key != "Form1 menu ViewChinese1") {
            EXPECT_TRUE(Ascii(text)) << key << ": " << text.toStdString();
        }
    }
    // Longer words move and resize no control; a label only grows to the right.
    const auto placesEnglish = Places(s);
    for (const auto& [key, before] : placesBefore) {
        const QRect after = placesEnglish.at(key);
        SCOPED_TRACE(key);
        EXPECT_EQ(after.topLeft(), before.topLeft());
        EXPECT_EQ(after.height(), before.height());
        // Keys are a form name of five letters, a space and the control name: Form1 Label19 splits
        // into Form1 and Label19. A label may change its width, so only other controls must keep
        // their whole rectangle.
        if (!qobject_cast<QLabel*>(s.Window(key.substr(0, 5)).ControlWidget(key.substr(6)))) {
            EXPECT_EQ(after, before);
        }
    }
    EXPECT_TRUE(english->isChecked());
    // The models keep their captions.
    EXPECT_EQ(Form1->Button1->Caption(), "清除陣列");

    QAction* back = Language(s, CaptionLanguage::Chinese);
    back->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_TRUE(back->isChecked());
    EXPECT_FALSE(english->isChecked());
    // The whole map is compared, so a text that was translated but not restored fails, as does an
    // item that appeared or vanished.
    EXPECT_EQ(Captions(s), chinese);
    // Here labels are compared in full as well, so a width that grew for English must shrink
    // again.
    EXPECT_EQ(Places(s), placesBefore);
}

TEST(GuiCaptions, TheChoiceIsRememberedForTheNextRun) {
    ChineseAfterwards restore;
    // This holds only if no earlier test left a stored choice behind.
    EXPECT_EQ(RememberedCaptionLanguage(), CaptionLanguage::Chinese) << "Chinese when nothing was chosen";
    {
        // The inner scope ends the first session before the second one starts, as two runs of the
        // program would.
        GuiSession s;
        EXPECT_TRUE(Language(s, CaptionLanguage::Chinese)->isChecked());
        Language(s, CaptionLanguage::English)->trigger();
        // QSettings may hold changes back in memory. They must be on disk before the file is read
        // directly.
        QSettings().sync();
        QFile file(QSettings().fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("language=en"));
    }
    // The next run: start-up uses the remembered language before it builds the windows.
    UseCaptionLanguage(CaptionLanguage::Chinese);
    // The call above switched the running program to Chinese, yet English is still remembered. The
    // menu item stores a choice, while setting the language in code does not.
    ASSERT_EQ(RememberedCaptionLanguage(), CaptionLanguage::English);
    ASSERT_TRUE(UseCaptionLanguage(RememberedCaptionLanguage()));
    GuiSession s;
    EXPECT_TRUE(Language(s, CaptionLanguage::English)->isChecked());
    // These windows were built while English was already in use, so their texts come from start-up
    // and not from a switch.
    EXPECT_EQ(s.Window("Form1").MenuAction("File1")->text().toStdString(), "File");
    EXPECT_EQ(s.Widget<QPushButton>("Form2", "Button1")->text().toStdString(), "Eyes");
    Language(s, CaptionLanguage::Chinese)->trigger();
    EXPECT_EQ(RememberedCaptionLanguage(), CaptionLanguage::Chinese);
    EXPECT_EQ(s.Window("Form1").MenuAction("File1")->text().toStdString(), "檔案");
}

// The road from photo to cartoon gives the same panes, work files and saved file in either
// language; the program's own messages are said in the language in use.
TEST(GuiCaptions, EnglishChangesNoPaneFileOrMessage) {
    // Everything is copied out of the session, because its windows and its temporary folder are
    // gone when the two runs are compared.
    struct Result {
        std::vector<Snapshot> steps;
        std::vector<SeenBox> boxes;
        std::string saved;
    };
    // Runs the whole road in a session and folder of its own, so the second language starts from
    // the same state as the first.
    const auto road = [](CaptionLanguage language) {
        ChineseAfterwards restore;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a result.
        EXPECT_TRUE(UseCaptionLanguage(language));
        GuiSession s([](TempRoot& root) { PrepareRoad(root); });
        const std::string root = s.Root().Path().string();
        const auto menu = [&](const char* item) { s.Window("Form1").MenuAction(item)->trigger(); };
        const auto click = [&](const char* pane, int x, int y) {
            QTest::mouseClick(s.Window("Form1").ControlWidget(pane), Qt::LeftButton, {}, QPoint(x, y));
        };
        // The steps are separate functions so that a snapshot can follow each one, and a
        // difference is then reported with the first step that shows it.
        const std::function<void()> steps[] = {
            [&] { menu("N3"); },  // no outline yet: a message
            [&] {
                // The dialog opens inside the menu action, so its answer has to wait in the queue
                // beforehand.
                s.QueueAnswer(root + "/head.bmp");
                menu("Open1");
            },
            [&] { s.Widget<QScrollBar>("Form1", "ScrollBar1")->setValue(90); },
            [&] { click("Image3", 100, 20); },
            [&] { s.Widget<QPushButton>("Form1", "Button2")->click(); },
            [&] {
                // Three clicks make a triangle, and the next step closes it, which gives the later
                // menu steps their outline points.
                click("Image2", 106, 40);
                click("Image2", 160, 90);
                click("Image2", 60, 90);
            },
            [&] { s.Widget<QPushButton>("Form1", "Button3")->click(); },
            [&] { menu("N2"); },
            [&] { menu("N3"); },
            [&] { menu("N4"); },
            [&] {
                // The result is saved under the session's root, which differs between the runs, so
                // contents are compared and not paths.
                s.QueueAnswer(root + "/out.bmp");
                menu("Save1");
            },
        };
        Result r;
        for (const auto& step : steps) {
            step();
            // Taken after each step, so a difference that a later step would paint over is still
            // caught.
            Snapshot snap = Snap(s.Windows().All(), s.Root());
            snap.erase("Form1 memo");  // holds the temporary root's path
            r.steps.push_back(std::move(snap));
        }
        r.boxes = s.boxes;
        // Read while the folder still exists. If the file cannot be opened the text stays empty,
        // and the check for an empty saved file reports that.
        QFile saved(QString::fromStdString(root + "/out.bmp"));
        if (saved.open(QIODevice::ReadOnly)) r.saved = saved.readAll().toStdString();
        return r;
    };
    const Result chinese = road(CaptionLanguage::Chinese);
    const Result english = road(CaptionLanguage::English);
    // A fatal check, because the loop uses one index for both runs.
    ASSERT_EQ(chinese.steps.size(), english.steps.size());
    for (std::size_t i = 0; i < chinese.steps.size(); ++i) EXPECT_EQ(Differences(chinese.steps[i], english.steps[i]), "") << "step " << i;
    // Two missing files would compare as equal, so the first one must have content.
    EXPECT_FALSE(chinese.saved.empty());
    EXPECT_EQ(english.saved, chinese.saved);
    ASSERT_EQ(english.boxes.size(), chinese.boxes.size());
    // The first box is read by index below, so there has to be one. Titles must agree between the
    // runs, and only the text follows the language.
    ASSERT_FALSE(chinese.boxes.empty());
    for (std::size_t i = 0; i < chinese.boxes.size(); ++i) EXPECT_EQ(english.boxes[i].title, chinese.boxes[i].title);
    // The skin fill's message before any outline was clicked.
    EXPECT_EQ(english.boxes[0].text, QString("There are no outline points to fill from."));
    EXPECT_EQ(chinese.boxes[0].text, QString::fromUtf8("沒有可用來填滿的輪廓點。"));
}

}  // namespace qv::test
