// The one-thread window system: windows and their z-order, the event queue,
// sending and posting, invalidation and paints, timers and the (nested)
// event loops. Stylus and key routing live in window_input.cpp.
//
// One round of the pump: take the host's input, handle the queue until it is
// empty, paint every dirty window (bottom first), then post the ticks of due
// timers. Ticks are handled in the next round and their repaints right after,
// so neither paints nor ticks can starve the other.
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/window_internal.h"

namespace {

// A class name registered once, with the handler CreateAppWindow uses when the caller gives none.
struct RegisteredClass {
    std::string name;
    EventHandler handler;
};

// An event waiting in the queue with the window it goes to; ForgetWindow removes every entry for a
// destroyed window.
struct QueuedEvent {
    Window* window;
    Event event;
};

// period and due are TickCount milliseconds; due is compared by wrapping subtraction, so the 2^32
// wrap does no harm. StartTimer keeps one entry per window and id.
struct Timer {
    Window* window;
    int id;
    uint32_t period;
    uint32_t due;
};

// Lives on RunModalLoop's stack and is in modalFrames only while that loop runs. done is set by
// EndModal, by ForgetWindow when the window goes, or by ResetWindowSystem, and it ends that loop.
struct ModalFrame {
    Window* window;
    bool done;
    intptr_t result;
};

// Frees only the bookkeeping and the record; callers free the surface first with FreeSurface.
void FreeRecord(Window* w) {
    delete w->bookkeeping;
    delete w;
}

// Destroyed records are kept this long before they are freed, so that a
// stale pointer held by a caller is not soon reused by a new window and
// mistaken for a live one.
constexpr size_t GRAVEYARD_LIMIT = 1024;
// A busy loop (a fast timer with slow paints) still shows frames this often.
constexpr uint32_t BUSY_PRESENT_INTERVAL_MS = 15;

// Searched by name; RegisterWindowClass refuses duplicates, so each name appears at most once.
std::vector<RegisteredClass> classes;
// Being in this list is what IsLiveWindow checks; new windows are appended on top, and only
// BringWindowToFront reorders them.
std::vector<Window*> windows;         // z-order, bottom first
std::vector<Window*> creationOrder;   // live windows, oldest first
// Owns the records of destroyed windows; whatever is left is freed when the
// program ends.
struct Graveyard {
    std::deque<Window*> records;
    ~Graveyard() {
        for (Window* w : records) FreeRecord(w);
    }
};
// A global, so its destructor frees the remaining records when the program ends.
Graveyard graveyard;
// First in, first out; PumpRound drains it, and timer ticks are appended only when it is empty.
std::deque<QueuedEvent> queue;
std::vector<Timer> timers;
std::vector<ModalFrame*> modalFrames;  // innermost last
bool quitRequested = false;
int exitCode = 0;
// Made by BeginPaint the first time it is asked to paint a dead window, then reused for later
// calls.
Surface* scratchSurface = nullptr;

const Colour WHITE = MakeColour(255, 255, 255);

// A null source copies as an empty string. Example: size 4 with the 4-byte source "abé" (a, b, C3,
// A9) gives length 3; source[3] is a continuation byte, so length drops to 2 and "ab" is copied.
void CopyText(char* dest, size_t size, const char* source) {
    if (!source) source = "";
    size_t length = std::strlen(source);
    if (length >= size) {
        length = size - 1;
        // Cut before a whole UTF-8 sequence, never inside one.
        while (length > 0 && ((unsigned char)source[length] & 0xC0) == 0x80) --length;
    }
    std::memcpy(dest, source, length);
    dest[length] = 0;
}

// Positions far off the screen are cut to this, so that no sum of a
// position, a size and a parent's offset can overflow.
constexpr int MAX_POSITION = 1 << 20;

// Takes int64_t so a width computed from two int edges cannot overflow before the clamp; a
// negative side becomes 0, which gives an empty rectangle.
int ClampSide(int64_t side) { return (int)std::clamp<int64_t>(side, 0, MAX_WINDOW_SIDE); }

// A rectangle from anyone: position and size cut to sane limits.
PixelRect SaneRect(int left, int top, int64_t width, int64_t height) {
    // After the clamps, right is at most 2^20 + 2048, so the sum fits in an int.
    left = ClampPosition(left);
    top = ClampPosition(top);
    return PixelRect{left, top, left + ClampSide(width), top + ClampSide(height)};
}

PixelRect Offset(const PixelRect& r, int dx, int dy) {
    return PixelRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The bounding box of both, which may also cover pixels that lie in neither.
PixelRect UnionRects(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}


int ClientWidth(const Window* w) { return w->clientRect.right - w->clientRect.left; }
int ClientHeight(const Window* w) { return w->clientRect.bottom - w->clientRect.top; }

// Screen rectangle and client rectangle from rect, for the window and its
// controls.
void UpdateGeometry(Window* w) {
    // A child's screen rectangle depends on its owner's clientRect, so the owner is settled first
    // and then each direct child, which recurses into its own children.
    PixelRect outer = ScreenRectOf(w);
    PixelRect client = outer;
    // Example: a popup at {0, 26, 240, 320} gets the client {1, 47, 239, 319}. The max calls keep
    // a popup smaller than its frame from getting a negative size.
    if (w->style & StylePopup) {
        client.left += POPUP_FRAME;
        client.right -= POPUP_FRAME;
        client.top += POPUP_FRAME + POPUP_CAPTION_HEIGHT;
        client.bottom -= POPUP_FRAME;
        client.right = std::max(client.right, client.left);
        client.bottom = std::max(client.bottom, client.top);
    }
    w->clientRect = client;
    for (Window* other : windows)
        if (other->owner == w && IsChild(other)) UpdateGeometry(other);
}

// Makes the backing surface match the client size, keeping what it showed.
void SizeSurface(Window* w) {
    // A zero-sized client still gets a 1 x 1 surface. If the size is unchanged, the surface is
    // kept with its contents.
    int width = std::max(1, ClientWidth(w));
    int height = std::max(1, ClientHeight(w));
    if (w->surface && w->backingBitmap && w->backingBitmap->width == width &&
        w->backingBitmap->height == height)
        return;
    DrawObject* bitmap = CreateBitmap(width, height);
    Surface* surface = CreateMemorySurface();
    SelectObject(surface, bitmap);
    FillSolidRect(surface, PixelRect{0, 0, width, height}, WHITE);
    // The old contents are copied to the top-left corner. A shrink crops them and a growth leaves
    // the new area white; the text settings carry over.
    if (w->surface) {
        Surface* old = w->surface;
        CopySurface(surface, 0, 0, width, height, old, 0, 0);
        surface->textColour = old->textColour;
        surface->transparentText = old->transparentText;
        surface->fontPixelHeight = old->fontPixelHeight;
        DeleteSurface(old);
        DeleteObject(w->backingBitmap);
    }
    w->surface = surface;
    w->backingBitmap = bitmap;
}

void FreeSurface(Window* w) {
    // The pointers are set to null, so a second call does nothing.
    if (w->surface) DeleteSurface(w->surface);
    if (w->backingBitmap) DeleteObject(w->backingBitmap);
    w->surface = nullptr;
    w->backingBitmap = nullptr;
}

// Climbs owner links only through children, stopping at the first window that is not a child. It
// takes at most 64 steps, so a loop in the owner links cannot hang it.
Window* TopLevelOf(Window* w) {
    int depth = 0;
    while (w && IsChild(w) && w->owner && depth++ < 64) w = w->owner;
    return w;
}

const Host* TheHost() { return CurrentHost(); }

// Only the innermost modal frame counts. If an outer frame is done, the inner loop keeps running
// until it ends too.
bool CurrentLoopShouldStop() {
    return quitRequested || (!modalFrames.empty() && modalFrames.back()->done);
}

// paintStarted is set by BeginPaint, which shows whether the handler began the paint.
void PaintWindowNow(Window* w) {
    w->bookkeeping->paintStarted = false;
    Event e{};
    e.type = EventPaint;
    SendEvent(w, e);
    // The paint handler may have destroyed the window.
    if (!IsLiveWindow(w)) return;
    // A handler that never began the paint has nothing to show; without this
    // the paint would be asked for forever.
    if (!w->bookkeeping->paintStarted) {
        w->dirty = false;
        w->eraseRequested = false;
    }
    MarkScreenChanged();
}

bool PaintDirtyWindows() {
    // Takes a snapshot, bottom first, because paint handlers may create, destroy or reorder
    // windows; each entry is checked again before it is painted.
    std::vector<Window*> dirty;
    for (Window* w : windows)
        if (w->dirty && w->visible) dirty.push_back(w);
    bool painted = false;
    for (Window* w : dirty) {
        if (!IsLiveWindow(w) || !w->dirty || !w->visible) continue;
        PaintWindowNow(w);
        painted = true;
    }
    return painted;
}

// A linear scan of the queue; this is what keeps at most one tick per timer waiting.
bool TickQueued(const Timer& t) {
    for (const QueuedEvent& q : queue)
        if (q.window == t.window && q.event.type == EventTimer && q.event.code == t.id) return true;
    return false;
}

bool PostDueTimers() {
    uint32_t now = TickCount();
    bool posted = false;
    for (size_t i = 0; i < timers.size(); ++i) {
        Timer& t = timers[i];
        // Wrapping compare. Example: now = 5 and due = 0xFFFFFFF0 give now - due = 21, so the
        // timer is due even across the wrap.
        if ((int32_t)(now - t.due) < 0) continue;
        // Next due time from now, not from the missed one: after a long pause
        // one tick arrives, not a pile of them.
        t.due = now + t.period;
        // A tick that is still waiting means no new tick is posted, though due has already moved
        // forward.
        if (TickQueued(t)) continue;
        Event e{};
        e.type = EventTimer;
        e.code = t.id;
        queue.push_back(QueuedEvent{t.window, e});
        posted = true;
    }
    return posted;
}

// One round; true when anything was done.
bool PumpRound() {
    // Host input first, so events it queues are handled in this same round.
    bool did = TakeHostInput();
    while (!queue.empty()) {
        // Checked before each event, so EndModal or PostQuit from a handler returns control at
        // once. The events left stay queued for the loop that continues.
        if (CurrentLoopShouldStop()) return true;
        // Copied before the pop, because the handler may change the queue.
        QueuedEvent q = queue.front();
        queue.pop_front();
        did = true;
        // Input events for a window that AcceptsInput rejects (disabled, or outside the innermost
        // modal window) are dropped, not delivered.
        if (IsInputEvent(q.event.type) && !AcceptsInput(q.window)) continue;
        SendEvent(q.window, q.event);
    }
    if (CurrentLoopShouldStop()) return did;
    if (PaintDirtyWindows()) did = true;
    // Ticks are posted only when painting left the queue empty. They are handled next round, and
    // their repaints follow right after.
    if (queue.empty() && PostDueTimers()) did = true;
    return did;
}

// Repeats rounds until one does nothing or the current loop must stop. While busy, the screen is
// still shown at most every 15 ms.
void RunUntilIdle() {
    while (!CurrentLoopShouldStop()) {
        bool did = PumpRound();
        PresentScreenIfChanged(BUSY_PRESENT_INTERVAL_MS);
        if (!did) break;
    }
}

// Shows everything painted before sleeping. The host waits up to the next timer's delay, and gets
// -1 when no timer runs.
void WaitForWork() {
    PresentScreenIfChanged(0);
    const Host* host = TheHost();
    if (host->waitForInput) host->waitForInput(NextTimerDelay());
}

// Removes every trace of w from the system's tables.
void ForgetWindow(Window* w) {
    // The window's queued events go. Events for other windows that name it as source keep going
    // but get a null source instead of a dangling pointer.
    queue.erase(std::remove_if(queue.begin(), queue.end(), [w](const QueuedEvent& q) { return q.window == w; }),
                queue.end());
    for (QueuedEvent& q : queue)
        if (q.event.source == w) q.event.source = nullptr;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [w](const Timer& t) { return t.window == w; }),
                 timers.end());
    // Any modal loop for this window ends with its current result.
    for (ModalFrame* frame : modalFrames)
        if (frame->window == w) frame->done = true;
    ForgetInputWindow(w);
    windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
    creationOrder.erase(std::remove(creationOrder.begin(), creationOrder.end(), w), creationOrder.end());
    // Windows still owned by it lose their owner, and children among them are hidden because their
    // position depended on the parent.
    for (Window* other : windows) {
        if (other->owner != w) continue;
        other->owner = nullptr;
        if (IsChild(other)) other->visible = false;  // a control without parent has no place
    }
}

