// The window system on the headless host: queue order, paints, timers,
// modal loops, stylus and keys, destruction, the top bar and the message box.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/host_headless.h"
#include "platform/window.h"

namespace {

// What a test window saw, in order.
struct Log {
    // Every event the handler logged, in arrival order, except erase-background; index i here and
    // index i in names describe the same event, which Last relies on.
    std::vector<Event> events;
    std::vector<std::string> names;
    int paints = 0;
    // The dirty rectangle BeginPaint reported for the most recent paint, so a test can check how
    // queued invalidations were merged.
    PixelRect lastDirty{};
    // TickCount at each timer event, so tests can check the exact spacing of ticks on the headless
    // clock.
    std::vector<uint32_t> tickTimes;
    // optional behaviour
    int invalidateOnPaints = 0;  // re-invalidate during this many paints
    // Called for event types at or above EventUser, before DefaultHandling, so a test can run its
    // own steps inside the handling of a user event.
    void (*onUser)(Window*, const Event&) = nullptr;
    // Called after the green fill and before EndPaint, so it draws over the window's usual paint.
    void (*onPaint)(Window*) = nullptr;
};

// When set, Handler appends "title:name" for every window, giving one order across all windows;
// SetUp and TearDown set it to null so no test appends to a vector left behind by an earlier test.
std::vector<std::string>* orderLog = nullptr;  // shared across windows

// Maps an event to the short label used in expected lists; timer, command, key and user events
// carry their code, so "tick1" differs from "tick2" and "key65" from "key66"; unknown types below
// EventUser all become "other".
std::string Name(const Event& e) {
    switch (e.type) {
    case EventPaint: return "paint";
    case EventTimer: return "tick" + std::to_string(e.code);
    case EventCommand: return "cmd" + std::to_string(e.code);
    case EventStylusDown: return "down";
    case EventStylusMove: return "move";
    case EventStylusUp: return "up";
    case EventKeyDown: return "key" + std::to_string(e.code);
    case EventDestroy: return "destroy";
    case EventCreate: return "create";
    case EventHover: return "hover";
    case EventHoverLeave: return "leave";
    default: return e.type >= EventUser ? "user" + std::to_string(e.code) : "other";
    }
}

// The window procedure for every test window: userData holds its Log, and a window without one
// gets only DefaultHandling; the event is logged before it is acted on, so its name comes before
// any event it sends.
intptr_t Handler(Window* w, const Event& e) {
    Log* log = (Log*)w->userData;
    if (!log) return DefaultHandling(w, e);
    // Erase-background is left out so expected name lists do not depend on whether the system
    // sends it.
    if (e.type != EventEraseBackground) {
        log->events.push_back(e);
        log->names.push_back(Name(e));
        if (orderLog) orderLog->push_back(std::string(w->title) + ":" + Name(e));
    }
    switch (e.type) {
    case EventPaint: {
        ++log->paints;
        PixelRect dirty;
        Surface* s = BeginPaint(w, &dirty);
        log->lastDirty = dirty;
        // The whole client area turns green; screen tests look for exactly MakeColour(0, 160, 0)
        // to find a test window's own paint.
        FillSolidRect(s, GetClientRect(w), MakeColour(0, 160, 0));
        // Invalidating before EndPaint tests that a request made during a paint is kept; the
        // counter makes it stop after the given number of paints instead of repainting forever.
        if (log->invalidateOnPaints > 0) {
            --log->invalidateOnPaints;
            InvalidateWindow(w, nullptr, false);
        }
        if (log->onPaint) log->onPaint(w);
        EndPaint(w);
        return 0;
    }
    case EventTimer:
        // Timer events return without DefaultHandling; only their time is recorded.
        log->tickTimes.push_back(TickCount());
        return 0;
    // All other events also reach DefaultHandling, which the close test needs for the window to be
    // destroyed.
    default:
        if (e.type >= EventUser && log->onUser) log->onUser(w, e);
        return DefaultHandling(w, e);
    }
}

// The whole screen below the top bar, the usual place for a main window.
const PixelRect MAIN_RECT{0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT};

Window* MakeWindow(Log* log, const char* title, uint32_t style = StyleVisible, PixelRect rect = MAIN_RECT,
                   Window* owner = nullptr) {
    // Every window made here has the class "TestWindow", so FindWindowByClass can tell it from the
    // windows that tests create with other classes.
    return CreateAppWindow("TestWindow", title, style, rect, owner, Handler, log);
}

Event UserEvent(int code) {
    // Value-initialised so every field apart from type and code is zero.
    Event e{};
    e.type = EventUser;
    e.code = code;
    return e;
}

int Count(const Log& log, const std::string& name) {
    int n = 0;
    // Adds one for each label equal to name, since the bool converts to 0 or 1.
    for (const std::string& s : log.names) n += s == name;
    return n;
}

const Event& Last(const Log& log, const std::string& name) {
    // Returned when no event has that label, so a caller reading x, y or flags gets zeros and not
    // a dangling reference.
    static const Event none{};
    // i starts at size and is decremented before the body runs, so it goes from size-1 down to 0
    // and stops without wrapping the unsigned index.
    for (size_t i = log.names.size(); i-- > 0;)
        if (log.names[i] == name) return log.events[i];
    return none;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window system is reset before the host is installed, so each test starts with no
        // windows, timers or queued events.
        ResetWindowSystem();
        UseHeadlessHost();
        orderLog = nullptr;
    }
    void TearDown() override {
        ResetWindowSystem();
        orderLog = nullptr;
    }
};

