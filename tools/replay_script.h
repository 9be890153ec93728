// The instructions of velquin-replay, usable in-process by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts the real game on the headless host, as the replay tool does.
bool StartReplayGame(uint32_t startTick = 1000);
std::vector<std::string> ReplayTokens(const std::string& line);
// Runs one script line (blank lines and comments do nothing); returns an
// error message, or "" when it went well.
std::string RunReplayLine(const std::string& line);
std::string RunReplayInstruction(const std::vector<std::string>& tokens);
