// Pointer and key events of the page as the stylus and keys of the game.
#include "platform/host_web_input.h"

#include <cmath>
#include <cstring>

#include "platform/window.h"

namespace {

// Keys the game reads besides letters, by KeyboardEvent.key name. A key the
// game learns later is one more line here.
struct NamedKey {
    const char* name;
    int key;
};
const NamedKey NAMED_KEYS[] = {
    {"ArrowLeft", KeyLeft},   {"ArrowRight", KeyRight}, {"ArrowUp", KeyUp},
    {"ArrowDown", KeyDown},   {"Enter", KeyReturn},     {"Escape", KeyEscape},
    {"PageUp", KeyPageUp},    {"PageDown", KeyPageDown}, {"F1", KeyF1},
};

// Screen pixel of one coordinate: the canvas shows SCREEN pixels across size.
int ScreenCoordinate(double position, double size, int screen) {
    double scaled = position * screen / size;
    if (!(scaled >= 0)) return 0;  // negative or NaN
    if (scaled >= screen) return screen - 1;
    return (int)scaled;
}

void EnqueueStylus(WebInput* input, int type, int x, int y) {
    input->lastX = x;
    input->lastY = y;
    EnqueueWebInput(input, HostInput{type, x, y, 0, false});
}

// The stylus leaves the screen at (x, y): the last move first, so the game
// drops the piece where the pointer let go.
void Hover(WebInput* input, int x, int y) {
    if (x == input->hoverX && y == input->hoverY) return;
    input->hoverX = x;
    input->hoverY = y;
    EnqueueWebInput(input, HostInput{HostPointerHover, x, y, 0, false});
}

void Release(WebInput* input, int x, int y) {
    if (x != input->lastX || y != input->lastY) EnqueueStylus(input, HostStylusMove, x, y);
    input->held = false;
    EnqueueStylus(input, HostStylusUp, x, y);
}

int LetterFor(const char* key, const char* code) {
    if (key && key[0] && !key[1]) {
        char c = key[0];
        if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
        if (c >= 'A' && c <= 'Z') return c;
    }
    // Other keyboard layouts: the key in the place of a Latin letter.
    if (code && strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) return code[3];
    return 0;
}

}  // namespace

void ResetWebInput(WebInput* input) {
    input->held = false;
    input->pointerId = 0;
    input->mouse = false;
    input->lastX = input->lastY = -1;
    input->hoverX = input->hoverY = -1;
    input->queueHead = input->queueCount = 0;
}

void EnqueueWebInput(WebInput* input, const HostInput& item) {
    // Moves that pile up while the game is busy collapse into the newest.
    if ((item.type == HostStylusMove || item.type == HostPointerHover) && input->queueCount > 0) {
        HostInput& last = input->queue[(input->queueHead + input->queueCount - 1) % WEB_INPUT_QUEUE_SIZE];
        if (last.type == item.type) {
            last = item;
            return;
        }
    }
    if (input->queueCount == WEB_INPUT_QUEUE_SIZE) return;
    input->queue[(input->queueHead + input->queueCount) % WEB_INPUT_QUEUE_SIZE] = item;
    input->queueCount++;
}

bool TakeWebInput(WebInput* input, HostInput* item) {
    if (input->queueCount == 0) return false;
    *item = input->queue[input->queueHead];
    input->queueHead = (input->queueHead + 1) % WEB_INPUT_QUEUE_SIZE;
    input->queueCount--;
    return true;
}

bool CanvasToScreen(double x, double y, double width, double height, int* screenX, int* screenY) {
    bool sized = width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
    if (!sized) {
        *screenX = *screenY = 0;
        return false;
    }
    *screenX = ScreenCoordinate(x, width, SCREEN_WIDTH);
    *screenY = ScreenCoordinate(y, height, SCREEN_HEIGHT);
    return x >= 0 && x < width && y >= 0 && y < height;
}

void TranslateWebPointer(WebInput* input, const WebPointerEvent& event) {
    int x, y;
    bool inside = CanvasToScreen(event.x, event.y, event.width, event.height, &x, &y);
    bool holder = input->held && event.pointerId == input->pointerId;
    switch (event.kind) {
    case WebPointerDown:
        if (event.mouse && event.button != 0) return;
        // A press of the pointer that holds the stylus means its release was
        // lost: end that touch first, or the game would wait for it forever.
        if (holder) Release(input, input->lastX, input->lastY);
        if (input->held || !inside) return;  // another finger holds it
        input->held = true;
        input->hoverX = input->hoverY = -1;  // the window system ends the hover at a press
        input->pointerId = event.pointerId;
        input->mouse = event.mouse;
        EnqueueStylus(input, HostStylusDown, x, y);
        return;
    case WebPointerMove:
        if (!holder) {
            if (event.mouse && !input->held && event.buttons == 0) {
                if (inside) {
                    Hover(input, x, y);
                } else {
                    Hover(input, -1, -1);
                }
            }
            return;
        }
        if (input->mouse && !(event.buttons & 1)) {
            Release(input, x, y);  // the button went up where we did not see it
            return;
        }
        if (x != input->lastX || y != input->lastY) EnqueueStylus(input, HostStylusMove, x, y);
        return;
    case WebPointerUp:
        if (holder && !(input->mouse && event.button != 0)) Release(input, x, y);
        return;
    case WebPointerCancel:
        if (holder) Release(input, input->lastX, input->lastY);
        return;
    case WebPointerLeave:
        if (event.mouse && !input->held) Hover(input, -1, -1);
        return;
    default:
        return;
    }
}

bool TranslateWebKey(WebInput* input, const char* key, const char* code, bool control, bool repeat) {
    int letter = LetterFor(key, code);
    if (letter) {
        // A held Ctrl+A must not open box after box.
        if (control && repeat) return IsAcceleratorKey(letter, control);
        EnqueueWebInput(input, HostInput{HostKeyDown, 0, 0, letter, control});
        // Only the game's own shortcuts are kept from the browser: Ctrl+R,
        // Ctrl+L and the like still work in the page.
        return IsAcceleratorKey(letter, control);
    }
    if (!key) return false;
    for (const NamedKey& named : NAMED_KEYS) {
        if (strcmp(key, named.name) == 0) {
            EnqueueWebInput(input, HostInput{HostKeyDown, 0, 0, named.key, control});
            return true;
        }
    }
    return false;
}
