// The host the tests run on: a virtual clock that moves only when the
// program waits or pauses, injected input, recorded message boxes and the
// screen saved as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

struct RecordedMessage {
    std::string caption;
    std::string text;
};

// Installs the headless host with the clock at startTick (wrap-around can
// be tested by starting near 2^32).
void UseHeadlessHost(uint32_t startTick = 1000);
void HeadlessSetExecutableDirectory(const char* directory);

// Queue input as the host would deliver it (screen pixels).
// HostStylusDown / Move / Up (also HostQuit and HostActivate, x and y unused)
void HeadlessStylus(int type, int x, int y);
void HeadlessKey(int key, bool control);
// The pointer moved with no button down (a mouse hovering).
void HeadlessHover(int x, int y);
// Down and up at one point.
void HeadlessTap(int x, int y);
// With true, message boxes are still recorded but the host declines to
// answer them, so the real modal box runs (answer it from an idle driver).
void HeadlessSetRealMessageBoxes(bool real);
// Handles everything due now, without moving the clock.
void HeadlessRunPending();
// Lets ms of virtual time pass, handling every timer tick as it falls due.
void HeadlessAdvance(uint32_t ms);
// Whenever the program waits inside a loop (a modal box, RunEventLoop), this
// is called first to feed it input. When it queues none, a wait with a
// timeout lets that much virtual time pass; a wait without one (nothing will
// ever happen) is a fault of the test and aborts with a message, at once
// without a driver, after many fruitless calls with one.
void HeadlessSetIdleDriver(void (*driver)(void* context), void* context);

uint32_t HeadlessNow();
// How often the window system showed the screen, and with which title.
int HeadlessPresentCount();
std::string HeadlessPresentedTitle();
const std::vector<RecordedMessage>& HeadlessMessages();
std::vector<std::string> HeadlessOpenedDocuments();
bool HeadlessSaveScreen(const char* path);
