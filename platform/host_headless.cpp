// The host the tests run on. Its clock is virtual: it moves only when the
// program waits or pauses, so timers and animations are exact and repeatable.
// A wait that could never end aborts with a message instead of hanging.
#include "platform/host_headless.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/window.h"

namespace {

// A driver that queues no input this many times in a row while the program
// waits forever will never get it going.
constexpr int FRUITLESS_DRIVER_CALLS = 10000;

// One global instance; UseHeadlessHost replaces it wholesale, so each test starts with an empty
// queue, no driver and no records.
struct HeadlessState {
    uint32_t clock = 1000;
    std::deque<HostInput> input;
    void (*driver)(void*) = nullptr;
    void* driverContext = nullptr;
    // Counts consecutive endless waits in which the driver neither queued input nor moved the
    // clock. Queued input or a new driver resets it.
    int fruitlessCalls = 0;
    bool realMessageBoxes = false;
    std::vector<RecordedMessage> messages;
    std::vector<std::string> documents;
    std::string executableDirectory;
    bool executableDirectorySet = false;
    int presents = 0;
    std::string presentedTitle;
};

HeadlessState state;

uint32_t HeadlessTickCount() { return state.clock; }

// Pausing only advances the virtual clock, wrapping as unsigned arithmetic does.
void HeadlessPause(uint32_t ms) { state.clock += ms; }

bool HeadlessPollInput(HostInput* input) {
    if (state.input.empty()) return false;
    *input = state.input.front();
    state.input.pop_front();
    return true;
}

// Queued input returns at once. Otherwise the driver runs first, and a timed wait without progress
// passes its whole timeout. An endless wait without progress returns so the caller waits again,
// until the fruitless limit aborts the program.
void HeadlessWaitForInput(int timeoutMs) {
    if (!state.input.empty()) return;
    if (state.driver) {
        uint32_t before = state.clock;
        state.driver(state.driverContext);
        // A moved clock also counts as progress, since the driver may have let timers fall due
        // through HeadlessAdvance.
        if (!state.input.empty() || state.clock != before) {
            state.fruitlessCalls = 0;
            return;
        }
    }
    if (timeoutMs >= 0) {
        state.clock += (uint32_t)timeoutMs;
        return;
    }
    // With a driver that never queues anything, 9,999 endless waits return quietly and the
    // 10,000th aborts; without a driver the first one aborts.
    if (state.driver && ++state.fruitlessCalls < FRUITLESS_DRIVER_CALLS) return;
    std::fprintf(stderr,
                 "headless host: the program waits for input that will never come (no timer runs, "
                 "no input is queued%s); the test must feed it\n",
                 state.driver ? ", the idle driver queues none" : ", no idle driver is set");
    std::abort();
}

void HeadlessPresent(const Colour*, const char* title) {
    ++state.presents;
    // A null title is recorded as an empty string.
    state.presentedTitle = title ? title : "";
}

const char* HeadlessExecutableDirectory() {
    // The directory is looked up only once. A directory set earlier through
    // HeadlessSetExecutableDirectory is kept, and a failed readlink leaves it empty.
    if (!state.executableDirectorySet) {
        state.executableDirectorySet = true;
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length > 0) {
            std::string full(path, (size_t)length);
            size_t slash = full.rfind('/');
            if (slash != std::string::npos) state.executableDirectory = full.substr(0, slash + 1);
        }
    }
    return state.executableDirectory.c_str();
}

bool HeadlessOpenDocument(const char* path) {
    state.documents.push_back(path ? path : "");
    return true;
}

bool HeadlessClaimInstance(const char*) { return false; }

bool HeadlessMessageBox(const char* caption, const char* text) {
    state.messages.push_back(RecordedMessage{caption ? caption : "", text ? text : ""});
    // Each box is recorded. It is answered at once unless real boxes were requested.
    return !state.realMessageBoxes;
}

const Host headlessHost = {
    "headless",           HeadlessTickCount,           HeadlessPause,        HeadlessPollInput,
    HeadlessWaitForInput, HeadlessPresent,             HeadlessExecutableDirectory, HeadlessOpenDocument,
    HeadlessClaimInstance, HeadlessMessageBox,
};

void Queue(int type, int x, int y, int key, bool control) {
    HostInput input{};
    input.type = type;
    input.x = x;
    input.y = y;
    input.key = key;
    input.control = control;
    state.input.push_back(input);
    // New input makes the program's endless waits fruitful again, so the abort count starts over.
    state.fruitlessCalls = 0;
}

}  // namespace

void UseHeadlessHost(uint32_t startTick) {
    // The whole state is reset, including any executable directory set before, so that setting
    // must come after this call.
    state = HeadlessState{};
    state.clock = startTick;
    SetHost(&headlessHost);
}

void HeadlessSetExecutableDirectory(const char* directory) {
    state.executableDirectory = directory ? directory : "";
    state.executableDirectorySet = true;
}

void HeadlessStylus(int type, int x, int y) { Queue(type, x, y, 0, false); }

void HeadlessKey(int key, bool control) { Queue(HostKeyDown, 0, 0, key, control); }

void HeadlessHover(int x, int y) { Queue(HostPointerHover, x, y, 0, false); }

// Down and up are queued back to back, with no virtual time between them.
void HeadlessTap(int x, int y) {
    Queue(HostStylusDown, x, y, 0, false);
    Queue(HostStylusUp, x, y, 0, false);
}

void HeadlessSetRealMessageBoxes(bool real) { state.realMessageBoxes = real; }

void HeadlessRunPending() { PumpPending(); }

// The clock jumps straight to each timer due within ms, pumping at each. If NextTimerDelay gives
// 30 for ms = 100 and then 80, the clock moves 30, then the last 70. The clock always moves
// exactly ms in total, even when a quit stops the loop.
void HeadlessAdvance(uint32_t ms) {
    uint32_t remaining = ms;
    PumpPending();
    while (!QuitRequested()) {
        int delay = NextTimerDelay();
        // A negative delay means no timer is pending; one due beyond the remaining time is left
        // for later.
        if (delay < 0 || (uint32_t)delay > remaining) break;
        state.clock += (uint32_t)delay;
        remaining -= (uint32_t)delay;
        PumpPending();
        // A timer already due whose tick is still queued: let a millisecond
        // pass rather than spin.
        if (delay == 0 && NextTimerDelay() == 0) {
            // With no time left, the tick still queued is left for the caller rather than forcing
            // the clock on.
            if (remaining == 0) break;
            state.clock += 1;
            remaining -= 1;
        }
    }
    state.clock += remaining;
    PumpPending();
}

void HeadlessSetIdleDriver(void (*driver)(void* context), void* context) {
    state.driver = driver;
    state.driverContext = context;
    state.fruitlessCalls = 0;
}

uint32_t HeadlessNow() { return state.clock; }

int HeadlessPresentCount() { return state.presents; }

std::string HeadlessPresentedTitle() { return state.presentedTitle; }

const std::vector<RecordedMessage>& HeadlessMessages() { return state.messages; }

// Returns a copy, so the caller's list does not change as more documents are opened.
std::vector<std::string> HeadlessOpenedDocuments() { return state.documents; }

bool HeadlessSaveScreen(const char* path) {
    if (!path) return false;
    // Saves the screen as composed now, which may differ from what was last presented.
    return SavePixelsPng(ComposeScreen(), SCREEN_WIDTH, SCREEN_HEIGHT, path);
}