// First in, first out: each record stays readable until 1024 later ones have been buried.
void Bury(Window* w) {
    graveyard.records.push_back(w);
    while (graveyard.records.size() > GRAVEYARD_LIMIT) {
        FreeRecord(graveyard.records.front());
        graveyard.records.pop_front();
    }
}

}  // namespace

// Keeps positions within ±2^20, so sums with sizes and offsets stay in int range.
int ClampPosition(int position) { return std::clamp(position, -MAX_POSITION, MAX_POSITION); }

bool IsChild(const Window* w) { return (w->style & StyleChild) != 0; }

// Strict ownership: w itself does not count. Follows any owner link, children or not, for at most
// 64 steps.
bool OwnedBy(const Window* w, const Window* owner) {
    int depth = 0;
    for (const Window* o = w->owner; o && depth < 64; o = o->owner, ++depth)
        if (o == owner) return true;
    return false;
}

// Skips finished frames and frames whose window is dead, and returns the window of the innermost
// remaining one.
Window* InnermostModalWindow() {
    for (auto it = modalFrames.rbegin(); it != modalFrames.rend(); ++it)
        if (!(*it)->done && IsLiveWindow((*it)->window)) return (*it)->window;
    return nullptr;
}

bool InModalLoop() { return !modalFrames.empty(); }

