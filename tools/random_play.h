// Random play through the whole program: taps, drags, hovers, keys and
// commands aimed at the play field, the menu bar, open menus and open
// dialogs, with the invariants every moment must keep. The random-event
// test and the soak tool share it.
#pragma once

#include <random>
#include <string>

// The next replay line for what is on the screen now.
std::string RandomReplayLine(std::mt19937& random);
// "" while the program is sound, else what is wrong.
std::string CheckInvariants();
