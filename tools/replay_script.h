// The instructions of velquin-replay, usable in-process by the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Starts the real game on the headless host, as the replay tool does.
bool StartReplayGame(uint32_t startTick = 1000);
std::vector<std::string> ReplayTokens(const std::string& line);
// Runs one script line (blank lines and comments do nothing); returns an
// error message, or "" when it went well.
std::string RunReplayLine(const std::string& line);
std::string RunReplayInstruction(const std::vector<std::string>& tokens);

// Gives the next script line; false at the end of the script.
typedef std::function<bool(std::string* line)> ReplaySource;
struct ReplayOutcome {
    std::string error;  // "line N: ..." or ""
    int lines;          // lines run
    bool endedInDialog;  // the script ended while a dialog's own loop ran
};
// Runs the lines of source one after the other. A dialog runs its own loop
// inside the line that opened it; while it waits there for input, the
// following lines are run from inside it, so a script can open a dialog,
// work in it and close it. A script that ends (or fails) inside a dialog
// ends the program's loops (quit).
ReplayOutcome RunReplaySource(const ReplaySource& source);
