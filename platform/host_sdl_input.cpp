// Mouse and finger as the stylus, keys as keys: SDL events become the
// host's input queue.
#include "platform/host_sdl_input.h"

#include "platform/window.h"

namespace {

// Records the point as the last one sent, so StylusMotion and StylusRelease can skip a move to the
// screen pixel the game already has.
void EnqueueStylus(SdlInput* input, int type, int x, int y) {
    input->lastX = x;
    input->lastY = y;
    EnqueueInput(input, HostInput{type, x, y, 0, false});
}

// Ignored while any source holds the stylus. A press in the bars leaves the stylus free, so a
// later press inside the picture can still start.
void StylusPress(SdlInput* input, const ScreenLayout& layout, int source, int x, int y) {
    if (input->stylus != StylusFree) return;
    int sx, sy;
    if (!WindowToScreen(layout, x, y, &sx, &sy)) return;  // a press in the bars
    input->stylus = source;
    EnqueueStylus(input, HostStylusDown, sx, sy);
}

// Clamped rather than refused, so a drag that leaves the picture keeps moving along its edge. Only
// a change of screen pixel is queued: at factor 3, window moves inside one 3 x 3 block send
// nothing.
void StylusMotion(SdlInput* input, const ScreenLayout& layout, int source, int x, int y) {
    if (input->stylus != source) return;
    int sx, sy;
    WindowToScreenClamped(layout, x, y, &sx, &sy);
    if (sx != input->lastX || sy != input->lastY) EnqueueStylus(input, HostStylusMove, sx, sy);
}

// The release point goes out as a move first when it differs from the last one, so the up never
// jumps. The up carries that same point.
void StylusRelease(SdlInput* input, const ScreenLayout& layout, int source, int x, int y) {
    if (input->stylus != source) return;
    int sx, sy;
    WindowToScreenClamped(layout, x, y, &sx, &sy);
    if (sx != input->lastX || sy != input->lastY) EnqueueStylus(input, HostStylusMove, sx, sy);
    input->stylus = StylusFree;
    EnqueueStylus(input, HostStylusUp, sx, sy);
}

}  // namespace

// Not tied to the stylus. Consecutive hovers merge in EnqueueInput, so only the newest position
// waits in the queue.
void PointerHover(SdlInput* input, const ScreenLayout& layout, int x, int y) {
    int sx, sy;
    // Over the bars the pointer has left the picture.
    if (!WindowToScreen(layout, x, y, &sx, &sy)) sx = sy = -1;
    EnqueueInput(input, HostInput{HostPointerHover, sx, sy, 0, false});
}

namespace {

// Finger positions come normalised to the window; held to a sane range
// (NaN included) before they become ints.
int FingerCoordinate(float normalised, int size) {
    // Written as a negated comparison because every comparison with NaN is false, so NaN becomes
    // -1. With the value held to [-1, 2], a finger at 0.5 in a 480-wide window gives 240.
    if (!(normalised >= -1.0f)) normalised = -1.0f;
    if (normalised > 2.0f) normalised = 2.0f;
    return (int)(normalised * (float)size);
}

void FingerPoint(const SDL_TouchFingerEvent& touch, int windowWidth, int windowHeight, int* x, int* y) {
    *x = FingerCoordinate(touch.x, windowWidth);
    *y = FingerCoordinate(touch.y, windowHeight);
}

int KeyFor(SDL_Keycode sym) {
    // Letters become upper-case ASCII: SDLK_c gives 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    switch (sym) {
        case SDLK_LEFT: return KeyLeft;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_UP: return KeyUp;
        case SDLK_DOWN: return KeyDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyReturn;
        case SDLK_ESCAPE: return KeyEscape;
        case SDLK_PAGEUP: return KeyPageUp;
        case SDLK_PAGEDOWN: return KeyPageDown;
        case SDLK_F1: return KeyF1;
        // Zero means no key; TranslateInput queues nothing for it.
        default: return 0;
    }
}

}  // namespace

