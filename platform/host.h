// What a host (desktop, browser, headless) gives the window system. The
// window system and the game above it never know which host they run on.
#pragma once

#include <cstdint>

#include "platform/surface.h"

enum HostInputType {
    HostStylusDown = 1,  // x, y in screen pixels (0..239, 0..319)
    HostStylusMove,      // only while the stylus is down
    HostStylusUp,
    HostKeyDown,         // key: upper-case letter or KeyCode; control: held
    HostQuit,            // the host window was closed
    HostActivate,        // another start asked this instance to come forward
    // The pointer moved with no button down (a mouse, not a finger): x, y in
    // screen pixels, or outside the screen when it left the window. Hosts
    // may merge a run of them into the newest.
    HostPointerHover,
};

struct HostInput {
    int type;
    int x, y;
    int key;
    bool control;
};

struct Host {
    const char* name;
    uint32_t (*tickCount)();  // milliseconds, wrapping
    void (*pause)(uint32_t ms);  // hold the thread; input stays queued
    bool (*pollInput)(HostInput* input);  // takes the next queued input, if any
    // Sleep until input arrives or timeoutMs passes (-1: no timeout).
    void (*waitForInput)(int timeoutMs);
    // Show the 240 x 320 screen; title mirrors the top bar.
    void (*present)(const Colour* screen, const char* title);
    // Directory of the executable with a trailing separator, or "".
    const char* (*executableDirectory)();
    // Opens a document in the desktop's viewer; false when it cannot.
    bool (*openDocument)(const char* path);
    // True when another instance of this program (same user) answered and
    // was asked to come to the front. Otherwise this process becomes the
    // instance others find.
    bool (*claimInstance)(const char* className);
    // Called for every message box before it runs; returning true answers it
    // with OK at once (the headless host records it and answers).
    bool (*messageBox)(const char* caption, const char* text);
};

void SetHost(const Host* host);
const Host* CurrentHost();
