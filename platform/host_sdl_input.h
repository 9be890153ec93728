// The desktop host's input: mouse, finger, key and quit events turned into
// queued HostInput items. Needs SDL's event records but no window or
// display, so the translation is tested on its own.
#pragma once

#include <SDL.h>

#include "platform/host.h"
#include "platform/host_sdl_layout.h"

constexpr int INPUT_QUEUE_SIZE = 512;

enum StylusSource { StylusFree, StylusMouse, StylusFinger };

struct SdlInput {
    int stylus;  // StylusSource holding the stylus down
    SDL_FingerID finger;  // the finger that holds it, for StylusFinger
    int lastX, lastY;  // last stylus point sent, screen pixels
    HostInput queue[INPUT_QUEUE_SIZE];
    int queueHead, queueCount;
};

// An empty queue, the stylus up, no point sent yet.
void ResetSdlInput(SdlInput* input);
// Adds an item; a move after a move replaces it, a full queue drops it.
void EnqueueInput(SdlInput* input, const HostInput& item);
// The mouse moved with no button down, to window point (x, y); (-1, -1)
// on the screen when that is outside the picture.
void PointerHover(SdlInput* input, const ScreenLayout& layout, int x, int y);
// Takes the oldest item; false when the queue is empty.
bool TakeInput(SdlInput* input, HostInput* item);
// Queues what a quit, mouse, finger or key event means. The layout maps
// window points to the screen; the window size scales finger positions.
// Other events (window, user) are left to the caller.
void TranslateInput(SdlInput* input, const SDL_Event& event, const ScreenLayout& layout, int windowWidth,
                    int windowHeight);