void ResetSdlInput(SdlInput* input) {
    input->stylus = StylusFree;
    input->finger = 0;
    // Minus one is never a clamped screen point, so it cannot match a real first point.
    input->lastX = input->lastY = -1;
    input->queueHead = input->queueCount = 0;
}

void EnqueueInput(SdlInput* input, const HostInput& item) {
    // Moves (and hovers) that pile up while the game is busy collapse into
    // the newest.
    if ((item.type == HostStylusMove || item.type == HostPointerHover) && input->queueCount > 0) {
        // The newest item sits count - 1 slots after the head, wrapping. With head 510 and count
        // 3, that is (510 + 2) % 512 = 0.
        HostInput& last = input->queue[(input->queueHead + input->queueCount - 1) % INPUT_QUEUE_SIZE];
        // Only an item of the same type is replaced. A move right after a down is queued, so the
        // down keeps its own point.
        if (last.type == item.type) {
            last = item;
            return;
        }
    }
    // When the queue is full, the new item is lost and the older ones are kept.
    if (input->queueCount == INPUT_QUEUE_SIZE) return;
    // Written at the slot after the newest one, wrapping past the end of the array.
    input->queue[(input->queueHead + input->queueCount) % INPUT_QUEUE_SIZE] = item;
    input->queueCount++;
}

// Items come out in the order they were added.
bool TakeInput(SdlInput* input, HostInput* item) {
    if (input->queueCount == 0) return false;
    *item = input->queue[input->queueHead];
    input->queueHead = (input->queueHead + 1) % INPUT_QUEUE_SIZE;
    input->queueCount--;
    return true;
}

void TranslateInput(SdlInput* input, const SDL_Event& event, const ScreenLayout& layout, int windowWidth,
                    int windowHeight) {
    int x, y;
    switch (event.type) {
        case SDL_QUIT:
            EnqueueInput(input, HostInput{HostQuit, 0, 0, 0, false});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch input arrives as finger events; SDL's mouse copies of it
            // would press a second time.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                // A release lost outside the window must not leave the
                // stylus down for good: the game would take no tap again.
                if (input->stylus == StylusMouse)
                    StylusRelease(input, layout, StylusMouse, event.button.x, event.button.y);
                // Ignored if another source holds the stylus.
                StylusPress(input, layout, StylusMouse, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL's mouse copies of touch are dropped here too; the finger cases handle touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The left button is up while the mouse holds the stylus, so its release was missed.
            // The stylus is released at this point.
            if (input->stylus == StylusMouse && !(event.motion.state & SDL_BUTTON_LMASK))
                StylusRelease(input, layout, StylusMouse, event.motion.x, event.motion.y);
            else if (input->stylus == StylusFree && !(event.motion.state & SDL_BUTTON_LMASK))
                PointerHover(input, layout, event.motion.x, event.motion.y);
            else
                StylusMotion(input, layout, StylusMouse, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                StylusRelease(input, layout, StylusMouse, event.button.x, event.button.y);
            break;
        case SDL_FINGERDOWN:
            // A second finger, or a finger while the mouse holds the stylus, presses nothing.
            if (input->stylus != StylusFree) break;
            FingerPoint(event.tfinger, windowWidth, windowHeight, &x, &y);
            StylusPress(input, layout, StylusFinger, x, y);
            // StylusPress may refuse a press in the bars. Then no finger is recorded.
            if (input->stylus == StylusFinger) input->finger = event.tfinger.fingerId;
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Only the finger that pressed moves the stylus.
            if (input->stylus != StylusFinger || event.tfinger.fingerId != input->finger) break;
            FingerPoint(event.tfinger, windowWidth, windowHeight, &x, &y);
            if (event.type == SDL_FINGERUP)
                StylusRelease(input, layout, StylusFinger, x, y);
            else
                StylusMotion(input, layout, StylusFinger, x, y);
            break;
        case SDL_KEYDOWN: {
            bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            int key = KeyFor(event.key.keysym.sym);
            // A held Ctrl+A must not open box after box.
            if (key && !(control && event.key.repeat))
                EnqueueInput(input, HostInput{HostKeyDown, 0, 0, key, control});
            break;
        }
        default:
            break;
    }
}