Window* OldestTopLevelWindow() {
    for (Window* w : creationOrder)
        if (!IsChild(w)) return w;
    return nullptr;
}

// Merges only with the very last queued entry. Two moves for one window in a row become one
// holding the newest event, but a move followed by an up stays as two events.
void PostMergingEvent(Window* window, const Event& event) {
    if (!IsLiveWindow(window)) return;
    if (!queue.empty()) {
        QueuedEvent& last = queue.back();
        if (last.window == window && last.event.type == event.type) {
            last.event = event;
            return;
        }
    }
    queue.push_back(QueuedEvent{window, event});
}

const std::vector<Window*>& WindowsInZOrder() { return windows; }

// Example: an owner's client origin at (1, 47) and a child rect {10, 5, 50, 25} give {11, 52, 51,
// 72}. A child with no owner keeps its rect as is.
PixelRect ScreenRectOf(const Window* w) {
    if (IsChild(w) && w->owner) return Offset(w->rect, w->owner->clientRect.left, w->owner->clientRect.top);
    return w->rect;
}

// Disjoint rectangles give an empty one with zero width or height, never a negative size.
PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool RectIsEmpty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool RectContains(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Fails for a null or empty name or for a name already taken; the first registration stands.
bool RegisterWindowClass(const WindowClass& windowClass) {
    if (!windowClass.name || !windowClass.name[0]) return false;
    for (const RegisteredClass& c : classes)
        if (c.name == windowClass.name) return false;
    classes.push_back(RegisteredClass{windowClass.name, windowClass.handler});
    return true;
}

Window* CreateAppWindow(const char* className, const char* title, uint32_t style, PixelRect rect, Window* owner,
                        EventHandler handler, void* userData) {
    // A dead owner is treated as none, so a child with a dead owner is refused.
    if (owner && !IsLiveWindow(owner)) owner = nullptr;
    if ((style & StyleChild) && !owner) return nullptr;
    if (!handler && className) {
        for (const RegisteredClass& c : classes)
            if (c.name == className) handler = c.handler;
    }
    bool child = (style & StyleChild) != 0;
    // Only top-level windows get the default area; an empty child rect stays empty.
    if (!child && ((style & StyleFullScreen) || RectIsEmpty(rect)))
        rect = PixelRect{0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT};
    rect = SaneRect(rect.left, rect.top, (int64_t)rect.right - rect.left, (int64_t)rect.bottom - rect.top);

    // Created hidden, so the EventCreate handler runs before the first show and its invalidation.
    Window* w = new Window{};
    w->bookkeeping = new WindowBookkeeping{};
    CopyText(w->className, sizeof w->className, className);
    CopyText(w->title, sizeof w->title, title);
    w->rect = rect;
    w->style = style;
    w->visible = false;
    w->enabled = true;
    w->owner = owner;
    w->handler = handler;
    w->userData = userData;
    // Entered in both tables before EventCreate, so the handler already sees a live window.
    windows.push_back(w);
    creationOrder.push_back(w);
    UpdateGeometry(w);
    SizeSurface(w);

    Event e{};
    e.type = EventCreate;
    intptr_t result = SendEvent(w, e);
    // The create handler may have destroyed the window itself.
    if (!IsLiveWindow(w)) return nullptr;
    if (result == -1) {
        DestroyAppWindow(w);
        return nullptr;
    }
    if (style & StyleVisible) ShowAppWindow(w, true);
    MarkScreenChanged();
    return w;
}

void DestroyAppWindow(Window* window) {
    // destroying stops re-entry from handlers and keeps the window out of the victim search below.
    if (!IsLiveWindow(window) || window->bookkeeping->destroying) return;
    window->bookkeeping->destroying = true;
    while (true) {
        Window* victim = nullptr;
        // Scans again after each destruction, newest first, because destroying one window can
        // destroy or create others.
        for (auto it = creationOrder.rbegin(); it != creationOrder.rend(); ++it) {
            if ((*it)->owner == window && !(*it)->bookkeeping->destroying) {
                victim = *it;
                break;
            }
        }
        if (!victim) break;
        DestroyAppWindow(victim);
    }
    Event e{};
    e.type = EventDestroy;
    SendEvent(window, e);
    // Cleared before the call, so release runs at most once even if it re-enters.
    if (window->release) {
        void (*release)(Window*) = window->release;
        window->release = nullptr;
        release(window);
    }
    ForgetWindow(window);
    FreeSurface(window);
    window->destroyed = true;
    window->visible = false;
    window->dirty = false;
    // Buried, not freed, so a caller's stale pointer still reads destroyed == true for a while.
    Bury(window);
    MarkScreenChanged();
}

// A linear search of the z-order; buried records are not in it.
bool IsLiveWindow(const Window* window) {
    if (!window) return false;
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

Window* FindWindowByClass(const char* className) {
    if (!className) return nullptr;
    for (Window* w : creationOrder)
        if (!w->bookkeeping->destroying && std::strcmp(w->className, className) == 0) return w;
    return nullptr;
}

bool ActivateRunningInstance(const char* className) {
    if (Window* w = FindWindowByClass(className)) {
        BringWindowToFront(w);
        return true;
    }
    const Host* host = TheHost();
    // The host is asked only when this process has no such window; without the hook or a name the
    // answer is false.
    return host->claimInstance && className ? host->claimInstance(className) : false;
}

void BringWindowToFront(Window* window) {
    if (!IsLiveWindow(window)) return;
    std::vector<Window*> staying, moving;
    // A stable partition: the moving windows keep their relative order and go on top. A child
    // moves alone; a top-level window takes everything it owns, directly or through others,
    // including their controls.
    for (Window* w : windows) {
        bool moves = w == window || (!IsChild(window) && OwnedBy(w, window));
        (moves ? moving : staying).push_back(w);
    }
    windows = staying;
    windows.insert(windows.end(), moving.begin(), moving.end());
    MarkScreenChanged();
}

std::vector<Window*> WindowsOwnedBy(const Window* owner) {
    std::vector<Window*> out;
    if (!IsLiveWindow(owner)) return out;
    for (Window* w : creationOrder)
        if (w->owner == owner && !w->bookkeeping->destroying) out.push_back(w);
    return out;
}

Window* ActiveWindow() {
    // The topmost top-level window that is visible, enabled, not being destroyed and not
    // StyleNoActivate.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = *it;
        if (IsChild(w) || !w->visible || !w->enabled || w->bookkeeping->destroying || (w->style & StyleNoActivate)) continue;
        return w;
    }
    return nullptr;
}

void ShowAppWindow(Window* window, bool show) {
    if (!IsLiveWindow(window) || window->visible == show) return;
    window->visible = show;
    // Showing marks the whole client area for painting with an erase; hiding releases the stylus
    // if this window held it.
    if (show) {
        InvalidateWindow(window, nullptr, true);
    } else {
        DropStylusOf(window);
    }
    MarkScreenChanged();
}

void EnableAppWindow(Window* window, bool enable) {
    if (!IsLiveWindow(window) || window->enabled == enable) return;
    window->enabled = enable;
    if (!enable) DropStylusOf(nullptr);
    MarkScreenChanged();
}

void SetWindowTitle(Window* window, const char* title) {
    if (!IsLiveWindow(window)) return;
    CopyText(window->title, sizeof window->title, title);
    MarkScreenChanged();
}

PixelRect GetClientRect(const Window* window) {
    if (!IsLiveWindow(window)) return PixelRect{0, 0, 0, 0};
    // Client coordinates with origin (0, 0); a dead window gives an empty rectangle.
    return PixelRect{0, 0, ClientWidth(window), ClientHeight(window)};
}

PixelRect GetWindowRect(const Window* window) {
    if (!IsLiveWindow(window)) return PixelRect{0, 0, 0, 0};
    return ScreenRectOf(window);
}

PixelPoint ScreenToClient(const Window* window, PixelPoint point) {
    if (!IsLiveWindow(window)) return point;
    // Example: with the client origin at (1, 47), the screen point (10, 50) becomes (9, 3).
    return PixelPoint{ClampPosition(point.x) - window->clientRect.left,
                      ClampPosition(point.y) - window->clientRect.top};
}

void MoveAppWindow(Window* window, int x, int y, int width, int height, bool repaint) {
    if (!IsLiveWindow(window)) return;
    window->rect = SaneRect(x, y, width, height);
    UpdateGeometry(window);
    SizeSurface(window);
    // Children of the window at any depth moved with it, so their surfaces are resized as well.
    for (Window* w : windows)
        if (w == window || (IsChild(w) && OwnedBy(w, window))) SizeSurface(w);
    // A dirty area from before may now lie outside the client area.
    if (window->dirty) {
        window->dirtyRect = IntersectRects(window->dirtyRect, GetClientRect(window));
        if (RectIsEmpty(window->dirtyRect)) window->dirty = false;
    }
    if (repaint) InvalidateWindow(window, nullptr, true);
    MarkScreenChanged();
}

void SetWindowStyle(Window* window, uint32_t style) {
    if (!IsLiveWindow(window)) return;
    window->style = style;
    // A full-screen style forces the rectangle; dropping the flag later keeps that rectangle.
    if (!IsChild(window) && (style & StyleFullScreen))
        window->rect = PixelRect{0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT};
    UpdateGeometry(window);
    SizeSurface(window);
    for (Window* w : windows)
        if (IsChild(w) && OwnedBy(w, window)) SizeSurface(w);
    InvalidateWindow(window, nullptr, true);
    MarkScreenChanged();
}


void PostEvent(Window* window, const Event& event) {
    if (!IsLiveWindow(window)) return;
    // No merging: every posted event is delivered in order.
    queue.push_back(QueuedEvent{window, event});
}

intptr_t SendEvent(Window* window, const Event& event) {
    if (!IsLiveWindow(window)) return 0;
    // A handler replaces the default handling entirely and must call DefaultHandling itself for
    // the events it leaves alone.
    return window->handler ? window->handler(window, event) : DefaultHandling(window, event);
}

void PostCommand(Window* window, int command) {
    Event e{};
    e.type = EventCommand;
    e.code = command;
    PostEvent(window, e);
}

intptr_t DefaultHandling(Window* window, const Event& event) {
    if (!IsLiveWindow(window)) return 0;
    switch (event.type) {
    case EventClose:
        DestroyAppWindow(window);
        return 0;
    case EventSetText:
        SetWindowTitle(window, (const char*)event.data);
        return 1;
    case EventEraseBackground:
        FillSolidRect(window->surface, GetClientRect(window), WHITE);
        return 1;
    case EventPaint: {
        PixelRect dirty;
        // Beginning and ending the paint clears the dirty state and runs the requested erase.
        BeginPaint(window, &dirty);
        EndPaint(window);
        return 0;
    }
    default:
        return 0;
    }
}

void InvalidateWindow(Window* window, const PixelRect* rect, bool erase) {
    if (!IsLiveWindow(window)) return;
    PixelRect client = GetClientRect(window);
    PixelRect area = rect ? IntersectRects(*rect, client) : client;
    if (RectIsEmpty(area)) return;
    // Example: dirty {0, 0, 10, 10} plus {20, 20, 30, 30} gives {0, 0, 30, 30}. The erase request
    // stays set until BeginPaint.
    window->dirtyRect = window->dirty ? UnionRects(window->dirtyRect, area) : area;
    window->dirty = true;
    window->eraseRequested = window->eraseRequested || erase;
}

void UpdateAppWindow(Window* window) {
    if (!IsLiveWindow(window) || !window->dirty || !window->visible) return;
    PaintWindowNow(window);
}

Surface* BeginPaint(Window* window, PixelRect* dirty) {
    if (!IsLiveWindow(window)) {
        if (dirty) *dirty = PixelRect{0, 0, 0, 0};
        if (!scratchSurface) {
            scratchSurface = CreateMemorySurface();
            SelectObject(scratchSurface, CreateBitmap(1, 1));
        }
        return scratchSurface;
    }
    window->bookkeeping->paintStarted = true;
    // Outside a paint the clip area is empty, so nothing drawn shows.
    PixelRect area = window->dirty ? window->dirtyRect : PixelRect{0, 0, 0, 0};
    bool erase = window->dirty && window->eraseRequested;
    // Cleared before the erase, so a request made from here on paints again.
    window->dirty = false;
    window->eraseRequested = false;
    window->dirtyRect = PixelRect{0, 0, 0, 0};
    SetClipRect(window->surface, area);
    if (erase) {
        Event e{};
        e.type = EventEraseBackground;
        e.surface = window->surface;
        SendEvent(window, e);
        // If the erase handler destroyed the window, the call takes the dead-window branch and
        // returns the scratch surface with an empty area.
        if (!IsLiveWindow(window)) return BeginPaint(window, dirty);
    }
    if (dirty) *dirty = area;
    MarkScreenChanged();
    return window->surface;
}

void EndPaint(Window* window) {
    if (!IsLiveWindow(window)) return;
    ClearClip(window->surface);
    MarkScreenChanged();
}

void StartTimer(Window* window, int id, uint32_t periodMs) {
    if (!IsLiveWindow(window)) return;
    // The period is kept between 1 and 2^31 - 1, so due stays within the range the signed compare
    // can read. A period of 0 becomes 1 ms.
    periodMs = std::clamp<uint32_t>(periodMs, 1, 0x7FFFFFFF);
    uint32_t due = TickCount() + periodMs;
    for (Timer& t : timers) {
        if (t.window == window && t.id == id) {
            t.period = periodMs;
            t.due = due;
            return;
        }
    }
    timers.push_back(Timer{window, id, periodMs, due});
}

void StopTimer(Window* window, int id) {
    // Works for dead windows too; a tick already queued for this timer is removed along with it.
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window && t.id == id; }),
                 timers.end());
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [&](const QueuedEvent& q) {
                                   return q.window == window && q.event.type == EventTimer && q.event.code == id;
                               }),
                queue.end());
}