TEST_F(WindowTest, ManyInvalidationsMakeOnePaintOfTheirUnion) {
    Log log;
    Window* w = MakeWindow(&log, "main");
    HeadlessRunPending();
    ASSERT_EQ(log.paints, 1);  // shown
    for (int i = 0; i < 10; ++i) {
        // For i = 0 the rectangle is {0,0,5,5} and for i = 9 it is {90,9,95,14}; their union is
        // {0,0,95,14}, which is what the single paint must report.
        PixelRect r{i * 10, i, i * 10 + 5, i + 5};
        InvalidateWindow(w, &r, false);
    }
    HeadlessRunPending();
    EXPECT_EQ(log.paints, 2);
    EXPECT_EQ(log.lastDirty.left, 0);
    EXPECT_EQ(log.lastDirty.top, 0);
    EXPECT_EQ(log.lastDirty.right, 95);
    EXPECT_EQ(log.lastDirty.bottom, 14);
    // With nothing invalid, a further run paints nothing.
    HeadlessRunPending();
    EXPECT_EQ(log.paints, 2);

    // A request made during the paint is not lost: exactly one more paint.
    log.invalidateOnPaints = 1;
    // The count goes from 2 to 4: one paint for this request and one more for the invalidation
    // made inside that paint.
    InvalidateWindow(w, nullptr, false);
    HeadlessRunPending();
    EXPECT_EQ(log.paints, 4);

    // Rectangles outside the client area ask for nothing.
    PixelRect outside{-50, -50, -1, -1};
    // Even with erase requested, a rectangle wholly outside the client area adds nothing to paint.
    InvalidateWindow(w, &outside, true);
    HeadlessRunPending();
    EXPECT_EQ(log.paints, 4);
}

TEST_F(WindowTest, PaintWaitsUntilTheQueueIsEmpty) {
    std::vector<std::string> order;
    orderLog = &order;
    Log log;
    // Each user event invalidates, yet the one paint comes only after every queued event,
    // including one posted while another was being handled.
    log.onUser = [](Window* w, const Event& e) {
        InvalidateWindow(w, nullptr, false);
        if (e.code == 1) PostEvent(w, UserEvent(3));  // posted during handling: still before the paint
    };
    Window* w = MakeWindow(&log, "w");
    HeadlessRunPending();
    // Emptied so that only the user events and the paint they cause are compared.
    order.clear();
    PostEvent(w, UserEvent(1));
    PostEvent(w, UserEvent(2));
    HeadlessRunPending();
    EXPECT_EQ(order, (std::vector<std::string>{"w:user1", "w:user2", "w:user3", "w:paint"}));
}

TEST_F(WindowTest, SendIsHandledAtOncePostAfterwards) {
    std::vector<std::string> order;
    orderLog = &order;
    Log log;
    log.onUser = [](Window* w, const Event& e) {
        if (e.code != 1) return;
        PostEvent(w, UserEvent(2));
        SendEvent(w, UserEvent(3));
        orderLog->push_back("after send");
    };
    // Style 0 leaves the window hidden, so no paint appears in the order; its create event is
    // still logged.
    Window* w = MakeWindow(&log, "w", 0);
    PostEvent(w, UserEvent(1));
    HeadlessRunPending();
    EXPECT_EQ(order, (std::vector<std::string>{"w:create", "w:user1", "w:user3", "after send", "w:user2"}));
}

TEST_F(WindowTest, UpdatePaintsNowAndPauseHandlesNothing) {
    // As the flip animation does: frames painted inside a handler with
    // pauses between them, while queued events and input wait.
    Log log;
    log.onUser = [](Window* w, const Event& e) {
        if (e.code != 1) return;
        for (int frame = 0; frame < 3; ++frame) {
            InvalidateWindow(w, nullptr, false);
            // UpdateAppWindow paints at once from inside the handler, so three paints come before
            // user2 is handled.
            UpdateAppWindow(w);
            // Pause moves the headless clock on without handling anything, so user2 and the stylus
            // down wait until user1 returns.
            Pause(30);
        }
    };
    Window* w = MakeWindow(&log, "w");
    HeadlessRunPending();
    log.names.clear();
    uint32_t start = HeadlessNow();
    PostEvent(w, UserEvent(1));
    PostEvent(w, UserEvent(2));
    HeadlessStylus(HostStylusDown, 10, 100);
    HeadlessRunPending();
    EXPECT_EQ(log.names, (std::vector<std::string>{"user1", "paint", "paint", "paint", "user2", "down"}));
    // Three pauses of 30 ms each make 90 ms on the headless clock.
    EXPECT_EQ(HeadlessNow() - start, 90u);
}

TEST_F(WindowTest, TimerTicksDoNotPileUp) {
    Log log;
    Window* w = MakeWindow(&log, "w", 0);
    // Timer id 1 with a 3 ms period; NextTimerDelay reports how long until the first due timer.
    StartTimer(w, 1, 3);
    EXPECT_EQ(NextTimerDelay(), 3);
    // Advancing 30 ms gives ticks at 3, 6, ... 30 ms, ten in all.
    HeadlessAdvance(30);
    EXPECT_EQ(log.tickTimes.size(), 10u);  // exactly every 3 ms
    uint32_t start = log.tickTimes.front();
    for (size_t i = 0; i < log.tickTimes.size(); ++i) EXPECT_EQ(log.tickTimes[i] - start, 3 * i);

    // A long pause gives one tick, not 33; the next is a period later.
    log.tickTimes.clear();
    // Pause lets the timer fall due many times over without handling; the run that follows
    // delivers only one tick.
    Pause(100);
    HeadlessRunPending();
    EXPECT_EQ(log.tickTimes.size(), 1u);
    EXPECT_EQ(NextTimerDelay(), 3);

    // Restarting resets the period and the due time.
    StartTimer(w, 1, 50);
    HeadlessAdvance(49);
    EXPECT_EQ(log.tickTimes.size(), 1u);
    HeadlessAdvance(1);
    EXPECT_EQ(log.tickTimes.size(), 2u);
}

