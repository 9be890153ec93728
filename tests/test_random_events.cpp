// Long random sequences of taps, drags, turns, double taps, keys and
// commands in every state: nothing may crash and the Game record stays sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/figures.h"
#include "core/figure_data.h"
#include "core/game.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "tests/game_fixture.h"
#include "tools/replay_script.h"

static void ExpectSound(const char* when) {
    bool seen[7] = {};
    for (int i = 0; i < 7; i++) {
        int index = game.stackOrder[i];
        ASSERT_TRUE(index >= 0 && index < 7 && !seen[index]) << when << ": stacking order is not a permutation";
        seen[index] = true;
        ASSERT_EQ(game.pieces.pieces[i].kind, StartLayout.pieces[i].kind) << when;
        ASSERT_TRUE(game.pieces.pieces[i].flipped <= 1) << when;
    }
    ASSERT_TRUE(game.groupIndex >= 0 && game.groupIndex < figureLibrary.groupCount) << when;
    ASSERT_TRUE(game.figureIndex >= 0 && game.figureIndex < figureLibrary.groups[game.groupIndex].count) << when;
    ASSERT_TRUE(game.selected >= -1 && game.selected < 7) << when;
    ASSERT_TRUE(game.hintPiece >= -1 && game.hintPiece < 7) << when;
    ASSERT_TRUE(game.state >= TitleAnimating && game.state <= Playing) << when;
    ASSERT_FALSE(game.flipAnimating) << when;
}

TEST(RandomEvents, LongSequencesKeepTheGameSound) {
    const int commands[] = {40001, 40003, 40005, 40006, 40007, 40009, 40010, 40012, 40015, 0, 2, 65535};
    for (unsigned seed = 1; seed <= 12; seed++) {
        std::mt19937 random(seed);
        auto coordinate = [&](int limit) { return (int)(random() % (unsigned)limit); };
        StartGame(seed * 977u);
        // Every other run lets the title finish first, so both title states see input.
        if (seed % 2) {
            ASSERT_EQ(RunReplayLine("wait 400"), "");
            ASSERT_EQ(game.state, TitleShown);
        }
        for (int step = 0; step < 400 && !QuitRequested(); step++) {
            std::string line;
            int x = coordinate(SCREEN_WIDTH), y = coordinate(SCREEN_HEIGHT);
            switch (random() % 10) {
            case 0: line = "tap " + std::to_string(x) + " " + std::to_string(y); break;
            case 1:
            case 2:
                line = "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(coordinate(SCREEN_WIDTH)) +
                       " " + std::to_string(coordinate(SCREEN_HEIGHT)) + " " + std::to_string(1 + coordinate(30));
                break;
            case 3: line = "down " + std::to_string(x) + " " + std::to_string(y); break;
            case 4: line = "move " + std::to_string(x) + " " + std::to_string(y); break;
            case 5: line = "up " + std::to_string(x) + " " + std::to_string(y); break;
            case 6: line = "wait " + std::to_string(coordinate(700)); break;
            case 7: line = "command " + std::to_string(commands[random() % 12]); break;
            case 8: line = random() % 4 ? "tap 120 150" : "key ctrl+a"; break;
            default: {
                // A double tap on the parallelogram's centre: flips, nested paints and pauses.
                const Piece& p = game.pieces[6];
                int px = std::clamp((int)(p.x * PLAY_SCALE), 0, SCREEN_WIDTH - 1);
                int py = std::clamp((int)(p.y * PLAY_SCALE) + TOP_BAR_HEIGHT, 0, SCREEN_HEIGHT - 1);
                std::string at = std::to_string(px) + " " + std::to_string(py);
                ASSERT_EQ(RunReplayLine("tap " + at), "");
                line = "tap " + at;
                break;
            }
            }
            // Exit and close are left out so that the sequences run long.
            ASSERT_EQ(RunReplayLine(line), "") << line;
            ExpectSound(line.c_str());
            if (HasFatalFailure()) return;
        }
    }
}