bool TimerRunning(const Window* window, int id) {
    for (const Timer& t : timers)
        if (t.window == window && t.id == id) return true;
    return false;
}

uint32_t TickCount() {
    const Host* host = TheHost();
    // Without a host clock this is always 0.
    return host->tickCount ? host->tickCount() : 0;
}

void Pause(uint32_t ms) {
    PresentScreenIfChanged(0);
    const Host* host = TheHost();
    if (host->pause) host->pause(ms);
}


int RunEventLoop() {
    // quitRequested is cleared only by ResetWindowSystem, so a second call returns at once.
    while (!quitRequested) {
        RunUntilIdle();
        if (quitRequested) break;
        WaitForWork();
    }
    return exitCode;
}

void PostQuit(int code) {
    if (quitRequested) return;  // the first request's code stands
    quitRequested = true;
    exitCode = code;
}

bool QuitRequested() { return quitRequested; }

intptr_t RunModalLoop(Window* window) {
    // modalRunning refuses a second loop for the same window. If EndModal came first, the frame
    // starts done with that result and the loop is skipped.
    if (!IsLiveWindow(window) || window->bookkeeping->modalRunning) return 0;
    ModalFrame frame{window, window->bookkeeping->modalDone, window->bookkeeping->modalDone ? window->bookkeeping->modalResult : 0};
    Window* owner = IsLiveWindow(window->owner) ? TopLevelOf(window->owner) : nullptr;
    // The owner's top-level window is disabled only if it was enabled, and only then enabled again
    // afterwards.
    bool reenable = owner && owner->enabled;
    if (reenable) EnableAppWindow(owner, false);
    window->bookkeeping->modalRunning = true;
    modalFrames.push_back(&frame);
    while (!frame.done && !quitRequested) {
        RunUntilIdle();
        if (frame.done || quitRequested) break;
        WaitForWork();
    }
    // The frame lives on this stack, so it must leave modalFrames before the return.
    modalFrames.erase(std::remove(modalFrames.begin(), modalFrames.end(), &frame), modalFrames.end());
    if (IsLiveWindow(window)) {
        window->bookkeeping->modalRunning = false;
        // modalDone is reset so that the next loop waits again.
        window->bookkeeping->modalDone = false;
        window->bookkeeping->modalResult = frame.result;
    }
    if (reenable && IsLiveWindow(owner)) EnableAppWindow(owner, true);
    return frame.result;
}