TEST_F(WindowTest, StoppedTimerDeliversNoQueuedTick) {
    // Three timers fall due together; the stopper's tick, handled first,
    // stops timer 2 of w, whose tick is already queued behind it.
    static Window* target;
    // A captureless lambda can act as the handler, which is why it reaches w through the static
    // target and not through a capture.
    Window* stopper = CreateAppWindow("Stopper", "s", 0, MAIN_RECT, nullptr, [](Window* self, const Event& e) -> intptr_t {
        if (e.type == EventTimer) StopTimer(target, 2);
        return DefaultHandling(self, e);
    });
    Log log;
    Window* w = MakeWindow(&log, "w", 0);
    target = w;
    // The stopper's timer is started first, so its tick is queued ahead of w's two ticks.
    StartTimer(stopper, 7, 10);
    StartTimer(w, 1, 10);
    StartTimer(w, 2, 10);
    // All three timers fall due during the pause and are delivered by the run that follows.
    Pause(10);
    HeadlessRunPending();
    EXPECT_EQ(Count(log, "tick1"), 1);
    EXPECT_EQ(Count(log, "tick2"), 0);
    EXPECT_FALSE(TimerRunning(w, 2));
    EXPECT_TRUE(TimerRunning(w, 1));
    // A stopped timer stays stopped: later time brings no tick2.
    HeadlessAdvance(100);
    EXPECT_EQ(Count(log, "tick2"), 0);
}

TEST_F(WindowTest, TimersFireOnTimeAcrossTickCountWrap) {
    // The headless clock starts at 0xFFFFFFF0, 16 ms before the 32-bit tick count wraps.
    UseHeadlessHost(0xFFFFFFF0u);
    Log log;
    Window* w = MakeWindow(&log, "w", 0);
    StartTimer(w, 1, 10);
    // With a 10 ms period, ticks fall at 0xFFFFFFFA, then 0xFFFFFFFA + 10, which wraps to 0x4,
    // then 0xE, where the 30 ms advance ends.
    HeadlessAdvance(30);
    EXPECT_EQ(log.tickTimes, (std::vector<uint32_t>{0xFFFFFFFAu, 0x4u, 0xEu}));
    EXPECT_EQ(NextTimerDelay(), 10);
    // A timer started just before the wrap is not taken as long overdue.
    StopTimer(w, 1);
    // The clock is set again, 2 ms before the wrap; w and its Log remain in use.
    UseHeadlessHost(0xFFFFFFFEu);
    // Due at 0xFFFFFFFE + 5, which wraps to 3; a plain unsigned comparison would see 3 as long
    // past and fire at once.
    StartTimer(w, 1, 5);
    EXPECT_EQ(NextTimerDelay(), 5);
    // After 4 ms the clock reads 2 and no tick has come; the next millisecond brings a tick at 3.
    HeadlessAdvance(4);
    EXPECT_EQ(log.tickTimes.size(), 3u);
    HeadlessAdvance(1);
    EXPECT_EQ(log.tickTimes.back(), 3u);
}

// A modal popup over a main window; the idle driver acts while it runs.
struct ModalScene {
    // State shared with the idle-driver lambdas, which cannot capture; they reach it through the
    // global scene pointer.
    Log mainLog, dialogLog, innerLog;
    Window* main = nullptr;
    Window* dialog = nullptr;
    Window* inner = nullptr;
    // Counts calls of the idle driver; each value chooses the driver's next action.
    int step = 0;
    bool ownerDisabledMeanwhile = false;
    int mainPaintsMeanwhile = 0;
    // Starts at -1 so a loop that never returned can be told apart from one that returned 0.
    intptr_t innerResult = -1;
};
// Points at the current test's local ModalScene and is valid only while that test runs.
ModalScene* scene = nullptr;

TEST_F(WindowTest, ModalLoopPaintsTheOwnerAndReturnsItsResult) {
    ModalScene s;
    scene = &s;
    s.main = MakeWindow(&s.mainLog, "main");
    HeadlessRunPending();
    s.dialog = MakeWindow(&s.dialogLog, "dialog", StyleVisible | StylePopup, PixelRect{20, 80, 220, 200}, s.main);
    HeadlessSetIdleDriver(
        [](void*) {
            // The first idle call invalidates the owner; the second records what happened
            // meanwhile and ends the dialog with 42.
            if (scene->step++ == 0) {
                InvalidateWindow(scene->main, nullptr, true);  // the owner still paints
                return;
            }
            scene->ownerDisabledMeanwhile = !scene->main->enabled;
            scene->mainPaintsMeanwhile = scene->mainLog.paints;
            EndModal(scene->dialog, 42);
        },
        nullptr);
    intptr_t result = RunModalLoop(s.dialog);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(s.ownerDisabledMeanwhile);
    // Two paints of main: one when it was shown before the loop, one for the invalidation made at
    // step 0 while the dialog was modal.
    EXPECT_EQ(s.mainPaintsMeanwhile, 2);
    EXPECT_TRUE(s.main->enabled);
    EXPECT_EQ(s.dialogLog.paints, 1);
    // Ended before it starts (from its own handler): returns at once.
    EndModal(s.dialog, 5);
    EXPECT_EQ(RunModalLoop(s.dialog), 5);
}

