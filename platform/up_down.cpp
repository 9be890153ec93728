// The up-down control: the lower arrow (left or down) steps back, the other
// forward; the position stays inside the range and nothing is reported
// when a step would leave it.
#include "platform/up_down.h"
#include "platform/window_internal.h"

#include <algorithm>

#include "platform/controls_look.h"

namespace {

// The id of the repeat timer, used to start and stop it.
constexpr int REPEAT_TIMER = 1;

// Allocated by CreateUpDown, reached through userData and deleted by Release.
struct UpDownState {
    uint32_t style;
    int low, high, position;
    // pressed stays set until the stylus lifts. pressedIn goes false while the stylus is dragged
    // off that half; repeats then keep ticking but do not step.
    int pressed;  // -1 back, +1 forward, 0 none
    bool pressedIn;
};

intptr_t UpDownHandler(Window* w, const Event& e);

// Returns null for any window that is not a live up-down, so the public setters ignore other
// windows.
UpDownState* StateOf(const Window* w) {
    if (!IsLiveWindow(w) || w->handler != UpDownHandler) return nullptr;
    return (UpDownState*)w->userData;
}

// Side -1 is the left half, or the lower half when vertical. With an odd size the forward half
// gets the extra pixel: a width of 15 gives back 0 to 7 and forward 7 to 15.
PixelRect Half(const Window* w, const UpDownState* st, int side) {
    PixelRect r = GetClientRect(w);
    if (st->style & UpDownHorizontal) {
        int mid = r.right / 2;
        return side < 0 ? PixelRect{0, 0, mid, r.bottom} : PixelRect{mid, 0, r.right, r.bottom};
    }
    int mid = r.bottom / 2;
    return side > 0 ? PixelRect{0, 0, r.right, mid} : PixelRect{0, mid, r.right, r.bottom};
}

// A point in neither half gives 0, which arms nothing.
int SideAt(const Window* w, const UpDownState* st, int x, int y) {
    if (RectContains(Half(w, st, -1), x, y)) return -1;
    if (RectContains(Half(w, st, 1), x, y)) return 1;
    return 0;
}

void Step(Window* w, UpDownState* st, int direction) {
    // At a limit the clamp returns the same position and nothing is reported. For example, with
    // range 0 to 5 and position 5, a forward step stays at 5.
    int next = std::clamp(st->position + direction, st->low, st->high);
    if (next == st->position) return;
    st->position = next;
    Event e{};
    e.type = (st->style & UpDownHorizontal) ? EventHScroll : EventVScroll;
    e.code = ScrollThumbPosition;
    e.data = next;
    e.source = w;
    if (w->owner) SendEvent(w->owner, e);
}

void Paint(Window* w, UpDownState* st) {
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    bool horizontal = (st->style & UpDownHorizontal) != 0;
    for (int side : {-1, 1}) {
        PixelRect r = Half(w, st, side);
        // Growing one half by a pixel makes the two frames share one middle line instead of
        // drawing two.
        if (side > 0 && horizontal) r.left -= 1;  // the halves share their middle line
        if (side < 0 && !horizontal) r.top -= 1;
        bool down = st->pressed == side && st->pressedIn;
        DrawFramedRect(s, r, CONTROL_FRAME, down ? CONTROL_PRESSED : CONTROL_FACE);
        int direction = horizontal ? (side < 0 ? KeyLeft : KeyRight) : (side < 0 ? KeyDown : KeyUp);
        // An arrow is drawn in the frame colour when its step would leave the range.
        bool possible = side < 0 ? st->position > st->low : st->position < st->high;
        DrawArrowGlyph(s, r, direction, possible ? CONTROL_BLACK : CONTROL_FRAME);
    }
    EndPaint(w);
}

intptr_t UpDownHandler(Window* w, const Event& e) {
    UpDownState* st = (UpDownState*)w->userData;
    if (!st) return DefaultHandling(w, e);
    switch (e.type) {
    case EventPaint:
        Paint(w, st);
        return 0;
    case EventEraseBackground:
        return 1;
    case EventStylusDown:
        st->pressed = SideAt(w, st, e.x, e.y);
        st->pressedIn = st->pressed != 0;
        if (st->pressed) {
            // A press steps at once. The first repeat follows after REPEAT_FIRST_MS; the timer
            // case then re-arms it with REPEAT_PERIOD_MS.
            Step(w, st, st->pressed);
            StartTimer(w, REPEAT_TIMER, REPEAT_FIRST_MS);
        }
        InvalidateWindow(w, nullptr, false);
        return 0;
    case EventStylusMove:
        if (st->pressed) {
            bool in = SideAt(w, st, e.x, e.y) == st->pressed;
            // Repaints only when the stylus crosses into or out of the pressed half.
            if (in != st->pressedIn) InvalidateWindow(w, nullptr, false);
            st->pressedIn = in;
        }
        return 0;
    case EventStylusUp:
        st->pressed = 0;
        StopTimer(w, REPEAT_TIMER);
        InvalidateWindow(w, nullptr, false);
        return 0;
    case EventTimer:
        if (st->pressed && st->pressedIn) Step(w, st, st->pressed);
        if (st->pressed) StartTimer(w, REPEAT_TIMER, REPEAT_PERIOD_MS);
        else StopTimer(w, REPEAT_TIMER);
        InvalidateWindow(w, nullptr, false);
        return 0;
    case EventKeyDown: {
        // Returns 1 only for the two arrow keys this control uses.
        if (!(st->style & UpDownArrowKeys)) return 0;
        bool horizontal = (st->style & UpDownHorizontal) != 0;
        int back = horizontal ? KeyLeft : KeyDown, forward = horizontal ? KeyRight : KeyUp;
        if (e.code != back && e.code != forward) return 0;
        Step(w, st, e.code == back ? -1 : 1);
        InvalidateWindow(w, nullptr, false);
        return 1;
    }
    default:
        return DefaultHandling(w, e);
    }
}

void Release(Window* w) {
    delete (UpDownState*)w->userData;
    w->userData = nullptr;
}

}  // namespace

Window* CreateUpDown(Window* parent, int id, PixelRect rect, uint32_t style) {
    // The range starts at 0 to 0, so steps do nothing until UpDownSetRange is called.
    UpDownState* st = new UpDownState{style, 0, 0, 0, 0, false};
    Window* w = CreateAppWindow("UpDown", "", StyleChild | StyleVisible, rect, parent, UpDownHandler, st);
    if (!w) {
        // release is not set yet, so the state has to be deleted here.
        delete st;
        return nullptr;
    }
    w->userValue = id;
    w->release = Release;
    return w;
}

void UpDownSetRange(Window* w, int low, int high) {
    UpDownState* st = StateOf(w);
    if (!st) return;
    // Reversed bounds are swapped: (10, 2) gives 2 to 10, and the position is then clamped into
    // it. Nothing is reported to the owner.
    st->low = std::min(low, high);
    st->high = std::max(low, high);
    st->position = std::clamp(st->position, st->low, st->high);
    InvalidateWindow(w, nullptr, false);
}

void UpDownSetPosition(Window* w, int position) {
    UpDownState* st = StateOf(w);
    if (!st) return;
    st->position = std::clamp(position, st->low, st->high);
    InvalidateWindow(w, nullptr, false);
}

int UpDownPosition(const Window* w) {
    UpDownState* st = StateOf(w);
    return st ? st->position : 0;
}
