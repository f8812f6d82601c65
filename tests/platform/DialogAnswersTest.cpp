// The waiting answers of the next file dialogs: their order, answers given for one dialog, a
// script run's answers, and what the watcher is told.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/DialogAnswers.h"

namespace vcl {
namespace {

using Answer = std::optional<std::string>;

struct Dialogs {
    DialogAnswers answers;
    std::vector<Answer> seen;
    int asked = 0;
    Dialogs() {
        answers.Watch([this](const Answer& a) { seen.push_back(a); });
    }
    // One dialog; a person asked answers "person".
    Answer Open() {
        return answers.Answer([this] {
            ++asked;
            return Answer("person");
        });
    }
};

TEST(DialogAnswers, WaitingAnswersGoFirstInOrderThenAPersonIsAsked) {
    Dialogs d;
    d.answers.Queue("a.bmp");
    d.answers.Queue(std::nullopt);
    EXPECT_EQ(d.Open(), "a.bmp");
    EXPECT_EQ(d.Open(), std::nullopt);
    EXPECT_EQ(d.asked, 0);
    EXPECT_EQ(d.Open(), "person");
    EXPECT_EQ(d.asked, 1);
    EXPECT_EQ(d.seen, (std::vector<Answer>{"a.bmp", std::nullopt, "person"}));
    // With no one to ask, the dialog is cancelled.
    EXPECT_EQ(d.answers.Answer({}), std::nullopt);
}

TEST(DialogAnswers, AnAnswerForTheNextDialogGoesAheadAndIsTakenBackUnused) {
    Dialogs d;
    d.answers.Queue("queued.bmp");
    {
        const DialogAnswers::Next next(d.answers, "photo.bmp");
        EXPECT_EQ(d.Open(), "photo.bmp");
    }
    {
        const DialogAnswers::Next unused(d.answers, "dropped.bmp");
    }
    EXPECT_EQ(d.Open(), "queued.bmp");
    EXPECT_EQ(d.Open(), "person");
}

TEST(DialogAnswers, TheProgramsOwnAnswerIsNotToldToTheWatcher) {
    Dialogs d;
    std::vector<Answer> alsoSeen;
    {
        const DialogAnswers::Next framed(d.answers, "frame.bmp", /*own=*/true);
        EXPECT_EQ(d.answers.Answer({}, [&](const Answer& a) { alsoSeen.push_back(a); }), "frame.bmp");
    }
    EXPECT_TRUE(d.seen.empty());
    EXPECT_TRUE(alsoSeen.empty());
}

TEST(DialogAnswers, AScriptRunsAnswersGoAheadOfThoseWaitingAndEndWithIt) {
    Dialogs d;
    d.answers.Queue("outer1.bmp");
    d.answers.Queue("outer2.bmp");
    {
        const DialogAnswers::Round round(d.answers);
        d.answers.Queue("inner1.bmp");
        d.answers.Queue("inner2.bmp");
        d.answers.Queue("inner3.bmp");
        EXPECT_EQ(d.Open(), "inner1.bmp");
        EXPECT_EQ(d.Open(), "inner2.bmp");
    }
    EXPECT_EQ(d.Open(), "outer1.bmp");
    {
        // A run whose own answers are used up goes on to those waiting outside it.
        const DialogAnswers::Round round(d.answers);
        EXPECT_EQ(d.Open(), "outer2.bmp");
    }
    EXPECT_EQ(d.Open(), "person");
}

TEST(DialogAnswers, WatchGivesBackTheWatcherItReplaces) {
    Dialogs d;
    std::vector<Answer> second;
    DialogAnswers::Seen first = d.answers.Watch([&](const Answer& a) { second.push_back(a); });
    d.answers.Queue("a.bmp");
    d.Open();
    d.answers.Watch(std::move(first));
    d.answers.Queue("b.bmp");
    d.Open();
    EXPECT_EQ(second, (std::vector<Answer>{"a.bmp"}));
    EXPECT_EQ(d.seen, (std::vector<Answer>{"b.bmp"}));
}

}  // namespace
}  // namespace vcl
