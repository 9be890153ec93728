// Starting the real game on the headless host and playing it through the
// replay instructions, as a player's stylus would.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "core/geometry.h"

// Starts a fresh game (title animation running) with the clock at startTick.
void StartGame(uint32_t startTick = 1000);
// Starts a fresh game and taps through the title to "Free 1".
void StartPlaying(uint32_t startTick = 1000);
// Runs replay lines; a line the replay refuses fails the test, and so does
// a dialog left open when the lines run out.
void Play(const std::vector<std::string>& lines);
// A replay line, or a check run at that point of the script (inside a
// dialog, when one is open there).
struct Step {
    Step(const char* line) : line(line) {}
    Step(std::string line) : line(std::move(line)) {}
    template <class Check, class = std::enable_if_t<std::is_invocable_v<Check>>>
    Step(Check check) : check(std::move(check)) {}
    std::string line;
    std::function<void()> check;
};
void PlaySteps(const std::vector<Step>& steps);
std::string ScreenPoint(int clientX, int clientY);  // "X Y" on the screen

// A point of the client area where a press picks piece `index` for moving
// (mode Move) or turning (mode Rotate); false when there is none.
bool FindGrabPoint(int index, int mode, int* x, int* y);
// Plays real stylus drags, taps and turns that put the player's pieces onto
// the silhouette; returns the replay lines it played.
std::vector<std::string> SolveCurrentFigure();