TEST_F(WindowTest, ModalLoopsNestAndQuitEndsThemAll) {
    // Both ways of ending run in one test, so the system is reset by hand for each pass; SetUp
    // runs only once.
    for (bool quit : {false, true}) {
        ResetWindowSystem();
        UseHeadlessHost();
        ModalScene s;
        scene = &s;
        // Static so the captureless idle driver can read which way this pass ends.
        static bool quitting;
        quitting = quit;
        s.main = MakeWindow(&s.mainLog, "main");
        s.dialog = MakeWindow(&s.dialogLog, "dialog", StyleVisible | StylePopup, PixelRect{20, 80, 220, 200}, s.main);
        // The dialog's user event runs a second modal loop inside the dialog's handler and
        // destroys the inner window once that loop returns.
        s.dialogLog.onUser = [](Window* w, const Event&) {
            scene->inner = MakeWindow(&scene->innerLog, "inner", StyleVisible | StylePopup, PixelRect{40, 100, 200, 180}, w);
            scene->innerResult = RunModalLoop(scene->inner);
            DestroyAppWindow(scene->inner);
        };
        HeadlessSetIdleDriver(
            [](void*) {
                // Step 0 posts the event that opens the inner loop; step 1 invalidates main from
                // inside that loop; step 2 checks and ends the inner loop or quits; any later step
                // ends the dialog with 9.
                switch (scene->step++) {
                case 0: PostEvent(scene->dialog, UserEvent(1)); break;   // opens the inner loop
                case 1:
                    // The innermost loop still paints the windows under it.
                    scene->mainPaintsMeanwhile = scene->mainLog.paints;
                    InvalidateWindow(scene->main, nullptr, false);
                    break;
                case 2:
                    // Under the inner loop both the dialog and main are disabled, and main still
                    // paints.
                    EXPECT_EQ(scene->mainLog.paints, scene->mainPaintsMeanwhile + 1);
                    EXPECT_FALSE(scene->dialog->enabled);
                    EXPECT_FALSE(scene->main->enabled);
                    // PostQuit ends the inner and outer loops together, each returning 0, and
                    // leaves quit code 3 for RunEventLoop.
                    if (quitting) PostQuit(3);
                    else EndModal(scene->inner, 7);
                    break;
                default: EndModal(scene->dialog, 9); break;
                }
            },
            nullptr);
        intptr_t outer = RunModalLoop(s.dialog);
        SCOPED_TRACE(quit ? "quit" : "end");
        if (quit) {
            // Step 3 is never reached on the quit path, because no idle wait follows the quit.
            EXPECT_EQ(s.step, 3);  // no further wait: both loops ended on the quit
            EXPECT_EQ(s.innerResult, 0);
            EXPECT_EQ(outer, 0);
            EXPECT_TRUE(QuitRequested());
            // PumpPending returns false once a quit has been requested, and RunEventLoop returns
            // the code given to PostQuit.
            EXPECT_FALSE(PumpPending());
            EXPECT_EQ(RunEventLoop(), 3);
        } else {
            EXPECT_EQ(s.innerResult, 7);
            EXPECT_EQ(outer, 9);
            EXPECT_FALSE(QuitRequested());
        }
        // Either way, both windows are enabled again after their loops end.
        EXPECT_TRUE(s.dialog->enabled);
        EXPECT_TRUE(s.main->enabled);
    }
}

TEST_F(WindowTest, DestroyedWindowGetsNothingMore) {
    Log mainLog, ownedLog;
    Window* main = MakeWindow(&mainLog, "main");
    // An owned window in the bottom strip; destroying main must also destroy it.
    Window* owned = MakeWindow(&ownedLog, "owned", StyleVisible | StyleNoActivate, PixelRect{0, 294, 240, 320}, main);
    std::vector<std::string> order;
    orderLog = &order;
    // A queued event, two timers, an invalidation and a pause that makes both timers due;
    // destruction must discard all of them.
    PostEvent(main, UserEvent(1));
    StartTimer(main, 1, 5);
    StartTimer(owned, 1, 5);
    InvalidateWindow(main, nullptr, true);
    Pause(10);
    DestroyAppWindow(main);
    // Destroy events only, and the owned window's comes before its owner's.
    EXPECT_EQ(order, (std::vector<std::string>{"owned:destroy", "main:destroy"}));
    EXPECT_FALSE(IsLiveWindow(main));
    EXPECT_FALSE(IsLiveWindow(owned));
    EXPECT_FALSE(TimerRunning(main, 1));
    // -1 means no timer is running after both windows went.
    EXPECT_EQ(NextTimerDelay(), -1);
    HeadlessAdvance(50);
    EXPECT_EQ(order.size(), 2u);
    // Calls with the stale pointer are harmless.
    DestroyAppWindow(main);
    PostEvent(main, UserEvent(2));
    InvalidateWindow(main, nullptr, true);
    StartTimer(main, 1, 1);
    EXPECT_EQ(SendEvent(main, UserEvent(3)), 0);
    HeadlessAdvance(10);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(ActiveWindow(), nullptr);

    // Close: the default handling destroys; EventCreate -1 refuses.
    Log log;
    // The close event is handled by DefaultHandling, which destroys the window, so user4, queued
    // behind it, is never delivered.
    Window* closing = MakeWindow(&log, "closing");
    Event close{};
    close.type = EventClose;
    PostEvent(closing, close);
    PostEvent(closing, UserEvent(4));
    HeadlessRunPending();
    EXPECT_FALSE(IsLiveWindow(closing));
    EXPECT_EQ(Count(log, "user4"), 0);
    // A handler that answers EventCreate with -1 makes CreateAppWindow return nullptr, and no
    // window becomes active.
    Window* refused = CreateAppWindow("Refuse", "r", StyleVisible, MAIN_RECT, nullptr,
                                      [](Window* w, const Event& e) -> intptr_t {
                                          return e.type == EventCreate ? -1 : DefaultHandling(w, e);
                                      });
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(ActiveWindow(), nullptr);
}

