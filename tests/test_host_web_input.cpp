// The browser host's input translation: pointer and key events of the page
// into the host's queue, without a browser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host_headless.h"
#include "platform/host_web_input.h"
#include "platform/window.h"

namespace {

// A 480 x 640 canvas (factor 2): screen (sx, sy) is canvas (2sx .. 2sx+2).
constexpr double CANVAS_WIDTH = 480, CANVAS_HEIGHT = 640;
// Only id 1 is flagged as the mouse by Pointer; ids 7 and 8 stand for two separate touch contacts.
constexpr int MOUSE = 1, FINGER = 7, OTHER_FINGER = 8;

// By default the primary button is the one that changed (0) and the primary button is held (mask
// 1). Each event carries the canvas size, so the translation scales by the event's own size rather
// than a stored one.
WebPointerEvent Pointer(int kind, int id, double x, double y, int button = 0, int buttons = 1) {
    return WebPointerEvent{kind, id, id == MOUSE, button, buttons, x, y, CANVAS_WIDTH, CANVAS_HEIGHT};
}
WebPointerEvent Down(int id, double x, double y) { return Pointer(WebPointerDown, id, x, y); }
// Move events use button -1, as pointer events do when no button changed. Passing buttons = 0
// makes a mouse move a hover.
WebPointerEvent Move(int id, double x, double y, int buttons = 1) {
    return Pointer(WebPointerMove, id, x, y, -1, buttons);
}
// Up has no button held. Cancel and Leave carry meaningless positions, so the code under test must
// not use them as the release point.
WebPointerEvent Up(int id, double x, double y) { return Pointer(WebPointerUp, id, x, y, 0, 0); }
WebPointerEvent Cancel(int id) { return Pointer(WebPointerCancel, id, 0, 0, -1, 0); }
WebPointerEvent Leave(int id) { return Pointer(WebPointerLeave, id, -1, -1, -1, 0); }

// The queue as text: "D10,20 M11,20 U11,20 KA K^A K37".
std::string Describe(WebInput* input) {
    // Drains the queue completely, so each call also empties it for the next case. Letters print
    // as characters, other keys as numbers, and control adds "^".
    std::string text;
    HostInput item;
    while (TakeWebInput(input, &item)) {
        char word[64];
        switch (item.type) {
            case HostStylusDown: snprintf(word, sizeof word, "D%d,%d", item.x, item.y); break;
            case HostStylusMove: snprintf(word, sizeof word, "M%d,%d", item.x, item.y); break;
            case HostStylusUp: snprintf(word, sizeof word, "U%d,%d", item.x, item.y); break;
            case HostPointerHover: snprintf(word, sizeof word, "H%d,%d", item.x, item.y); break;
            case HostKeyDown:
                if (item.key >= 'A' && item.key <= 'Z')
                    snprintf(word, sizeof word, "K%s%c", item.control ? "^" : "", item.key);
                else
                    snprintf(word, sizeof word, "K%s%d", item.control ? "^" : "", item.key);
                break;
            default: snprintf(word, sizeof word, "?%d", item.type); break;
        }
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Shared by every test in this file, and each test resets it before use.
WebInput input;  // large: kept off the stack

// Starts from an empty state, feeds the events in order and returns the resulting queue as text.
std::string Translated(const std::vector<WebPointerEvent>& events) {
    ResetWebInput(&input);
    for (const WebPointerEvent& e : events) TranslateWebPointer(&input, e);
    return Describe(&input);
}

// A screen coordinate is the canvas coordinate scaled by 240 / width or 320 / height and rounded
// down. For example, 21.9 * 240 / 480 = 10.95 gives 10. Points off the canvas return false but
// still yield the clamped pixel, such as 480 giving 239 and NaN giving 0. A zero, negative or NaN
// canvas size gives false with (0, 0).
TEST(HostWebInput, CanvasPointsBecomeScreenPixels) {
    struct Case {
        double x, y, width, height;
        bool inside;
        int screenX, screenY;
    } cases[] = {
        {0, 0, 480, 640, true, 0, 0},
        {21.9, 41.9, 480, 640, true, 10, 20},
        {479.9, 639.9, 480, 640, true, 239, 319},
        // Device pixel ratio 3 at factor 4: a screen pixel is 4/3 CSS pixels.
        {160, 213.3, 320, 426.6667, true, 120, 159},
        {-0.1, 10, 480, 640, false, 0, 5},
        {480, 640, 480, 640, false, 239, 319},
        {1e300, -1e300, 480, 640, false, 239, 0},
        {NAN, INFINITY, 480, 640, false, 0, 319},
        {10, 10, 0, 640, false, 0, 0},
        {10, 10, 480, NAN, false, 0, 0},
        {10, 10, -480, 640, false, 0, 0},
    };
    for (const Case& c : cases) {
        int sx = -1, sy = -1;
        EXPECT_EQ(CanvasToScreen(c.x, c.y, c.width, c.height, &sx, &sy), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(sx, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(sy, c.screenY) << c.x << "," << c.y;
    }
}

// The right button is button 2. Its release still reports mask 1 because the primary button went
// down in between. A canvas of zero width cannot be mapped, so the press with it is dropped.
TEST(HostWebInput, OnePointerIsTheStylus) {
    WebPointerEvent rightDown = Pointer(WebPointerDown, MOUSE, 20, 40, 2, 2);
    WebPointerEvent rightUp = Pointer(WebPointerUp, MOUSE, 24, 40, 2, 1);
    WebPointerEvent zeroSized = Down(MOUSE, 20, 40);
    zeroSized.width = 0;
    struct Case {
        const char* what;
        std::vector<WebPointerEvent> events;
        const char* expected;
    } cases[] = {
        {"a mouse stroke", {Down(MOUSE, 20.5, 40.5), Move(MOUSE, 22.9, 40), Up(MOUSE, 22.9, 40)},
         "D10,20 M11,20 U11,20"},
        {"a finger stroke", {Down(FINGER, 240, 320), Move(FINGER, 114, 320), Up(FINGER, 114, 320)},
         "D120,160 M57,160 U57,160"},
        {"a move within the same screen pixel sends nothing", {Down(MOUSE, 20, 40), Move(MOUSE, 21, 41),
         Up(MOUSE, 21, 41)}, "D10,20 U10,20"},
        {"a release away from the last point moves there first", {Down(MOUSE, 20, 40), Up(MOUSE, 24, 42)},
         "D10,20 M12,21 U12,21"},
        {"other mouse buttons neither press nor release",
         {rightDown, Move(MOUSE, 24, 40, 2), Down(MOUSE, 20, 40), rightUp, Up(MOUSE, 24, 40)},
         "D10,20 M12,20 U12,20"},
        {"a second finger neither presses, moves nor releases",
         {Down(FINGER, 240, 320), Down(OTHER_FINGER, 20, 40), Move(OTHER_FINGER, 30, 40),
          Up(OTHER_FINGER, 30, 40), Cancel(OTHER_FINGER), Up(FINGER, 240, 320)},
         "D120,160 U120,160"},
        {"the mouse cannot take over from a finger",
         {Down(FINGER, 240, 320), Down(MOUSE, 20, 40), Move(MOUSE, 30, 40), Up(MOUSE, 30, 40),
          Up(FINGER, 240, 320)},
         "D120,160 U120,160"},
        {"a press off the canvas is ignored, and so is what follows",
         {Down(MOUSE, -1, 40), Move(MOUSE, 20, 40), Up(MOUSE, 20, 40), Down(FINGER, 480, 40),
          Up(FINGER, 20, 40), zeroSized},
         ""},
        {"a held stylus is clamped to the screen's edge, NaN too",
         {Down(MOUSE, 20, 40), Move(MOUSE, -5000, NAN)}, "D10,20 M0,0"},
        {"and to the far edge", {Down(FINGER, 20, 40), Up(FINGER, INFINITY, 1e300)}, "D10,20 M239,319 U239,319"},
        {"a mouse move with the button up releases where it is",
         {Down(MOUSE, 20, 40), Move(MOUSE, 24, 40, 0), Move(MOUSE, 30, 40, 0)}, "D10,20 M12,20 U12,20 H15,20"},
        {"a lost release: the same pointer's next press releases first",
         {Down(MOUSE, 20, 40), Move(MOUSE, 24, 40), Down(MOUSE, 40, 60)}, "D10,20 M12,20 U12,20 D20,30"},
        {"a cancelled pointer lets go where it was last",
         {Down(FINGER, 20, 40), Move(FINGER, 24, 40), Cancel(FINGER), Up(FINGER, 40, 40)},
         "D10,20 M12,20 U12,20"},
        {"moves and releases of a finger without a press send nothing",
         {Move(FINGER, 20, 40), Up(FINGER, 20, 40), Cancel(FINGER)}, ""},
        // Hovering: a mouse with no button down, for tooltips and menus.
        {"a mouse without a button hovers; queued hovers merge into the newest",
         {Move(MOUSE, 20, 40, 0), Move(MOUSE, 21, 41, 0), Move(MOUSE, 40, 40, 0), Up(MOUSE, 40, 40)}, "H20,20"},
        {"leaving the canvas ends the hover",
         {Move(MOUSE, 20, 40, 0), Move(MOUSE, -3, 40, 0), Leave(MOUSE)}, "H-1,-1"},
        {"a leave with nothing hovered sends nothing", {Leave(MOUSE)}, ""},
        {"a held other button is no hover", {Move(MOUSE, 20, 40, 2)}, ""},
        {"no hover while the stylus is held, by a finger or the mouse",
         {Down(FINGER, 20, 40), Move(MOUSE, 60, 40, 0), Leave(MOUSE), Up(FINGER, 20, 40), Down(MOUSE, 20, 40),
          Leave(MOUSE), Up(MOUSE, 20, 40)},
         "D10,20 U10,20 D10,20 U10,20"},
        {"after a press the same point hovers again", {Move(MOUSE, 20, 40, 0), Down(MOUSE, 20, 40),
         Up(MOUSE, 20, 40), Move(MOUSE, 20, 40, 0)}, "H10,20 D10,20 U10,20 H10,20"},
        {"fingers and pens never hover", {Move(FINGER, 20, 40, 0), Leave(FINGER)}, ""},
    };
    // In "a release away from the last point", Up at (24, 42) maps to (12, 21). A move there is
    // queued before the release, so the game releases where the stylus ends.
    for (const Case& c : cases) EXPECT_EQ(Translated(c.events), c.expected) << c.what;
}

// Fifty button-free moves reach x = 100, which is 100 * 240 / 480 = 50, and merge into one hover,
// H50,20. (101, 41) maps to the same pixel, so nothing is queued.
TEST(HostWebInput, MovesPileIntoTheNewest) {
    ResetWebInput(&input);
    for (int i = 1; i <= 50; i++) TranslateWebPointer(&input, Move(MOUSE, 2 * i, 40, 0));
    EXPECT_EQ(Describe(&input), "H50,20");
    // The game is not woken again for the same pixel, nor for a second leave.
    TranslateWebPointer(&input, Move(MOUSE, 101, 41, 0));
    EXPECT_EQ(input.queueCount, 0);
    TranslateWebPointer(&input, Leave(MOUSE));
    EXPECT_EQ(Describe(&input), "H-1,-1");
    TranslateWebPointer(&input, Leave(MOUSE));
    EXPECT_EQ(input.queueCount, 0);
    // The hundred held moves end at x = 220, giving 110, and collapse into M110,20. The key then
    // separates it from the next move. The move to 30 (15) is replaced by the move that Up at 32
    // queues (16), because the two moves are adjacent.
    TranslateWebPointer(&input, Down(MOUSE, 20, 40));
    for (int i = 1; i <= 100; i++) TranslateWebPointer(&input, Move(MOUSE, 20 + 2 * i, 40));
    TranslateWebKey(&input, "a", "KeyA", false, false);
    TranslateWebPointer(&input, Move(MOUSE, 30, 40));
    TranslateWebPointer(&input, Up(MOUSE, 32, 40));
    // Only a move right before another is replaced: the key keeps its place.
    EXPECT_EQ(Describe(&input), "D10,20 M110,20 KA M16,20 U16,20");
}

// Accelerators need a live window to point at.
class HostWebKeys : public ::testing::Test {
protected:
    // Each test gets a fresh window system on the headless host and a main window whose
    // accelerator table holds 'A' and 'Q'. Accelerator lookup decides which control keys are kept
    // from the page.
    void SetUp() override {
        ResetWindowSystem();
        UseHeadlessHost();
        Window* main = CreateAppWindow("KeysTest", "main", StyleVisible, PixelRect{}, nullptr,
                                       [](Window* w, const Event& e) { return DefaultHandling(w, e); });
        const Accelerator table[] = {{'A', 40003, false}, {'Q', 1, false}};
        SetAccelerators(main, table, 2);
        ResetWebInput(&input);
    }
    void TearDown() override { ResetWindowSystem(); }
};

// The cases run in order against one queue, and each one drains it through Describe. Ctrl+A and
// Ctrl+Q are in the table and are taken. Ctrl+R is not, so it is queued but left to the browser. A
// key value from another layout on KeyQ is read by its code as Q. A repeated Ctrl+A is still taken
// but is not queued again.
TEST_F(HostWebKeys, KeysAreQueuedAndTheGamesOwnAreKeptFromThePage) {
    struct Case {
        const char* key;
        const char* code;
        bool control, repeat;
        const char* queued;
        bool taken;  // kept from the browser
    } cases[] = {
        {"a", "KeyA", false, false, "KA", false},
        {"Z", "KeyZ", false, false, "KZ", false},
        {"a", "KeyA", true, false, "K^A", true},
        {"q", "KeyQ", true, false, "K^Q", true},
        // Another layout: the key in the place of Q.
        {"\xd0\xb9", "KeyQ", true, false, "K^Q", true},
        // The browser's own shortcuts still work; the game sees the key too.
        {"r", "KeyR", true, false, "K^R", false},
        // A held Ctrl+A must not open box after box; held letters and arrows repeat.
        {"a", "KeyA", true, true, "", true},
        {"a", "KeyA", false, true, "KA", false},
        {"ArrowLeft", "ArrowLeft", false, true, "K37", true},
        {"ArrowRight", "ArrowRight", false, false, "K39", true},
        {"ArrowUp", "ArrowUp", false, false, "K38", true},
        {"ArrowDown", "ArrowDown", false, false, "K40", true},
        {"Enter", "NumpadEnter", false, false, "K13", true},
        {"Escape", "Escape", false, false, "K27", true},
        {"PageUp", "PageUp", false, false, "K33", true},
        {"PageDown", "PageDown", false, false, "K34", true},
        {"F1", "F1", false, false, "K368", true},
        {"F5", "F5", false, false, "", false},
        {"Shift", "ShiftLeft", false, false, "", false},
        {" ", "Space", false, false, "", false},
        {"1", "Digit1", true, false, "", false},
        {"", "", false, false, "", false},
        {"ab", "Keyboard", false, false, "", false},
    };
    for (const Case& c : cases) {
        // The return value tells the page whether to keep the key from the browser.
        EXPECT_EQ(TranslateWebKey(&input, c.key, c.code, c.control, c.repeat), c.taken) << c.key;
        EXPECT_EQ(Describe(&input), c.queued) << c.key;
    }
    // Null key and code strings are neither taken nor queued.
    EXPECT_FALSE(TranslateWebKey(&input, nullptr, nullptr, true, false));
    EXPECT_EQ(Describe(&input), "");
}

// Emptying half the queue moves its start to the middle, so the next fill wraps around the end of
// the buffer. Overfilling drops the newest items rather than the oldest, so x comes out as 0 ..
// SIZE - 1 in order. A move arriving at a full queue whose last item is a key is dropped too.
TEST(HostWebInput, QueueKeepsOrderAcrossTheWrapAndDropsWhenFull) {
    ResetWebInput(&input);
    HostInput item;
    EXPECT_FALSE(TakeWebInput(&input, &item));
    for (int i = 0; i < WEB_INPUT_QUEUE_SIZE / 2; i++) EnqueueWebInput(&input, HostInput{HostKeyDown, 0, 0, 'A', false});
    for (int i = 0; i < WEB_INPUT_QUEUE_SIZE / 2; i++) ASSERT_TRUE(TakeWebInput(&input, &item));
    for (int i = 0; i < WEB_INPUT_QUEUE_SIZE + 10; i++)
        EnqueueWebInput(&input, HostInput{HostKeyDown, i, 0, 'A', false});
    EXPECT_EQ(input.queueCount, WEB_INPUT_QUEUE_SIZE);
    EnqueueWebInput(&input, HostInput{HostStylusMove, 1, 1, 0, false});
    EXPECT_EQ(input.queueCount, WEB_INPUT_QUEUE_SIZE);
    for (int i = 0; i < WEB_INPUT_QUEUE_SIZE; i++) {
        ASSERT_TRUE(TakeWebInput(&input, &item));
        ASSERT_EQ(item.x, i) << "oldest first, the overflow dropped";
    }
    EXPECT_FALSE(TakeWebInput(&input, &item));
}

}  // namespace
