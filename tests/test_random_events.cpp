// Long random sequences of taps, drags, turns, double taps, hovers, keys
// and commands in every state, on the play field, the menu bar, open menus
// and open dialogs: nothing may crash and the program stays sound.
#include <gtest/gtest.h>

#include <random>

#include "core/game.h"
#include "platform/dialog.h"
#include "platform/popup_menu.h"
#include "platform/window.h"
#include "tests/game_fixture.h"
#include "tools/random_play.h"
#include "tools/replay_script.h"

TEST(RandomEvents, LongSequencesKeepTheGameSound) {
    int inMenus = 0, inDialogs = 0;
    for (unsigned seed = 1; seed <= 12; seed++) {
        std::mt19937 random(seed);
        StartGame(seed * 977u);
        // Every other run lets the title finish first, so both title states see input.
        if (seed % 2) {
            Play({"wait 400"});
            ASSERT_EQ(game.state, TitleShown);
        }
        int steps = 0;
        std::string failure, last = "(start)";
        std::string pending;
        ReplayOutcome outcome = RunReplaySource([&](std::string* line) {
            if (!pending.empty()) {  // the second line of a double tap
                *line = pending;
                pending.clear();
                return true;
            }
            if (QuitRequested()) return false;
            failure = CheckInvariants();
            if (!failure.empty() || steps >= 400) return false;
            ++steps;
            inMenus += OpenPopupMenuRoot() != nullptr;
            inDialogs += OpenDialog() != nullptr;
            last = RandomReplayLine(random);
            size_t newline = last.find('\n');
            if (newline != std::string::npos) pending = last.substr(newline + 1);
            *line = last.substr(0, newline);
            return true;
        });
        ASSERT_EQ(outcome.error, "") << "seed " << seed;
        ASSERT_EQ(failure, "") << "seed " << seed << " after: " << last;
    }
    // The runs must have reached the menus and the dialogs, not only the field.
    EXPECT_GT(inMenus, 100);
    EXPECT_GT(inDialogs, 100);
    printf("lines run with a menu open: %d, with a dialog open: %d\n", inMenus, inDialogs);
}
