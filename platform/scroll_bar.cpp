// The scroll bar. Pressing an arrow asks for a line, pressing the track a
// page (towards the stylus), both repeated while held; dragging the thumb
// reports where it is, letting go reports where it ended; every press ends
// with ScrollEnd. The arrow keys and Page Up/Down, offered by the dialog,
// ask for lines and pages.
#include "platform/scroll_bar.h"
#include "platform/window_internal.h"

#include <algorithm>

#include "platform/controls_look.h"

namespace {

// Timer id used both for the first delay and for each repeat.
constexpr int REPEAT_TIMER = 1;

// The order must match the requests table in Ask, which is indexed by these values.
enum Part { PartNone, PartLineUp, PartLineDown, PartPageUp, PartPageDown, PartThumb };

// Pressed holds a Part. pressedIn says whether the stylus is still over that part. lastY lets the
// timer re-test the part. The zero-initialised range 0..0 has no thumb.
struct ScrollBarState {
    int low, high, position;
    int pressed;       // Part held by the stylus
    bool pressedIn;
    int dragPosition;  // while the thumb is dragged
    int grabOffset;    // stylus y minus the thumb's top when it was taken
    int lastY;
};

intptr_t ScrollBarHandler(Window* w, const Event& e);

// Returns null for a dead window or for a window that is not a scroll bar.
ScrollBarState* StateOf(const Window* w) {
    if (!IsLiveWindow(w) || w->handler != ScrollBarHandler) return nullptr;
    return (ScrollBarState*)w->userData;
}

// Arrows are square at the bar's width, but no taller than half the height so both fit. The thumb
// is the same height.
int ArrowSize(const Window* w) {
    PixelRect r = GetClientRect(w);
    return std::min(r.right, r.bottom / 2);
}

bool HasThumb(const ScrollBarState* st) { return st->high > st->low; }

// The thumb's top for a position, in client pixels.
int ThumbTop(const Window* w, const ScrollBarState* st, int position) {
    int arrow = ArrowSize(w);
    // Travel is the height minus two arrows and the thumb. For example, a 16-wide, 100-tall bar
    // has travel 52. With range 0..10 and position 5, the thumb's top is 16 + 5*52/10 = 42. The
    // 64-bit product keeps large ranges from overflowing.
    int travel = GetClientRect(w).bottom - 2 * arrow - arrow;
    if (!HasThumb(st) || travel <= 0) return arrow;
    return arrow + (int)((int64_t)(position - st->low) * travel / (st->high - st->low));
}

int PartAt(const Window* w, const ScrollBarState* st, int x, int y) {
    PixelRect r = GetClientRect(w);
    // The arrows are tested before the thumb. The track reports nothing when the range has no
    // thumb. The timer passes x 0, since only y decides the part.
    if (x < 0 || x >= r.right || y < 0 || y >= r.bottom) return PartNone;
    int arrow = ArrowSize(w);
    if (y < arrow) return PartLineUp;
    if (y >= r.bottom - arrow) return PartLineDown;
    if (!HasThumb(st)) return PartNone;
    int top = ThumbTop(w, st, st->position);
    if (y < top) return PartPageUp;
    if (y >= top + arrow) return PartPageDown;
    return PartThumb;
}

// The event goes to the owner. Without one it is dropped. Source tells the owner which bar sent
// it.
void Notify(Window* w, int request, int position) {
    Event e{};
    e.type = EventVScroll;
    e.code = request;
    e.data = position;
    e.source = w;
    if (w->owner) SendEvent(w->owner, e);
}

void Ask(Window* w, ScrollBarState* st, int part) {
    static const int requests[] = {-1, ScrollLineUp, ScrollLineDown, ScrollPageUp, ScrollPageDown, -1};
    if (part > PartNone && part < PartThumb) Notify(w, requests[part], st->position);
}

void Paint(Window* w, ScrollBarState* st) {
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect r = GetClientRect(w);
    int arrow = ArrowSize(w);
    DrawFramedRect(s, r, CONTROL_FRAME, CONTROL_TRACK);
    bool thumb = HasThumb(st);
    PixelRect up{0, 0, r.right, arrow}, down{0, r.bottom - arrow, r.right, r.bottom};
    DrawFramedRect(s, up, CONTROL_FRAME, st->pressed == PartLineUp && st->pressedIn ? CONTROL_PRESSED : CONTROL_FACE);
    DrawFramedRect(s, down, CONTROL_FRAME,
                   st->pressed == PartLineDown && st->pressedIn ? CONTROL_PRESSED : CONTROL_FACE);
    DrawArrowGlyph(s, up, KeyUp, thumb ? CONTROL_BLACK : CONTROL_FRAME);
    DrawArrowGlyph(s, down, KeyDown, thumb ? CONTROL_BLACK : CONTROL_FRAME);
    if (thumb) {
        int top = ThumbTop(w, st, st->pressed == PartThumb ? st->dragPosition : st->position);
        PixelRect t{0, top - 1, r.right, top + arrow + 1};
        if (st->pressed == PartPageUp && st->pressedIn) FillSolidRect(s, PixelRect{1, arrow, r.right - 1, top}, CONTROL_FRAME);
        if (st->pressed == PartPageDown && st->pressedIn)
            FillSolidRect(s, PixelRect{1, t.bottom, r.right - 1, r.bottom - arrow}, CONTROL_FRAME);
        DrawFramedRect(s, t, CONTROL_FRAME, st->pressed == PartThumb ? CONTROL_PRESSED : CONTROL_FACE);
        // Three grip lines across the middle of the thumb.
        int mid = (t.top + t.bottom) / 2;
        for (int dy = -2; dy <= 2; dy += 2) FillSolidRect(s, PixelRect{5, mid + dy, r.right - 5, mid + dy + 1}, CONTROL_FRAME);
    }
    EndPaint(w);
}

// The inverse of ThumbTop, rounded to the nearest position by adding travel/2. For example, top
// 42, travel 52 and span 10 give offset 26, so (260+26)/52 = 5. Tops beyond the track are clamped
// to its ends.
int PositionForThumbTop(const Window* w, const ScrollBarState* st, int top) {
    int arrow = ArrowSize(w);
    int travel = GetClientRect(w).bottom - 3 * arrow;
    if (travel <= 0) return st->low;
    int64_t span = st->high - st->low;
    int64_t offset = std::clamp(top - arrow, 0, travel);
    return st->low + (int)((offset * span + travel / 2) / travel);
}

intptr_t ScrollBarHandler(Window* w, const Event& e) {
    ScrollBarState* st = (ScrollBarState*)w->userData;
    // After Release, the state is null and every event falls to default handling.
    if (!st) return DefaultHandling(w, e);
    switch (e.type) {
    case EventPaint:
        Paint(w, st);
        return 0;
    case EventEraseBackground:
        return 1;
    case EventStylusDown: {
        st->pressed = PartAt(w, st, e.x, e.y);
        st->pressedIn = st->pressed != PartNone;
        st->lastY = e.y;
        if (st->pressed == PartThumb) {
            st->dragPosition = st->position;
            // The grab offset keeps the thumb from jumping so that its top sits under the stylus.
            st->grabOffset = e.y - ThumbTop(w, st, st->position);
        } else if (st->pressed != PartNone) {
            Ask(w, st, st->pressed);
            // An arrow or page press asks once at once. Liveness is checked again because the
            // owner has been told in between.
            if (IsLiveWindow(w)) StartTimer(w, REPEAT_TIMER, REPEAT_FIRST_MS);
        }
        InvalidateWindow(w, nullptr, false);
        return 0;
    }
    case EventStylusMove:
        st->lastY = e.y;
        if (st->pressed == PartThumb) {
            int position = PositionForThumbTop(w, st, e.y - st->grabOffset);
            // A notification goes out only when the rounded position actually changes.
            if (position != st->dragPosition) {
                st->dragPosition = position;
                Notify(w, ScrollThumbTrack, position);
                InvalidateWindow(w, nullptr, false);
            }
        } else if (st->pressed != PartNone) {
            // A page press holds only while the stylus stays on that side of the thumb.
            bool in = PartAt(w, st, e.x, e.y) == st->pressed;
            if (in != st->pressedIn) InvalidateWindow(w, nullptr, false);
            st->pressedIn = in;
        }
        return 0;
    case EventStylusUp: {
        int pressed = st->pressed;
        // The press is cleared before notifying. ScrollEnd carries whatever position the owner has
        // set by then, wherever the stylus was lifted.
        st->pressed = PartNone;
        StopTimer(w, REPEAT_TIMER);
        InvalidateWindow(w, nullptr, false);
        if (pressed == PartThumb) Notify(w, ScrollThumbPosition, st->dragPosition);
        if (pressed != PartNone && IsLiveWindow(w)) Notify(w, ScrollEnd, st->position);
        return 0;
    }
    case EventTimer:
        if (st->pressed == PartNone || st->pressed == PartThumb) {
            StopTimer(w, REPEAT_TIMER);
            return 0;
        }
        // A page press stops repeating once the thumb, moved by the owner, reaches the stylus and
        // PartAt turns to the thumb.
        if (st->pressedIn && PartAt(w, st, 0, st->lastY) == st->pressed) Ask(w, st, st->pressed);
        if (IsLiveWindow(w)) StartTimer(w, REPEAT_TIMER, REPEAT_PERIOD_MS);
        InvalidateWindow(w, nullptr, false);
        return 0;
    case EventKeyDown: {
        int part = e.code == KeyUp ? PartLineUp : e.code == KeyDown ? PartLineDown
                 : e.code == KeyPageUp ? PartPageUp : e.code == KeyPageDown ? PartPageDown : PartNone;
        // Other keys return 0, unhandled; these four return 1 after one request and a ScrollEnd.
        if (part == PartNone) return 0;
        Ask(w, st, part);
        if (IsLiveWindow(w)) Notify(w, ScrollEnd, st->position);
        return 1;
    }
    default:
        return DefaultHandling(w, e);
    }
}

// Frees the state and nulls userData so later events see no state.
void Release(Window* w) {
    delete (ScrollBarState*)w->userData;
    w->userData = nullptr;
}

}  // namespace

