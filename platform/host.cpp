// The current host, and a null host in place until one is set: a real clock
// and sleeps, no input, no screen, and message boxes answered at once, so
// nothing crashes or hangs for lack of a host.
#include "platform/host.h"

#include <chrono>
#include <thread>

namespace {

uint32_t NullTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

void NullPause(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool NullPollInput(HostInput*) { return false; }

void NullWaitForInput(int timeoutMs) {
    // No input ever comes; a wait without timeout still must not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs >= 0 ? timeoutMs : 50));
}

void NullPresent(const Colour*, const char*) {}
const char* NullExecutableDirectory() { return ""; }
bool NullOpenDocument(const char*) { return false; }
bool NullClaimInstance(const char*) { return false; }
bool NullMessageBox(const char*, const char*) { return true; }

const Host nullHost = {
    "null",           NullTickCount,         NullPause,         NullPollInput,
    NullWaitForInput, NullPresent,           NullExecutableDirectory, NullOpenDocument,
    NullClaimInstance, NullMessageBox,
};

const Host* current = &nullHost;

}  // namespace

void SetHost(const Host* host) { current = host ? host : &nullHost; }

const Host* CurrentHost() { return current; }