TEST_F(WindowTest, StylusIsCapturedByTheWindowItWentDownOn) {
    Log left, right;
    // Window a has its top at screen y 26, so its client y is screen y minus 26, for example 100
    // becomes 74.
    Window* a = MakeWindow(&left, "a", StyleVisible, PixelRect{0, 26, 120, 320});
    MakeWindow(&right, "b", StyleVisible, PixelRect{120, 26, 240, 320});
    HeadlessRunPending();
    left.events.clear();
    left.names.clear();
    // The stylus goes down on a; every later stylus event goes to a until it is lifted, even over
    // b, above the screen or past its edges.
    HeadlessStylus(HostStylusDown, 100, 100);
    HeadlessStylus(HostStylusMove, 150, 30);  // over b: still a's
    HeadlessRunPending();
    HeadlessStylus(HostStylusMove, -5, 10);   // in the top bar, off the screen
    HeadlessRunPending();
    HeadlessStylus(HostStylusUp, 300, 400);
    // A move after the lift is not delivered to any window.
    HeadlessStylus(HostStylusMove, 50, 50);   // stylus lifted: not delivered
    HeadlessRunPending();
    ASSERT_EQ(left.names, (std::vector<std::string>{"down", "move", "move", "up"}));
    EXPECT_EQ(right.names, (std::vector<std::string>{"create", "paint"}));
    struct { int x, y; uint32_t flags; } want[] = {{100, 74, StylusHeld}, {150, 4, StylusHeld},
                                                   {-5, -16, StylusHeld}, {300, 374, 0}};
    // Client coordinates may be negative or beyond the window; flags are StylusHeld while down and
    // 0 on the up.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(left.events[i].x, want[i].x) << i;
        EXPECT_EQ(left.events[i].y, want[i].y) << i;
        EXPECT_EQ(left.events[i].flags, want[i].flags) << i;
    }
    // A storm of moves waiting in the queue reaches the window as its newest.
    left.names.clear();
    left.events.clear();
    HeadlessStylus(HostStylusDown, 10, 40);
    // Twenty queued moves reach a as one move, the newest: screen (30,60) is client (30,34).
    for (int i = 1; i <= 20; ++i) HeadlessStylus(HostStylusMove, 10 + i, 40 + i);
    HeadlessStylus(HostStylusUp, 30, 60);
    HeadlessRunPending();
    ASSERT_EQ(left.names, (std::vector<std::string>{"down", "move", "up"}));
    EXPECT_EQ(left.events[1].x, 30);
    EXPECT_EQ(left.events[1].y, 34);

    // A disabled window takes no stylus.
    left.names.clear();
    // Once disabled, a receives neither the down nor the up of a tap inside it.
    EnableAppWindow(a, false);
    HeadlessTap(10, 40);
    HeadlessRunPending();
    EXPECT_TRUE(left.names.empty());
}

TEST_F(WindowTest, HoverCaptureKeyFocusAndPassThrough) {
    Log left, right, note;
    Window* a = MakeWindow(&left, "a", StyleVisible, PixelRect{0, 26, 120, 320});
    Window* b = MakeWindow(&right, "b", StyleVisible, PixelRect{120, 26, 240, 320});
    // A window the stylus passes through, over a's right half.
    MakeWindow(&note, "note", StyleVisible | StyleNoActivate | StyleNoInput, PixelRect{60, 26, 120, 100});
    // The note has StyleNoInput and StyleNoActivate and covers x 60 to 120 of a, from the top of a
    // down to y 100.
    HeadlessRunPending();
    for (Log* log : {&left, &right, &note}) log->names.clear(), log->events.clear();

    // Hovers go to the window under the pointer, merged while queued; the
    // window left behind is told, and so is a window the stylus goes down on.
    HeadlessHover(10, 50);
    // Merged with the queued hover at (10,50); a sees only this newest one, at client (70,34),
    // because the note lets the hover through to a.
    HeadlessHover(70, 60);  // under the note: a's
    HeadlessRunPending();
    // The pointer moves onto b, so a gets a leave and b a hover; the hover off the screen gives b
    // its leave.
    HeadlessHover(130, 60);
    HeadlessRunPending();
    HeadlessHover(130, 400);  // off the screen: the pointer left the window
    HeadlessRunPending();
    EXPECT_EQ(left.names, (std::vector<std::string>{"hover", "leave"}));
    EXPECT_EQ(left.events[0].x, 70);
    EXPECT_EQ(left.events[0].y, 34);
    EXPECT_EQ(right.names, (std::vector<std::string>{"hover", "leave"}));
    EXPECT_TRUE(note.names.empty());
    HeadlessTap(70, 60);
    HeadlessRunPending();
    EXPECT_EQ(Count(left, "down"), 1) << "the tap passes through the note";

    // A held capture takes every stylus event and hover, wherever they are.
    for (Log* log : {&left, &right}) log->names.clear(), log->events.clear();
    // With capture held, a tap and a hover over b all go to a, in screen-relative client
    // coordinates of a.
    SetPointerCapture(a);
    HeadlessTap(200, 200);
    HeadlessHover(210, 210);
    HeadlessRunPending();
    EXPECT_EQ(left.names, (std::vector<std::string>{"down", "up", "hover"}));
    EXPECT_EQ(left.events[0].x, 200);
    EXPECT_TRUE(right.names.empty());
    // A window that does not hold the capture cannot release it; only a's release frees the stylus
    // for b.
    ReleasePointerCapture(b);  // not b's to release
    EXPECT_EQ(PointerCapture(), a);
    ReleasePointerCapture(a);
    HeadlessTap(200, 200);
    HeadlessRunPending();
    EXPECT_EQ(Count(right, "down"), 1);

    // Key focus takes the keys from the active window, accelerators included;
    // it goes with its window.
    const Accelerator table[] = {{'A', 40003, false}, {KeyPageDown, 40005, true}};
    // The third field marks a plain accelerator: 'A' with false needs Control, while KeyPageDown
    // with true matches only without Control.
    SetAccelerators(b, table, 2);
    // Focus on a sends the keys to a as raw keys; b's accelerators are not applied to them.
    SetKeyFocus(a);
    HeadlessKey('A', true);
    HeadlessKey(KeyPageDown, false);
    HeadlessRunPending();
    EXPECT_EQ(Count(left, "key65"), 1);
    EXPECT_EQ(Count(left, "key34"), 1);
    EXPECT_EQ(Count(right, "cmd40003"), 0);
    // Destroying the focus window clears the focus, so keys go to b again and its table applies.
    DestroyAppWindow(a);
    EXPECT_EQ(KeyFocus(), nullptr);
    HeadlessKey(KeyPageDown, false);
    // This Control+PageDown does not match the plain entry, so it arrives as key34.
    HeadlessKey(KeyPageDown, true);  // a plain accelerator wants no Control
    HeadlessRunPending();
    EXPECT_EQ(Count(right, "cmd40005"), 1);
    EXPECT_EQ(Count(right, "key34"), 1);
}