Window* CreateScrollBar(Window* parent, int id, PixelRect rect) {
    ScrollBarState* st = new ScrollBarState{};
    Window* w = CreateAppWindow("ScrollBar", "", StyleChild | StyleVisible, rect, parent, ScrollBarHandler, st);
    // If the window cannot be created, the state is freed here and null is returned.
    if (!w) {
        delete st;
        return nullptr;
    }
    w->userValue = id;
    w->release = Release;
    return w;
}

void ScrollBarSetRange(Window* w, int low, int high, bool redraw) {
    ScrollBarState* st = StateOf(w);
    if (!st) return;
    st->low = low;
    st->high = high;
    // The position is pulled into the new range; an empty range puts it at low. For example,
    // position 50 with the range 0..20 becomes 20.
    st->position = high >= low ? std::clamp(st->position, low, high) : low;
    if (redraw) InvalidateWindow(w, nullptr, false);
}

void ScrollBarSetPosition(Window* w, int position, bool redraw) {
    ScrollBarState* st = StateOf(w);
    if (!st) return;
    st->position = st->high >= st->low ? std::clamp(position, st->low, st->high) : st->low;
    if (redraw) InvalidateWindow(w, nullptr, false);
}

int ScrollBarPosition(const Window* w) {
    ScrollBarState* st = StateOf(w);
    // Returns 0 for anything that is not a live scroll bar.
    return st ? st->position : 0;
}

void ScrollBarRange(const Window* w, int* low, int* high) {
    ScrollBarState* st = StateOf(w);
    if (low) *low = st ? st->low : 0;
    if (high) *high = st ? st->high : 0;
}
