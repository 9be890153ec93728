// Stylus, pointer and key input: which window a press, a move, a hover or a
// key goes to (capture, key focus, modal loops, the top bar's ok button),
// and the accelerators.
#include <vector>

#include "platform/host.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace {

// Accelerator table, stored with letter keys upper-cased by SetAccelerators. HandleKey consults it
// only while acceleratorTarget is live and no modal loop runs.
std::vector<Accelerator> accelerators;
// Window that receives the command of a matched accelerator. When this window goes,
// ForgetInputWindow empties the table with it.
Window* acceleratorTarget = nullptr;
Window* capture = nullptr;       // the window that got the stylus down
Window* heldCapture = nullptr;   // SetPointerCapture: takes all stylus input
Window* keyFocus = nullptr;
Window* hoverWindow = nullptr;   // the window the pointer hovers over
bool topBarPressed = false;      // the stylus went down on the ok button

// Finds the topmost visible child of parent under the screen point that takes input, recursing so
// the deepest control wins. Returns null when the point is outside parent's client area or no
// child covers it. The z-order list is bottom first, so it is walked from the end.
Window* ChildAt(Window* parent, int x, int y) {
    if (!RectContains(parent->clientRect, x, y)) return nullptr;
    const std::vector<Window*>& windows = WindowsInZOrder();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = *it;
        // Only direct children of parent are tried here; grandchildren are reached by the
        // recursive call below.
        if (w->owner != parent || !IsChild(w) || !w->visible || (w->style & StyleNoInput)) continue;
        if (!RectContains(ScreenRectOf(w), x, y)) continue;
        Window* deeper = ChildAt(w, x, y);
        return deeper ? deeper : w;
    }
    return nullptr;
}

// Returns the topmost visible top-level window whose screen rectangle, frame included, holds the
// point, or the deepest child under it. Hidden and StyleNoInput windows let the point through to
// what lies beneath. A hit on a popup's frame or caption still returns the popup, so callers check
// the client rect themselves.
Window* WindowAt(int x, int y) {
    const std::vector<Window*>& windows = WindowsInZOrder();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = *it;
        if (IsChild(w) || !w->visible || (w->style & StyleNoInput)) continue;
        if (!RectContains(ScreenRectOf(w), x, y)) continue;
        Window* child = ChildAt(w, x, y);
        return child ? child : w;
    }
    return nullptr;
}

// Turns the screen point into client coordinates. For example, a press at (100, 150) on a window
// whose client rect starts at (20, 40) arrives as (80, 110). A captured window gets negative
// values for moves left of or above it.
void PostStylus(Window* w, int type, int x, int y, uint32_t flags) {
    Event e{};
    e.type = type;
    e.x = x - w->clientRect.left;
    e.y = y - w->clientRect.top;
    e.flags = flags;
    // A storm of moves becomes its newest point.
    if (type == EventStylusMove || type == EventHover) {
        PostMergingEvent(w, e);
        return;
    }
    PostEvent(w, e);
}

// Letters are upper-cased so 'a' and 'A' both match an entry stored as 'A'. Key focus bypasses
// accelerators entirely. Otherwise, outside modal loops, a matching accelerator posts its command
// instead of a key event. Without a match, the key goes to the active window if it takes input.
void HandleKey(const HostInput& input) {
    int key = input.key;
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    Window* target = ActiveWindow();
    if (IsLiveWindow(keyFocus)) {
        target = keyFocus;
    } else if (!InModalLoop() && IsLiveWindow(acceleratorTarget)) {
        for (const Accelerator& a : accelerators) {
            // An entry matches when its plain flag differs from the Control state. Plain entries
            // fire only without Control, and the others only with Control held.
            if (a.key == key && a.plain != input.control) {
                PostCommand(acceleratorTarget, a.command);
                return;
            }
        }
    }
    if (!target || !AcceptsInput(target)) return;
    Event e{};
    e.type = EventKeyDown;
    e.code = key;
    e.flags = input.control ? KeyControl : 0;
    PostEvent(target, e);
}

// The hover pointer is cleared before the liveness check, so a window that has gone is simply
// forgotten and gets no event.
void SendHoverLeave() {
    Window* old = hoverWindow;
    hoverWindow = nullptr;
    if (!IsLiveWindow(old)) return;
    Event e{};
    e.type = EventHoverLeave;
    PostEvent(old, e);
}

