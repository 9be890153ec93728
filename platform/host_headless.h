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
void HeadlessStylus(int type, int x, int y);  // HostStylusDown / Move / Up
void HeadlessKey(int key, bool control);
// Handles everything due now, without moving the clock.
void HeadlessRunPending();
// Lets ms of virtual time pass, handling every timer tick as it falls due.
void HeadlessAdvance(uint32_t ms);
// When the program waits with nothing due and no time budget (inside a
// nested loop), this is called to feed it; null means such a wait is a fault
// of the test and aborts with a message.
void HeadlessSetIdleDriver(void (*driver)(void* context), void* context);

uint32_t HeadlessNow();
const std::vector<RecordedMessage>& HeadlessMessages();
std::vector<std::string> HeadlessOpenedDocuments();
bool HeadlessSaveScreen(const char* path);