TEST_F(WindowTest, AcceleratorsBecomeCommandsOutsideModalLoops) {
    Log mainLog, dialogLog;
    Window* main = MakeWindow(&mainLog, "main");
    const Accelerator table[] = {{'A', 40003, false}, {'Q', 1, false}};
    SetAccelerators(main, table, 2);
    // Ctrl+A and Ctrl+Q become commands, with lowercase 'q' matching 'Q'; Ctrl+B has no entry and
    // arrives as a key with KeyControl; A without Control arrives with flags 0.
    HeadlessKey('A', true);
    HeadlessKey('q', true);
    HeadlessKey('B', true);
    HeadlessKey('A', false);
    HeadlessRunPending();
    std::vector<std::string> keys;
    for (size_t i = 0; i < mainLog.names.size(); ++i)
        if (mainLog.names[i] != "create" && mainLog.names[i] != "paint") keys.push_back(mainLog.names[i]);
    EXPECT_EQ(keys, (std::vector<std::string>{"cmd40003", "cmd1", "key66", "key65"}));
    EXPECT_EQ(Last(mainLog, "key65").flags, 0u);
    EXPECT_EQ(Last(mainLog, "key66").flags, (uint32_t)KeyControl);

    // Inside a dialog Ctrl+A is a key of the dialog, as on the device.
    static Window* dialog;
    // Static so the captureless idle driver can end this dialog.
    dialog = MakeWindow(&dialogLog, "dialog", StyleVisible | StylePopup, PixelRect{20, 80, 220, 200}, main);
    size_t before = mainLog.names.size();
    // The first idle call presses Ctrl+A while the dialog's loop runs; the second ends the loop.
    static int calls;
    calls = 0;
    HeadlessSetIdleDriver(
        [](void*) {
            if (calls++ == 0) HeadlessKey('A', true);
            else EndModal(dialog, 1);
        },
        nullptr);
    RunModalLoop(dialog);
    EXPECT_EQ(Count(dialogLog, "key65"), 1);
    // Only names logged after the dialog was made are checked, since cmd40003 already appeared
    // earlier.
    for (size_t i = before; i < mainLog.names.size(); ++i) EXPECT_NE(mainLog.names[i], "cmd40003");
}

TEST_F(WindowTest, ZOrderOwnedWindowsAndInstances) {
    Log mainLog, barLog, otherLog;
    // An empty rectangle puts the window in the default place, below the top bar and reaching the
    // bottom of the screen.
    Window* main = CreateAppWindow("MainClass", "Free 1", StyleVisible, PixelRect{}, nullptr, Handler, &mainLog);
    EXPECT_EQ(GetWindowRect(main).top, TOP_BAR_HEIGHT);  // the default place
    EXPECT_EQ(GetClientRect(main).bottom, SCREEN_HEIGHT - TOP_BAR_HEIGHT);
    // The bar is owned by main and has StyleNoActivate, so it never becomes the active window.
    Window* bar = MakeWindow(&barLog, "bar", StyleVisible | StyleNoActivate, PixelRect{0, 294, 240, 320}, main);
    Window* other = MakeWindow(&otherLog, "other");
    EXPECT_EQ(ActiveWindow(), other);
    EXPECT_STREQ(TopBarTitle(), "other");
    EXPECT_EQ(FindWindowByClass("MainClass"), main);
    EXPECT_EQ(FindWindowByClass("Nothing"), nullptr);
    // Activating by class finds main and makes it active; a class with no window returns false.
    EXPECT_TRUE(ActivateRunningInstance("MainClass"));
    EXPECT_FALSE(ActivateRunningInstance("Nothing"));  // the headless host knows no other process
    // main came up with the bar it owns above it; the bar is never active.
    EXPECT_EQ(ActiveWindow(), main);
    // The top bar shows the active window's title.
    EXPECT_STREQ(TopBarTitle(), "Free 1");
    // The tap at y 300 hits the bar, which came up above other, and its y is made relative to the
    // bar's top.
    HeadlessTap(10, 300);
    HeadlessRunPending();
    EXPECT_EQ(Count(barLog, "down"), 1);
    EXPECT_EQ(Last(barLog, "down").y, 300 - GetWindowRect(bar).top);
    EXPECT_EQ(Count(otherLog, "down"), 0);

    // Another start asks to come forward: the first window rises.
    BringWindowToFront(other);
    // The host's activate request is fed in through the stylus injector.
    HeadlessStylus(HostActivate, 0, 0);
    HeadlessRunPending();
    EXPECT_EQ(ActiveWindow(), main);

    // A control sits in its parent's client area and takes the stylus there.
    Log controlLog;
    // A child's rectangle is relative to its parent's client area, so its top on the screen is
    // TOP_BAR_HEIGHT + 10.
    Window* control = MakeWindow(&controlLog, "control", StyleVisible | StyleChild, PixelRect{10, 10, 50, 30}, main);
    EXPECT_EQ(GetWindowRect(control).top, TOP_BAR_HEIGHT + 10);
    // Screen (20, TOP_BAR_HEIGHT + 15) lands 10 right of and 5 below the control's corner.
    HeadlessTap(20, TOP_BAR_HEIGHT + 15);
    HeadlessRunPending();
    ASSERT_EQ(Count(controlLog, "down"), 1);
    EXPECT_EQ(Last(controlLog, "down").x, 10);
    EXPECT_EQ(Last(controlLog, "down").y, 5);
    // Moving the parent moves the child with it: 40 + 10 = 50.
    MoveAppWindow(main, 0, 40, 240, 200, true);
    EXPECT_EQ(GetWindowRect(control).top, 50);
}