// A held capture gets every hover, even off screen. Otherwise the point must be on screen and
// inside the found window's client area, so hovering a popup's caption counts as hovering nothing.
// A change of target sends the old window a leave before the new one's hover. Staying on one
// window sends repeated hovers with no leave.
void HandleHover(int x, int y) {
    Window* w = nullptr;
    if (IsLiveWindow(heldCapture)) {
        w = heldCapture;
    } else if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) {
        w = WindowAt(x, y);
        if (w && !RectContains(w->clientRect, x, y)) w = nullptr;
    }
    if (w && !AcceptsInput(w)) w = nullptr;
    if (w != hoverWindow) SendHoverLeave();
    if (!w) return;
    hoverWindow = w;
    PostStylus(w, EventHover, x, y, 0);
}

void HandleHostInput(const HostInput& input) {
    switch (input.type) {
    case HostStylusDown: {
        // Each press starts clean: an earlier capture or top-bar press is dropped, and hover ends
        // while the stylus is down.
        capture = nullptr;
        topBarPressed = false;
        SendHoverLeave();
        // A held capture takes the press wherever it lands, even on the top bar. If that window
        // does not accept input, the press goes nowhere.
        if (IsLiveWindow(heldCapture)) {
            if (!AcceptsInput(heldCapture)) return;
            capture = heldCapture;
            PostStylus(capture, EventStylusDown, input.x, input.y, StylusHeld);
            return;
        }
        // Presses on the top bar never reach a window. Only a press on the ok button of an active
        // window that shows one is remembered, to be judged at release.
        if (input.y >= 0 && input.y < TOP_BAR_HEIGHT) {
            Window* active = ActiveWindow();
            if (active && (active->style & StyleOkButton) &&
                RectContains(TopBarOkButtonRect(), input.x, input.y))
                topBarPressed = true;
            return;
        }
        Window* w = WindowAt(input.x, input.y);
        // A press on a frame, on a caption or on a window taking no input starts no capture, so
        // the moves and release that follow go nowhere.
        if (!w || !AcceptsInput(w) || !RectContains(w->clientRect, input.x, input.y)) return;
        capture = w;
        PostStylus(w, EventStylusDown, input.x, input.y, StylusHeld);
        return;
    }
    case HostStylusMove:
        if (!capture) return;
        // The captured window may have been disabled, or a modal loop started, since the press.
        // The press is then abandoned and no up is sent.
        if (!AcceptsInput(capture)) {
            capture = nullptr;
            return;
        }
        PostStylus(capture, EventStylusMove, input.x, input.y, StylusHeld);
        return;
    case HostStylusUp: {
        // The ok button fires only when both press and release land on it, and the window active
        // at release still shows the button.
        if (topBarPressed) {
            topBarPressed = false;
            Window* active = ActiveWindow();
            if (active && (active->style & StyleOkButton) && AcceptsInput(active) &&
                RectContains(TopBarOkButtonRect(), input.x, input.y))
                PostCommand(active, 1);
            return;
        }
        // The up goes to the window that got the down, wherever the stylus is lifted, in that
        // window's client coordinates.
        Window* w = capture;
        capture = nullptr;
        if (w && AcceptsInput(w)) PostStylus(w, EventStylusUp, input.x, input.y, 0);
        return;
    }
    case HostKeyDown:
        HandleKey(input);
        return;
    case HostQuit:
        PostQuit(0);
        return;
    case HostPointerHover:
        HandleHover(input.x, input.y);
        return;
    case HostActivate:
        // Brings the oldest living top-level window forward; with none, nothing happens.
        if (Window* w = OldestTopLevelWindow()) BringWindowToFront(w);
        return;
    default:
        return;
    }
}

}  // namespace

// Disabled windows, and everything outside the innermost modal window's
// family while a modal loop runs, take no stylus or keys.
bool AcceptsInput(Window* w) {
    if (!IsLiveWindow(w)) return false;
    // Walks from a control up its parents to the top-level window, failing at the first disabled
    // one. So a button in a disabled dialog takes no input even when the button itself is enabled.
    // The walk stops after 64 steps. The top-level window then passes when no modal runs, or when
    // it is the modal window or owned by it.
    int depth = 0;
    Window* top = w;
    while (true) {
        if (!top->enabled) return false;
        if (!IsChild(top) || !top->owner || depth++ >= 64) break;
        top = top->owner;
    }
    Window* modal = InnermostModalWindow();
    return !modal || top == modal || OwnedBy(top, modal);
}

