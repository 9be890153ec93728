/*
 * Turns script lines into calls on the headless host. ReplayTokens splits a line into tokens, and
 * RunReplayInstruction checks the verb's arguments. It then drives the stylus, hover, a key, a
 * command, the clock, a screenshot or a state dump, and runs whatever the host has pending
 * afterwards. StartReplayGame resets the application and has to run before any line.
 * RunReplaySource pulls lines through RunNextLine. While a dialog's own loop idles, the host's
 * idle driver calls FeedFromInsideALoop, which runs the following lines from inside that loop. The
 * file-scope feed pointer is what these share; each RunReplaySource saves and restores it, so
 * sources can nest.
 */
#include "tools/replay_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/host_headless.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "tools/state_json.h"

// Accepts only a whole decimal token inside low..high. An empty token, trailing characters ("12x"
// stops at 'x'), overflow reported through errno, or a value out of range all reject it and leave
// value untouched.
static bool ParseInt(const std::string& token, long low, long high, long* value) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = strtol(token.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *value = v;
    return true;
}

std::vector<std::string> ReplayTokens(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        // A '#' ends the line wherever it appears, even inside a token: "tap 10#x" gives the
        // tokens tap and 10, and the rest is dropped.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') i++;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

static bool ParsePoint(const std::vector<std::string>& t, size_t at, int* x, int* y) {
    long vx, vy;
    // Needs two tokens starting at at, and each coordinate must lie on the screen:
    // 0..SCREEN_WIDTH-1 and 0..SCREEN_HEIGHT-1.
    if (at + 1 >= t.size()) return false;
    if (!ParseInt(t[at], 0, SCREEN_WIDTH - 1, &vx) || !ParseInt(t[at + 1], 0, SCREEN_HEIGHT - 1, &vy)) return false;
    *x = (int)vx;
    *y = (int)vy;
    return true;
}

// Pending work runs after every stylus event, so whatever the event posted is handled before the
// next one arrives.
static void Stylus(int type, int x, int y) {
    HeadlessStylus(type, x, y);
    HeadlessRunPending();
}

// Matching ignores case, and an optional "ctrl+" prefix sets control: "Ctrl+S" gives control with
// 'S'. Any other name must be in the table, where "return" and "enter" both map to KeyReturn.
static bool ParseKey(const std::string& text, int* key, bool* control) {
    std::string name = text;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    *control = false;
    if (name.rfind("ctrl+", 0) == 0) {
        *control = true;
        name = name.substr(5);
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        *key = toupper((unsigned char)name[0]);
        return true;
    }
    static const struct { const char* name; int key; } named[] = {
        {"left", KeyLeft}, {"right", KeyRight}, {"up", KeyUp}, {"down", KeyDown},
        {"return", KeyReturn}, {"enter", KeyReturn}, {"escape", KeyEscape},
        {"pageup", KeyPageUp}, {"pagedown", KeyPageDown}, {"f1", KeyF1},
    };
    for (const auto& n : named) {
        if (name == n.name) {
            *key = n.key;
            return true;
        }
    }
    return false;
}

std::string RunReplayInstruction(const std::vector<std::string>& t) {
    // t is never empty here, because RunReplayLine skips lines that yield no tokens.
    const std::string& verb = t[0];
    int x1, y1, x2, y2;
    if (verb == "hover") {
        if (t.size() != 3 || !ParsePoint(t, 1, &x1, &y1)) return "expected: hover X Y (screen pixels)";
        HeadlessHover(x1, y1);
        HeadlessRunPending();
        return "";
    }
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        if (t.size() != 3 || !ParsePoint(t, 1, &x1, &y1)) return "expected: " + verb + " X Y (screen pixels)";
        // A tap is a down and an up at the same point, each followed by its pending work.
        if (verb == "tap") {
            Stylus(HostStylusDown, x1, y1);
            Stylus(HostStylusUp, x1, y1);
        } else {
            Stylus(verb == "down" ? HostStylusDown : verb == "move" ? HostStylusMove : HostStylusUp, x1, y1);
        }
        return "";
    }
    if (verb == "drag") {
        long steps = 10;
        if ((t.size() != 5 && t.size() != 6) || !ParsePoint(t, 1, &x1, &y1) || !ParsePoint(t, 3, &x2, &y2) ||
            (t.size() == 6 && !ParseInt(t[5], 1, 100000, &steps))) {
            return "expected: drag X1 Y1 X2 Y2 [STEPS]";
        }
        Stylus(HostStylusDown, x1, y1);
        // The moves split the path into equal steps with truncating division. The last move lands
        // exactly on the end because i equals steps there. For example, drag 0 0 10 0 4 moves to x
        // 2, 5, 7, 10.
        for (long i = 1; i <= steps; i++) {
            Stylus(HostStylusMove, x1 + (int)((x2 - x1) * i / steps), y1 + (int)((y2 - y1) * i / steps));
        }
        Stylus(HostStylusUp, x2, y2);
        return "";
    }
    if (verb == "key") {
        int key;
        bool control;
        if (t.size() != 2 || !ParseKey(t[1], &key, &control)) return "expected: key ctrl+LETTER (or a letter, return, escape, an arrow, pageup, pagedown, f1)";
        HeadlessKey(key, control);
        HeadlessRunPending();
        return "";
    }
    if (verb == "command") {
        long command;
        if (t.size() != 2 || !ParseInt(t[1], 0, 65535, &command)) return "expected: command N (0..65535)";
        // As from the menu bar: nothing reaches the main window while a
        // dialog holds the program.
        if (shell.mainWindow && IsLiveWindow(shell.mainWindow) && !shell.mainWindow->enabled)
            return "no command reaches the main window while a dialog is open";
        // A dead or missing main window drops the command silently, but pending work still runs.
        if (shell.mainWindow && IsLiveWindow(shell.mainWindow)) PostCommand(shell.mainWindow, (int)command);
        HeadlessRunPending();
        return "";
    }
    if (verb == "wait") {
        long ms;
        if (t.size() != 2 || !ParseInt(t[1], 0, 86400000, &ms)) return "expected: wait MS (0..86400000)";
        // The headless clock moves on by ms; the upper bound keeps the value inside uint32_t.
        HeadlessAdvance((uint32_t)ms);
        return "";
    }
    if (verb == "shot") {
        if (t.size() != 2) return "expected: shot FILE.png";
        // The file name is a single token, so it cannot hold spaces.
        if (!HeadlessSaveScreen(t[1].c_str())) return "cannot write " + t[1];
        return "";
    }
    if (verb == "state") {
        if (t.size() != 1) return "expected: state";
        printf("%s\n", GameStateJson().c_str());
        // Flushed so the JSON line reaches a reader before anything the program writes later.
        fflush(stdout);
        return "";
    }
    return "unknown instruction '" + verb + "'";
}

