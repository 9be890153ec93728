// The game's state as one line of JSON, for the replay tool and the tests.
#pragma once

#include <string>

std::string GameStateJson();
std::string JsonEscape(const std::string& text);
