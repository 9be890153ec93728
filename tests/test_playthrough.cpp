// Whole games on the headless host, played with stylus events only.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/figures.h"
#include "core/game.h"
#include "platform/host_headless.h"
#include "shell/shell.h"
#include "tests/game_fixture.h"

// Each recorded headless message whose caption and text both match exactly adds one, since the
// bool sums as 0 or 1, so a second completion box would make the count 2.
static int CompletionMessages() {
    int n = 0;
    for (const RecordedMessage& m : HeadlessMessages()) {
        n += m.caption == "Completed" && m.text == "Congratulations! You have solved this puzzle!";
    }
    return n;
}

TEST(Playthrough, FreeOneSolvedWithTheStylus) {
    StartGame();
    // The tap comes 100 ms in, while the title is still showing, and the next assertion requires
    // it to open "Free 1".
    Play({"wait 100", "shot playthrough_title.png", "tap 120 150"});
    ASSERT_STREQ(shell.mainWindow->title, "Free 1");
    std::vector<std::string> script = SolveCurrentFigure();
    // An ASSERT failing inside a helper only returns from that helper, so this stops the test
    // before it checks a half-solved game.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(game.solvedShown);
    EXPECT_EQ(CompletionMessages(), 1);
    Play({"shot playthrough_free1_solved.png"});

    // Another drop after the message shows nothing more.
    int x, y;
    // game.stackOrder[6] is the last entry of the stack order; FindGrabPoint must give a move
    // point on that piece, or the extra tap would test nothing.
    ASSERT_TRUE(FindGrabPoint(game.stackOrder[6], Move, &x, &y));
    Play({"tap " + ScreenPoint(x, y)});
    EXPECT_EQ(CompletionMessages(), 1);

    // Kept for players and maintainers: the script replays the same game.
    std::ofstream out("playthrough_free1.replay");
    // Replay lines starting with '#' are notes; the fixed opening lines repeat this test's wait
    // and tap before the recorded solving script.
    out << "# Solves \"Free 1\" with stylus input only: each piece is dragged to the\n"
           "# middle, flipped by a double tap if it must be, turned by dragging a corner\n"
           "# about its centre, then dragged onto its place in the silhouette.\n"
           "# Written by tests/test_playthrough.cpp (playthrough_free1.replay in the build).\n"
           "wait 100\ntap 120 150\n";
    for (const std::string& line : script) out << line << "\n";
    out << "shot free1_solved.png\nstate\n";
}

TEST(Playthrough, TitleWatchedToTheEndThenPlayed) {
    StartGame();
    Play({"wait 60", "shot playthrough_title_flying.png", "wait 3000", "shot playthrough_title_shown.png"});
    EXPECT_EQ(game.state, TitleShown);
    Play({"tap 5 40"});
    EXPECT_EQ(game.state, Playing);
    EXPECT_STREQ(shell.mainWindow->title, "Free 1");
}

TEST(Playthrough, NextAndPreviousAcrossGroups) {
    StartPlaying();
    // Starting from Free 1, one step per figure of group 0 passes its last figure and lands on the
    // first figure of the next group.
    for (int i = 0; i < figureLibrary.groups[0].count; i++) Play({"command 40005"});
    EXPECT_STREQ(shell.mainWindow->title, "Alpha 1");
    // The previous-figure command crosses back over the group boundary to the last figure of group
    // 0.
    Play({"command 40010"});
    std::string last = "Free " + std::to_string(figureLibrary.groups[0].count);
    EXPECT_STREQ(shell.mainWindow->title, last.c_str());
    Play({"command 40005", "shot playthrough_alpha1.png"});
    EXPECT_TRUE(HeadlessMessages().empty());
}
