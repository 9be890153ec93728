// The one-thread window system of the emulated hand-held: windows with
// screen rectangles, an event queue, paints made when the queue is empty,
// timers, modal loops, accelerators and the screen they are composed onto.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

constexpr int SCREEN_WIDTH = 240;
constexpr int SCREEN_HEIGHT = 320;
constexpr int TOP_BAR_HEIGHT = 26;
constexpr int MENU_BAR_HEIGHT = 26;
// A popup (StylePopup) has a one pixel frame and a caption bar with its
// title above the client area.
constexpr int POPUP_FRAME = 1;
constexpr int POPUP_CAPTION_HEIGHT = 20;
// Windows larger than this on either side are cut down to it.
constexpr int MAX_WINDOW_SIDE = 2048;

enum EventType {
    EventNone = 0,
    EventCreate,          // sent during CreateAppWindow; result -1 refuses creation
    EventDestroy,         // sent by DestroyAppWindow before the window goes
    EventActivate,        // code: 1 active, 0 inactive
    EventSettingChange,
    EventPaint,           // made when the queue is empty, one per dirty window
    EventEraseBackground, // surface: the window's surface; result 1 = erased
    EventStylusDown,      // x, y in client pixels (may be negative while captured)
    EventStylusMove,      // flags & StylusHeld while the stylus is down
    EventStylusUp,
    EventTimer,           // code: timer id
    EventCommand,         // code: command number; data: notification code; source: control
    EventClose,           // default handling destroys the window
    EventKeyDown,         // code: key (ASCII upper-case letter or KeyCode), flags: KeyControl
    EventChar,            // code: character
    EventNotify,          // control notification: code, data, source
    EventHScroll,         // code: scroll request, data: position; source: control
    EventVScroll,
    EventInitDialog,      // sent to a dialog's handler when it is created
    EventHover,           // x, y: the pointer moved over the window with no button down
    EventHoverLeave,      // the pointer left the window (or went down)
    EventSetText,         // data: const char* (UTF-8); default handling sets the title
    EventUser = 0x400,
};

enum EventFlags {
    StylusHeld = 1,
    KeyControl = 2,
};

enum KeyCode {
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyReturn = 0x0D,
    KeyEscape = 0x1B,
    KeyPageUp = 0x21,
    KeyPageDown = 0x22,
    KeyF1 = 0x170,  // above the letters, which hosts may send in either case
};

// What a scroll bar or an up-down control asks of its parent (EventHScroll,
// EventVScroll: code is the request, data the position it carries).
enum ScrollRequest {
    ScrollLineUp = 0,
    ScrollLineDown = 1,
    ScrollPageUp = 2,
    ScrollPageDown = 3,
    ScrollThumbPosition = 4,  // the thumb was let go at data (up-down: the new position)
    ScrollThumbTrack = 5,     // the thumb is being dragged, now at data
    ScrollTop = 6,
    ScrollBottom = 7,
    ScrollEnd = 8,
};

struct Window;

struct Event {
    int type;
    int x, y;
    uint32_t flags;
    int code;
    intptr_t data;
    Window* source;
    Surface* surface;
};

typedef intptr_t (*EventHandler)(Window* window, const Event& event);

enum WindowStyle {
    StyleVisible = 1,
    StylePopup = 2,        // drawn with a frame; dialogs and message boxes
    StyleOkButton = 4,     // the top bar shows an OK button for it while active
    StyleFullScreen = 8,   // sized to the area below the top bar
    StyleChild = 16,       // a control: rectangle relative to the owner's client area
    StyleNoActivate = 32,  // never the active window (menu bars, tooltips)
    StyleNoInput = 64,     // the stylus passes through to what lies below (tooltips)
};

struct WindowBookkeeping;  // the window system's own, see window_internal.h

struct Window {
    char className[64];
    char title[128];
    PixelRect rect;        // on the screen (children: in the owner's client area)
    PixelRect clientRect;  // on the screen
    uint32_t style;
    bool visible;
    bool enabled;
    Window* owner;         // owner or, for a child, the parent
    EventHandler handler;
    void* userData;
    intptr_t userValue;
    // Frees what userData holds when the record goes, whether destroyed
    // (after EventDestroy) or swept away by ResetWindowSystem.
    void (*release)(Window* window);
    Surface* surface;      // backing store of the client area
    bool dirty;
    bool eraseRequested;
    PixelRect dirtyRect;   // client coordinates; union of requests
    bool destroyed;
    DrawObject* backingBitmap;  // the bitmap selected into surface by the system
    WindowBookkeeping* bookkeeping;
};

struct WindowClass {
    const char* name;
    EventHandler handler;
};

bool RegisterWindowClass(const WindowClass& windowClass);
// Creates a window of a registered class; a handler given here is used
// instead of the class's (and for unregistered names). rect is on the screen
// (children: in the owner's client area); an empty rect for a top-level
// window, or StyleFullScreen, gives the area below the top bar. Sends
// EventCreate; a result of -1 destroys the window again and gives null.
// The window is shown after EventCreate when StyleVisible is set.
Window* CreateAppWindow(const char* className, const char* title, uint32_t style, PixelRect rect,
                        Window* owner, EventHandler handler = nullptr, void* userData = nullptr);
// Destroys the owned windows and controls first (newest first), then sends
// EventDestroy and forgets the window: its queued events, timers, capture and
// modal loop go with it. The record stays readable for a while (destroyed is
// set) but the system never touches it again; ask IsLiveWindow.
void DestroyAppWindow(Window* window);
bool IsLiveWindow(const Window* window);