void EndModal(Window* window, intptr_t result) {
    if (!IsLiveWindow(window)) return;
    // Recorded even when no loop runs yet, so a later RunModalLoop returns at once. Every
    // unfinished frame for the window ends.
    window->bookkeeping->modalDone = true;
    window->bookkeeping->modalResult = result;
    for (ModalFrame* frame : modalFrames) {
        if (frame->window == window && !frame->done) {
            frame->done = true;
            frame->result = result;
        }
    }
}

bool PumpPending() {
    if (quitRequested) return false;
    RunUntilIdle();
    return !quitRequested;
}

int NextTimerDelay() {
    if (timers.empty()) return -1;
    uint32_t now = TickCount();
    int32_t best = 0x7FFFFFFF;
    // A timer that is overdue gives a negative difference, which becomes 0.
    for (const Timer& t : timers) best = std::min(best, (int32_t)(t.due - now));
    return std::max(best, 0);
}

void ResetWindowSystem() {
    // Out of the tables first: whatever a release does sees no live window.
    std::vector<Window*> all = windows;
    windows.clear();
    creationOrder.clear();
    // No EventDestroy is sent: only release runs, then the surface and the record are freed.
    for (Window* w : all) {
        if (w->release) w->release(w);
        FreeSurface(w);
        FreeRecord(w);
    }
    for (Window* w : graveyard.records) FreeRecord(w);
    graveyard.records.clear();
    classes.clear();
    queue.clear();
    timers.clear();
    // Any modal loops still on the stack end once control returns to them.
    for (ModalFrame* frame : modalFrames) frame->done = true;
    modalFrames.clear();
    ResetInput();
    quitRequested = false;
    exitCode = 0;
    ResetScreen();
}