TEST_F(WindowTest, TopBarShowsTheTitleAndItsOkButtonSendsCommandOne) {
    Log log;
    Window* w = MakeWindow(&log, "Free 1");
    HeadlessRunPending();
    const Colour* screen = ComposeScreen();
    // Pixel (1,1) lies inside the top bar, which is drawn mostly blue.
    Colour bar = screen[1 * SCREEN_WIDTH + 1];
    EXPECT_LT(ColourRed(bar), 64);
    EXPECT_GT(ColourBlue(bar), 64);
    int white = 0;
    // Bright red parts in the bar's left 80 columns count as the title's letters.
    for (int y = 0; y < TOP_BAR_HEIGHT; ++y)
        for (int x = 0; x < 80; ++x) white += ColourRed(screen[y * SCREEN_WIDTH + x]) > 200;
    EXPECT_GT(white, 20);  // the title's letters
    EXPECT_EQ(screen[100 * SCREEN_WIDTH + 100], MakeColour(0, 160, 0));  // the window's own paint

    // The button's place is read before the style allows a button; a tap there then yields no
    // command.
    PixelRect ok = TopBarOkButtonRect();
    HeadlessTap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    HeadlessRunPending();
    EXPECT_EQ(Count(log, "cmd1"), 0);  // no StyleOkButton, no button

    SetWindowTitle(w, "Choose figure");
    // The style bit is set directly on the window; the next tap on the button sends command 1.
    w->style |= StyleOkButton;
    EXPECT_STREQ(TopBarTitle(), "Choose figure");
    HeadlessTap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    HeadlessTap(10, 10);  // elsewhere on the bar: nothing
    HeadlessRunPending();
    EXPECT_EQ(Count(log, "cmd1"), 1);
    // Taps on the top bar never reach the window as stylus downs.
    EXPECT_EQ(Count(log, "down"), 0);
}

// State for the message-box idle driver, kept in a static so the captureless lambda can use it.
struct BoxDriver {
    bool saved = false;
    bool mainPaintedMeanwhile = false;
    Log* mainLog = nullptr;
    int mainPaintsBefore = 0;
    int mainTaps = 0;
};

TEST_F(WindowTest, MessageBoxRunsModallyOverTheWindowAndOkAnswersIt) {
    Log mainLog;
    Window* main = MakeWindow(&mainLog, "Free 1");
    HeadlessRunPending();
    // By default the headless host answers message boxes itself with 1 and records their text.
    EXPECT_EQ(ShowMessageBox(main, "End of all figures.", "Velquin", MessageBoxOk), 1);
    ASSERT_EQ(HeadlessMessages().size(), 1u);  // answered by the host
    EXPECT_EQ(HeadlessMessages()[0].text, "End of all figures.");

    // From here a message box is a real window run modally, and the idle driver must answer it.
    HeadlessSetRealMessageBoxes(true);
    static BoxDriver d;
    d = BoxDriver{};
    d.mainLog = &mainLog;
    d.mainPaintsBefore = mainLog.paints;
    // Invalidated before the box opens; the driver checks that main painted while the box was up.
    InvalidateWindow(main, nullptr, false);
    HeadlessSetIdleDriver(
        [](void*) {
            // While the box runs, it is the active window.
            Window* box = ActiveWindow();
            ASSERT_NE(box, nullptr);
            if (!d.saved) {
                d.saved = true;
                d.mainPaintedMeanwhile = d.mainLog->paints > d.mainPaintsBefore;
                EXPECT_STREQ(TopBarTitle(), "How to rotate piece");
                EXPECT_TRUE(HeadlessSaveScreen("/tmp/velquin_message_box.png"));
                // A tap on main below the box is dropped because the owner is disabled; the test
                // checks that main logs no down.
                HeadlessTap(5, 300);  // on the main window below the box: ignored
                return;
            }
            // Tap the OK button in the middle of the box's lower part.
            PixelRect r = GetWindowRect(box);
            // The second idle call taps inside the box's lower part, which answers it with 1.
            HeadlessTap((r.left + r.right) / 2, r.bottom - 1 - 10 - 11);
        },
        nullptr);
    int result = ShowMessageBox(main,
                                "You can rotate any piece by dragging its corner.\n\nThe piece will rotate around "
                                "its center.",
                                "How to rotate piece", MessageBoxIconInformation);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(d.saved);
    EXPECT_TRUE(d.mainPaintedMeanwhile);
    EXPECT_EQ(Count(mainLog, "down"), 0);
    EXPECT_EQ(ActiveWindow(), main);  // the box is gone, its owner enabled again
    EXPECT_TRUE(main->enabled);
    // After answering, no window of class "MessageBox" is left.
    EXPECT_EQ(FindWindowByClass("MessageBox"), nullptr);

    // The keyboard and the top bar's ok answer it too.
    for (int way = 0; way < 2; ++way) {
        // Static so the idle driver can read which way to answer this pass: Return, or the top
        // bar's OK.
        static int how;
        how = way;
        HeadlessSetIdleDriver(
            [](void*) {
                if (how == 0) {
                    HeadlessKey(KeyReturn, false);
                } else {
                    PixelRect ok = TopBarOkButtonRect();
                    HeadlessTap(ok.left + 5, ok.top + 5);
                }
            },
            nullptr);
        // A box with no owner, empty text, no caption and no flags is still answered with 1.
        EXPECT_EQ(ShowMessageBox(nullptr, "", nullptr, 0), 1);
        EXPECT_EQ(ActiveWindow(), main);
    }
}

}  // namespace