// Drains the host's queue, clamping each position before routing it. The struct is zeroed between
// polls so fields a poll leaves unset do not carry over. Returns false as well when the host has
// no poll function.
bool TakeHostInput() {
    const Host* host = CurrentHost();
    if (!host->pollInput) return false;
    bool any = false;
    HostInput input{};
    while (host->pollInput(&input)) {
        any = true;
        input.x = ClampPosition(input.x);
        input.y = ClampPosition(input.y);
        HandleHostInput(input);
        input = HostInput{};
    }
    return any;
}

// Stylus, key, char and hover events count; EventHoverLeave does not.
bool IsInputEvent(int type) {
    return type == EventStylusDown || type == EventStylusMove || type == EventStylusUp ||
           type == EventKeyDown || type == EventChar || type == EventHover;
}


// With a window, drops the capture if it is that window or something it owns. With null, drops it
// only when the captured window no longer accepts input. Held capture and a top-bar press are left
// alone.
void DropStylusOf(Window* window) {
    if (!capture) return;
    if (window ? (capture == window || OwnedBy(capture, window)) : !AcceptsInput(capture)) capture = nullptr;
}

// Clears every routing pointer that names the departing window; losing the accelerator target also
// empties the table. topBarPressed names no window and is kept.
void ForgetInputWindow(Window* w) {
    if (acceleratorTarget == w) {
        acceleratorTarget = nullptr;
        accelerators.clear();
    }
    if (capture == w) capture = nullptr;
    if (heldCapture == w) heldCapture = nullptr;
    if (keyFocus == w) keyFocus = nullptr;
    if (hoverWindow == w) hoverWindow = nullptr;
}

// Puts every piece of routing state back to its startup value.
void ResetInput() {
    accelerators.clear();
    acceleratorTarget = nullptr;
    capture = nullptr;
    heldCapture = nullptr;
    keyFocus = nullptr;
    hoverWindow = nullptr;
    topBarPressed = false;
}

void SetPointerCapture(Window* window) {
    if (!IsLiveWindow(window)) return;
    // From now on presses, moves, releases and hovers go to this window wherever they land.
    heldCapture = window;
    // The press under way (the one that opened a menu) ends there too.
    if (capture) capture = window;
}

void ReleasePointerCapture(Window* window) {
    // Only the window holding the capture can release it, so a release from another window leaves
    // a newer capture in place.
    if (heldCapture != window) return;
    heldCapture = nullptr;
    if (capture == window) capture = nullptr;
}

// Returns null rather than a window that has since gone; KeyFocus below does the same.
Window* PointerCapture() { return IsLiveWindow(heldCapture) ? heldCapture : nullptr; }

void SetKeyFocus(Window* window) {
    if (IsLiveWindow(window)) keyFocus = window;
}

void ReleaseKeyFocus(Window* window) {
    if (keyFocus == window) keyFocus = nullptr;
}

Window* KeyFocus() { return IsLiveWindow(keyFocus) ? keyFocus : nullptr; }

// Replaces the whole table. A dead target, a null table or a count of zero or less leaves no
// target and an empty table. Entries are copied with letters upper-cased, so the caller's table
// need not outlive the call.
void SetAccelerators(Window* target, const Accelerator* table, int count) {
    accelerators.clear();
    acceleratorTarget = IsLiveWindow(target) ? target : nullptr;
    if (!acceleratorTarget || !table || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        Accelerator a = table[i];
        if (a.key >= 'a' && a.key <= 'z') a.key = a.key - 'a' + 'A';
        accelerators.push_back(a);
    }
}

// True when Control plus this key would fire an accelerator, that is, a non-plain entry with that
// key. A key without Control always gives false.
bool IsAcceleratorKey(int key, bool control) {
    if (!control || !IsLiveWindow(acceleratorTarget)) return false;
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    for (const Accelerator& a : accelerators)
        if (a.key == key && !a.plain) return true;
    return false;
}
