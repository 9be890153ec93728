// velquin-soak [EVENTS] [SEED]: plays EVENTS random replay lines (default a
// million) through the whole program on the headless host: the play field,
// the menu bar, open menus and open dialogs, with every invariant of
// tools/random_play checked after each line. A new game starts every 20,000
// lines (so the title states get their share) and whenever one ends. Build
// it with the sanitizers (build-asan/velquin-soak) to soak those too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/game.h"
#include "platform/dialog.h"
#include "platform/popup_menu.h"
#include "platform/window.h"
#include "tools/random_play.h"
#include "tools/replay_script.h"

int main(int argc, char** argv) {
    long events = argc > 1 ? strtol(argv[1], nullptr, 10) : 1000000;
    unsigned seed = argc > 2 ? (unsigned)strtoul(argv[2], nullptr, 10) : 1;
    if (events <= 0) {
        fprintf(stderr, "usage: velquin-soak [EVENTS] [SEED]\n");
        return 2;
    }
    std::mt19937 random(seed);
    auto started = std::chrono::steady_clock::now();
    long done = 0, checks = 0, games = 0, inMenus = 0, inDialogs = 0;
    std::string failure, last;
    while (done < events && failure.empty()) {
        if (!StartReplayGame(1000 + (uint32_t)random() % 100000)) {
            fprintf(stderr, "velquin-soak: the game did not start\n");
            return 1;
        }
        ++games;
        long budget = std::min(events - done, 20000L);
        std::string pending;
        ReplayOutcome outcome = RunReplaySource([&](std::string* line) {
            if (!pending.empty()) {
                *line = pending;
                pending.clear();
                return true;
            }
            if (QuitRequested()) return false;
            failure = CheckInvariants();
            ++checks;
            if (!failure.empty() || budget-- <= 0) return false;
            ++done;
            inMenus += OpenPopupMenuRoot() != nullptr;
            inDialogs += OpenDialog() != nullptr;
            last = RandomReplayLine(random);
            size_t newline = last.find('\n');
            if (newline != std::string::npos) pending = last.substr(newline + 1);
            *line = last.substr(0, newline);
            return true;
        });
        if (!outcome.error.empty()) failure = outcome.error;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printf("events: %ld, invariant checks: %ld, games: %ld, lines with a menu open: %ld, with a dialog open: %ld, "
           "time: %.1f s\n",
           done, checks, games, inMenus, inDialogs, seconds);
    if (!failure.empty()) {
        printf("FAILED after \"%s\": %s\n", last.c_str(), failure.c_str());
        return 1;
    }
    printf("every invariant held\n");
    return 0;
}