std::string RunReplayLine(const std::string& line) {
    std::vector<std::string> tokens = ReplayTokens(line);
    if (tokens.empty()) return "";
    return RunReplayInstruction(tokens);
}

// startTick becomes the headless host's starting clock.
bool StartReplayGame(uint32_t startTick) {
    // Tests start several games in one process: each starts from nothing.
    ResetApplication();
    UseHeadlessHost(startTick);
    if (!StartInstance()) return false;
    LoadAcceleratorTable();
    // Runs what start-up posted, so the first script line finds a settled program.
    HeadlessRunPending();
    return true;
}

namespace {

// The source and the outcome of one RunReplaySource call.
struct Feed {
    const ReplaySource* source;
    ReplayOutcome outcome;
};

// The innermost running source; null when no script runs, and FeedFromInsideALoop then does
// nothing.
Feed* feed = nullptr;

// Runs the next line; false at the end of the script or after a failure.
bool RunNextLine() {
    // After a failure, later calls from nested dialog loops run nothing more.
    if (!feed->outcome.error.empty()) return false;
    std::string line;
    if (!(*feed->source)(&line)) return false;
    // Every fetched line counts, blank and comment lines included, so error numbers match the
    // script's own 1-based lines.
    int number = ++feed->outcome.lines;
    std::string error = RunReplayLine(line);
    if (!error.empty()) {
        feed->outcome.error = "line " + std::to_string(number) + ": " + error;
        return false;
    }
    return true;
}

// The program waits inside a dialog's loop: the script goes on from there.
void FeedFromInsideALoop(void*) {
    if (!feed || RunNextLine()) return;
    // endedInDialog is set only on a clean end; a failure keeps its error message instead.
    if (feed->outcome.error.empty()) feed->outcome.endedInDialog = true;
    PostQuit(0);
}

}  // namespace

ReplayOutcome RunReplaySource(const ReplaySource& source) {
    // here lives in this stack frame, and feed points at it only until it is restored below.
    Feed here{&source, ReplayOutcome{"", 0, false}};
    Feed* outer = feed;
    feed = &here;
    // A dialog opened by one of the lines will pull the following lines through this driver.
    HeadlessSetIdleDriver(FeedFromInsideALoop, nullptr);
    while (RunNextLine()) {
    }
    feed = outer;
    // An outer source gets the driver back; at top level the driver is cleared.
    HeadlessSetIdleDriver(outer ? FeedFromInsideALoop : nullptr, nullptr);
    return here.outcome;
}