namespace {

TEST_F(WindowTest, IdleLoopWaitsForTheNextTimerAndEndsOnHostQuit) {
    // Static because the captureless idle driver reads the tick count from it.
    static Log log;
    log = Log{};
    Window* w = MakeWindow(&log, "w");
    // A 100 ms timer: the loop sleeps to each due time, and after three ticks the driver sends the
    // host's quit.
    StartTimer(w, 1, 100);
    uint32_t start = HeadlessNow();
    HeadlessSetIdleDriver(
        [](void*) {
            if (log.tickTimes.size() == 3) HeadlessStylus(HostQuit, 0, 0);
        },
        nullptr);
    // RunEventLoop returns 0 when the host quits.
    EXPECT_EQ(RunEventLoop(), 0);
    EXPECT_EQ(log.tickTimes.size(), 3u);
    // Three ticks at 100 ms each make exactly 300 ms on the headless clock.
    EXPECT_EQ(HeadlessNow() - start, 300u);  // slept exactly until each tick
    // Shown before the first wait; the ticks paint nothing, so no more frames.
    EXPECT_EQ(HeadlessPresentCount(), 1);
    // The one frame presented carries the window's title.
    EXPECT_EQ(HeadlessPresentedTitle(), "w");
}

TEST_F(WindowTest, WaitingForeverWithNothingToDoAbortsTheTest) {
    Log log;
    Window* w = MakeWindow(&log, "w");
    // A modal loop with no idle driver and no timer has nothing to wait for; it aborts with a
    // message containing "will never come".
    EXPECT_DEATH(RunModalLoop(w), "will never come");
}

TEST_F(WindowTest, WithoutAHostNothingBreaks) {
    // Setting a null host installs one named "null" in its place.
    SetHost(nullptr);
    EXPECT_STREQ(CurrentHost()->name, "null");
    Log log;
    Window* w = MakeWindow(&log, "w");
    // With that host, pumping still creates and paints the window, message boxes answer 1, and no
    // other instance is found.
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(log.paints, 1);
    EXPECT_EQ(ShowMessageBox(w, "text", "caption", MessageBoxIconInformation), 1);
    EXPECT_FALSE(ActivateRunningInstance("Other"));
    EXPECT_STREQ(CurrentHost()->executableDirectory(), "");
}

}  // namespace

namespace {

TEST_F(WindowTest, ExtremeRectanglesAndInputAreCutDown) {
    Log log, childLog;
    // A rectangle from INT_MIN to INT_MAX is cut so the client width is MAX_WINDOW_SIDE.
    Window* w = MakeWindow(&log, "huge", StyleVisible, PixelRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetClientRect(w).right, MAX_WINDOW_SIDE);
    // A child placed near INT_MAX is still created.
    Window* child = MakeWindow(&childLog, "c", StyleVisible | StyleChild, PixelRect{INT_MAX - 1, 0, INT_MAX, 5}, w);
    ASSERT_NE(child, nullptr);
    // A rectangle whose right lies left of its left gives a client width of 0.
    MoveAppWindow(w, INT_MAX, INT_MIN, INT_MIN, INT_MAX, true);
    EXPECT_EQ(GetClientRect(w).right, 0);
    MoveAppWindow(w, 0, TOP_BAR_HEIGHT, 240, 294, true);
    // Converting an extreme point keeps its sign; x must stay negative.
    PixelPoint p = ScreenToClient(w, PixelPoint{INT_MIN, INT_MAX});
    EXPECT_LT(p.x, 0);
    HeadlessStylus(HostStylusDown, 10, 40);
    // Extreme moves and ups are taken as input, and the up is still delivered.
    HeadlessStylus(HostStylusMove, INT_MIN, INT_MAX);
    HeadlessStylus(HostStylusUp, INT_MAX, INT_MIN);
    HeadlessRunPending();
    EXPECT_EQ(Count(log, "up"), 1);
    EXPECT_NE(ComposeScreen(), nullptr);
    // A window cut to nothing still paints and composes.
    MoveAppWindow(w, 0, 0, 0, 0, true);
    // Even a window cut to nothing paints and lets the screen be composed.
    HeadlessRunPending();
    EXPECT_NE(ComposeScreen(), nullptr);
}

}  // namespace

namespace {

TEST_F(WindowTest, ScreenShowsWindowsInZOrderWithPopupFramesAndControls) {
    Log mainLog, popupLog, controlLog;
    Window* main = MakeWindow(&mainLog, "main");
    Window* popup = MakeWindow(&popupLog, "popup", StyleVisible | StylePopup, PixelRect{20, 80, 220, 200}, main);
    controlLog.onPaint = [](Window* w) { FillSolidRect(w->surface, GetClientRect(w), MakeColour(255, 0, 0)); };
    Window* control = MakeWindow(&controlLog, "control", StyleVisible | StyleChild, PixelRect{10, 10, 30, 20}, popup);
    HeadlessRunPending();
    // The popup is 200 wide and its client 198, one pixel of frame on each side.
    EXPECT_EQ(GetClientRect(popup).right, 198);
    // The popup is 120 high; its client loses two frame pixels and the caption bar.
    EXPECT_EQ(GetClientRect(popup).bottom, 120 - 2 - POPUP_CAPTION_HEIGHT);
    auto at = [](int x, int y) { return ComposeScreen()[y * SCREEN_WIDTH + x]; };
    const Colour green = MakeColour(0, 160, 0), red = MakeColour(255, 0, 0);
    EXPECT_EQ(at(10, 100), green);                       // main
    EXPECT_NE(at(20, 80), green);                        // popup frame
    EXPECT_GT(ColourBlue(at(25, 90)), 100);              // caption bar
    EXPECT_EQ(at(21, 81 + POPUP_CAPTION_HEIGHT), green); // popup client
    // The control's left is the popup's 20, plus 1 of frame, plus 10.
    PixelRect c = GetWindowRect(control);
    EXPECT_EQ(c.left, 31);
    EXPECT_EQ(at(c.left, c.top), red);
    // The pixel at c.right is green, so the control's right edge is exclusive.
    EXPECT_EQ(at(c.right, c.top), green);
    // Hiding or destroying a window uncovers what its backing store kept:
    // no repaint of the window below is needed.
    int mainPaints = mainLog.paints;
    // Hiding the control shows the popup's kept pixels again with no repaint.
    ShowAppWindow(control, false);
    EXPECT_EQ(at(c.left, c.top), green);
    // Destroying the popup uncovers main without repainting it, and destroys the popup's child
    // control too.
    DestroyAppWindow(popup);
    HeadlessRunPending();
    EXPECT_EQ(at(20, 80), green);
    EXPECT_EQ(mainLog.paints, mainPaints);
    EXPECT_FALSE(IsLiveWindow(control));
}

}  // namespace
