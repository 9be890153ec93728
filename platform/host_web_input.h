// The browser host's input: pointer (mouse, finger, pen) and key events of
// the page turned into queued HostInput items. Plain C++ with no browser
// headers, so the translation is tested on the desktop like the SDL one.
#pragma once

#include "platform/host.h"

constexpr int WEB_INPUT_QUEUE_SIZE = 512;

enum WebPointerKind {
    WebPointerDown = 0,
    WebPointerMove = 1,
    WebPointerUp = 2,
    WebPointerCancel = 3,  // the browser took the pointer away
    WebPointerLeave = 4,  // the pointer left the canvas
};

// A pointer event as the page reports it: the position relative to the
// canvas's top-left corner and the canvas's size, both in CSS pixels.
struct WebPointerEvent {
    int kind;  // WebPointerKind
    int pointerId;
    bool mouse;  // a mouse rather than a finger or a pen
    int button;  // which button changed (0: the main one), for down and up
    int buttons;  // buttons held now (bit 0: the main one)
    double x, y;
    double width, height;
};

struct WebInput {
    bool held;  // the stylus is down
    int pointerId;  // the pointer that holds it
    bool mouse;  // and whether that is a mouse
    int lastX, lastY;  // last stylus point sent, screen pixels
    int hoverX, hoverY;  // last hover point sent; -1, -1 when off the screen
    HostInput queue[WEB_INPUT_QUEUE_SIZE];
    int queueHead, queueCount;
};

// An empty queue, the stylus up, no point sent yet.
void ResetWebInput(WebInput* input);
// Adds an item; a move after a move replaces it, a full queue drops it.
void EnqueueWebInput(WebInput* input, const HostInput& item);
// Takes the oldest item; false when the queue is empty.
bool TakeWebInput(WebInput* input, HostInput* item);

// A canvas point in CSS pixels as a screen pixel. False when the point lies
// outside the canvas (or the canvas has no size); the result is clamped to
// the screen either way, NaN and infinities included.
bool CanvasToScreen(double x, double y, double width, double height, int* screenX, int* screenY);

// Queues what a pointer event means. One pointer is the stylus at a time:
// the first that presses (a mouse with its main button) until it lets go.
// A mouse moving with no button down hovers (tooltips, menus); a hover is
// queued only when it reaches another screen pixel, so a mouse wandering
// over the page wakes the game no more than it must.
void TranslateWebPointer(WebInput* input, const WebPointerEvent& event);

// Queues a key press. key and code are the browser's KeyboardEvent.key and
// .code names. Returns true when the game takes the key, so the page should
// not act on it too (scrolling on arrows, selecting all on Ctrl+A).
bool TranslateWebKey(WebInput* input, const char* key, const char* code, bool control, bool repeat);