// A window of this class in this process, or null.
Window* FindWindowByClass(const char* className);
// True when a window of this class runs in this or another process of the
// same user; that instance is brought to the front (with its owned windows).
bool ActivateRunningInstance(const char* className);
void BringWindowToFront(Window* window);  // with the windows it owns
// The live windows and controls whose owner or parent is owner, oldest first.
std::vector<Window*> WindowsOwnedBy(const Window* owner);
Window* ActiveWindow();

void ShowAppWindow(Window* window, bool show);
void EnableAppWindow(Window* window, bool enable);
void SetWindowTitle(Window* window, const char* title);
PixelRect GetClientRect(const Window* window);  // origin (0, 0)
PixelRect GetWindowRect(const Window* window);  // on the screen
PixelPoint ScreenToClient(const Window* window, PixelPoint point);
void MoveAppWindow(Window* window, int x, int y, int width, int height, bool repaint);
// Changes the style flags (frame, full screen, ok button...); the client
// area and the backing surface follow. Visibility is not changed by it.
void SetWindowStyle(Window* window, uint32_t style);

// Input from the host: a stylus down goes to the topmost visible window
// under it (a control before its parent) when that takes input, and that
// window keeps the stylus: every move (StylusHeld) and the up come to it in
// its client coordinates, wherever they are. Moves still waiting in the queue
// for the same window merge into the newest. A tap on the top bar's ok
// button is EventCommand 1 to the active window. Keys go to the active
// window as EventKeyDown (no EventChar is made); the host's quit is PostQuit(0).
// A hover (pointer moved, no button down) is EventHover to the window under
// it, and EventHoverLeave tells the window it hovered before that it left.
void PostEvent(Window* window, const Event& event);
intptr_t SendEvent(Window* window, const Event& event);
void PostCommand(Window* window, int command);
// The handling every window gets for events its handler leaves alone.
intptr_t DefaultHandling(Window* window, const Event& event);

// Marks the window (or a client rectangle of it) for painting; the paint is
// made once the queue is empty, however many requests came before. Hidden
// windows stay marked and are painted when shown.
void InvalidateWindow(Window* window, const PixelRect* rect, bool erase);
void UpdateAppWindow(Window* window);  // paints now if dirty
// Inside EventPaint: the window's surface, clipped to the dirty area (an
// empty area outside a paint). A dead window gives a 1 x 1 scratch surface.
Surface* BeginPaint(Window* window, PixelRect* dirty);
void EndPaint(Window* window);

// A periodic timer: EventTimer (code = id) first at now + period. A timer
// posts no tick while one of its ticks still waits in the queue, and its next
// due time counts from when it fired, so after a long pause one tick comes,
// not a pile. Starting a running id again restarts it with the new period.
// Stopping also takes back a tick still waiting.
void StartTimer(Window* window, int id, uint32_t periodMs);
void StopTimer(Window* window, int id);
bool TimerRunning(const Window* window, int id);
uint32_t TickCount();  // milliseconds, wraps at 2^32
// Holds the thread; no event is handled meanwhile. What was painted before is
// shown first, so synchronous animations are seen.
void Pause(uint32_t ms);

struct Accelerator {
    int key;  // upper-case letter held with Control, or with plain a KeyCode
    int command;
    bool plain;  // the key without Control
};
// Keys found in the table become EventCommand to target.
// They are translated only outside modal loops, as the application's own
// loop does; inside a dialog they reach the active window as keys.
void SetAccelerators(Window* target, const Accelerator* table, int count);
// True when this key (an upper-case letter) with or without Control is in
// the table, so a host can keep it from other uses (a browser's own shortcuts).
bool IsAcceleratorKey(int key, bool control);

// Pointer capture: while set, every stylus down, move, up and hover goes to
// this window in its client coordinates, wherever it is (popup menus and
// drop-down lists close on a tap outside themselves this way). Ends with
// ReleasePointerCapture or the window's destruction.
void SetPointerCapture(Window* window);
void ReleasePointerCapture(Window* window);  // only if window holds it
Window* PointerCapture();
// Key focus: while set, keys go to this window (not translated by the
// accelerators) instead of the active window.
void SetKeyFocus(Window* window);
void ReleaseKeyFocus(Window* window);  // only if window holds it
Window* KeyFocus();

// Runs the event loop until PostQuit; returns the exit code.
int RunEventLoop();
void PostQuit(int exitCode);
bool QuitRequested();
// Runs a nested loop until EndModal(window), its destruction or quit;
// returns the result (0 unless EndModal gave one). The window's owner is
// disabled meanwhile, and only the innermost modal window and the windows it
// owns take stylus input; every window still paints. EndModal may come
// before the loop starts (from EventCreate): the loop then returns at once.
intptr_t RunModalLoop(Window* window);
void EndModal(Window* window, intptr_t result);
// Handles everything that is due now (input, queue, paints, due timers)
// without waiting. Returns false once quit has been requested.
bool PumpPending();
// Milliseconds until the next timer falls due, or -1 when none runs.
int NextTimerDelay();

enum MessageBoxFlags {
    MessageBoxOk = 0,
    MessageBoxIconInformation = 0x40,
};
// Modal message box with an OK button; returns 1 (OK).
int ShowMessageBox(Window* owner, const char* text, const char* caption, uint32_t flags);

// The screen: 240 x 320 words, composed from the windows in z-order with
// the top bar. Compose is cheap when nothing changed.
const Colour* ComposeScreen();
const char* TopBarTitle();
// Where the top bar's ok button is drawn (screen pixels); a tap on it sends
// EventCommand 1 to the active window when that has StyleOkButton.
PixelRect TopBarOkButtonRect();

// Resets the whole window system (tests start from a clean screen).
void ResetWindowSystem();
