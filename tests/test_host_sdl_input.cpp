// The desktop host's input translation: mouse, fingers and keys into the
// host's queue, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host_sdl_input.h"
#include "platform/window.h"

namespace {

// A 1000 x 700 window: factor 2, the picture at (260, 30), bars left and right
// and a 30-pixel bar above and below. Screen (sx, sy) is window (260 + 2sx, 30 + 2sy).
constexpr int WINDOW_WIDTH = 1000, WINDOW_HEIGHT = 700;

// A zeroed mouse event. which = 0 is a real mouse, while SDL_TOUCH_MOUSEID marks SDL's copies of
// touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Down(int x, int y) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event Up(int x, int y) { return MouseButton(SDL_MOUSEBUTTONUP, x, y); }
// state is the held-button mask. 0 means no button, which the cases use for hovers and lost
// releases.
SDL_Event Move(int x, int y, Uint32 buttons = SDL_BUTTON_LMASK, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger x and y are fractions of the window: 0.5 of 1000 is window x 500.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A nonzero repeat marks a key that is being held down.
SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// The queue as text: "D10,20 M11,20 U11,20 KA K^A K37 Q".
std::string Describe(SdlInput* input) {
    std::string text;
    HostInput item;
    while (TakeInput(input, &item)) {
        char word[64];
        switch (item.type) {
            case HostStylusDown: snprintf(word, sizeof word, "D%d,%d", item.x, item.y); break;
            case HostStylusMove: snprintf(word, sizeof word, "M%d,%d", item.x, item.y); break;
            case HostStylusUp: snprintf(word, sizeof word, "U%d,%d", item.x, item.y); break;
            case HostKeyDown:
                if (item.key >= 'A' && item.key <= 'Z')
                    snprintf(word, sizeof word, "K%s%c", item.control ? "^" : "", item.key);
                else
                    snprintf(word, sizeof word, "K%s%d", item.control ? "^" : "", item.key);
                break;
            case HostQuit: snprintf(word, sizeof word, "Q"); break;
            case HostPointerHover: snprintf(word, sizeof word, "H%d,%d", item.x, item.y); break;
            default: snprintf(word, sizeof word, "?%d", item.type); break;
        }
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

std::string Translated(const std::vector<SDL_Event>& events) {
    static SdlInput input;  // large: kept off the stack
    // Reset on each call so no stylus or queue state passes from one case to the next.
    ResetSdlInput(&input);
    ScreenLayout layout = LayoutScreen(WINDOW_WIDTH, WINDOW_HEIGHT);
    for (const SDL_Event& e : events) TranslateInput(&input, e, layout, WINDOW_WIDTH, WINDOW_HEIGHT);
    return Describe(&input);
}

TEST(HostSdlInput, MouseBecomesTheStylus) {
    // Window (280,70) is screen ((280 - 260) / 2, (70 - 30) / 2) = (10,20), and (281,71) also
    // lands on (10,20), so it sends no move. Presses at x 100, y 10 and y 670 fall in the bars,
    // since the picture ends at 30 + 2 × 320 = 670. The hovers end at (284 - 260) / 2 = 12.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* expected;
    } cases[] = {
        {"a stroke", {Down(280, 70), Move(282, 70), Up(282, 70)}, "D10,20 M11,20 U11,20"},
        {"a move within the same screen pixel sends nothing", {Down(280, 70), Move(281, 71), Up(281, 71)},
         "D10,20 U10,20"},
        {"a release away from the last point moves there first", {Down(280, 70), Up(284, 72)},
         "D10,20 M12,21 U12,21"},
        {"other buttons do nothing",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 280, 70, SDL_BUTTON_RIGHT), Move(282, 70),
          MouseButton(SDL_MOUSEBUTTONUP, 282, 70, SDL_BUTTON_RIGHT)},
         ""},
        {"SDL's mouse copies of touches are not a second stylus",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 280, 70, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Move(282, 70, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 282, 70, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         ""},
        {"a touch copy cannot release the mouse",
         {Down(280, 70), MouseButton(SDL_MOUSEBUTTONUP, 290, 70, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         "D10,20"},
        {"presses in the bars are ignored, and so is what follows",
         {Down(100, 70), Move(280, 70), Up(280, 70), Down(280, 10), Down(280, 670)},
         ""},
        {"a held stylus is clamped to the screen's edge (a key keeps the move from merging)",
         {Down(280, 70), Move(-5000, -5000), Key(SDLK_a), Up(-5000, -5000)},
         "D10,20 M0,0 KA U0,0"},
        {"and to the far edge", {Down(280, 70), Up(5000, 5000)}, "D10,20 M239,319 U239,319"},
        {"a release lost outside the window: the next press releases first",
         {Down(280, 70), Down(300, 90)},
         "D10,20 M20,30 U20,30 D20,30"},
        {"a move without the left button releases",
         {Down(280, 70), Move(282, 70, 0)},
         "D10,20 M11,20 U11,20"},
        {"a move with no button is a hover; hovers pile into the newest",
         {Move(280, 70, 0), Move(282, 70, 0), Move(284, 70, 0)}, "H12,20"},
        {"a hover over the bars has left the picture", {Move(100, 70, 0)}, "H-1,-1"},
        {"a move with the button held after a press elsewhere sends nothing", {Move(282, 70)}, ""},
        {"a hover after a stroke", {Down(280, 70), Up(280, 70), Move(290, 70, 0)}, "D10,20 U10,20 H15,20"},
        {"a release without a press sends nothing", {Up(280, 70)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Translated(c.events), c.expected) << c.what;
}

TEST(HostSdlInput, OneFingerBecomesTheStylus) {
    // 0.5 of the window is window (500, 350), screen (120, 160); 0.375 of
    // the width is window 375, screen 57.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* expected;
    } cases[] = {
        {"a stroke",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.375f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.375f, 0.5f)},
         "D120,160 M57,160 U57,160"},
        {"a second finger neither presses, moves nor releases",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.375f, 0.5f),
          Finger(SDL_FINGERMOTION, 8, 0.375f, 0.5f), Finger(SDL_FINGERUP, 8, 0.375f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         "D120,160 U120,160"},
        {"a finger down in the bars is ignored, and so are its moves",
         {Finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         ""},
        {"the mouse cannot take over from a finger",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Down(280, 70), Move(282, 70), Up(282, 70),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         "D120,160 U120,160"},
        {"nor a finger from the mouse",
         {Down(280, 70), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Up(280, 70)},
         "D10,20 U10,20"},
        {"NaN and wild positions are held to the screen",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, NAN, -1e30f),
          Finger(SDL_FINGERUP, 7, NAN, NAN)},
         "D120,160 M0,0 U0,0"},
        {"and to the far edge",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, INFINITY, 1e30f)},
         "D120,160 M239,319 U239,319"},
        {"a NaN press is no press", {Finger(SDL_FINGERDOWN, 7, NAN, NAN)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Translated(c.events), c.expected) << c.what;
}

TEST(HostSdlInput, KeysAndQuit) {
    // Letters arrive upper case, and either Control key sets the control flag.
    EXPECT_EQ(Translated({Key(SDLK_a), Key(SDLK_z), Key(SDLK_a, KMOD_LCTRL), Key(SDLK_q, KMOD_RCTRL)}), "KA KZ K^A K^Q");
    char named[128];
    snprintf(named, sizeof named, "K%d K%d K%d K%d K%d K%d K%d", KeyLeft, KeyRight, KeyUp, KeyDown, KeyReturn,
             KeyReturn, KeyEscape);
    // Keypad Enter is expected to give the same code as Return.
    EXPECT_EQ(Translated({Key(SDLK_LEFT), Key(SDLK_RIGHT), Key(SDLK_UP), Key(SDLK_DOWN), Key(SDLK_RETURN),
                          Key(SDLK_KP_ENTER), Key(SDLK_ESCAPE)}),
              named);
    // A held Ctrl+letter must not repeat (box after box); held arrows do.
    EXPECT_EQ(Translated({Key(SDLK_a, KMOD_LCTRL), Key(SDLK_a, KMOD_LCTRL, 1), Key(SDLK_a, KMOD_NONE, 1),
                   Key(SDLK_LEFT, KMOD_NONE, 1)}),
              "K^A KA K37");  // KeyLeft
    snprintf(named, sizeof named, "K%d K%d K%d", KeyPageUp, KeyPageDown, KeyF1);
    EXPECT_EQ(Translated({Key(SDLK_PAGEUP), Key(SDLK_PAGEDOWN), Key(SDLK_F1)}), named);
    // F2, Space, 0 and Shift have no translation and queue nothing.
    EXPECT_EQ(Translated({Key(SDLK_F2), Key(SDLK_SPACE), Key(SDLK_0), Key(SDLK_LSHIFT)}), "");
    EXPECT_EQ(Translated({Quit()}), "Q");
}

TEST(HostSdlInput, MovesPileIntoTheNewest) {
    std::vector<SDL_Event> events = {Down(280, 70)};
    // The hundred moves end at window x 480, screen (480 - 260) / 2 = 110, and collapse into that
    // one move.
    for (int i = 1; i <= 100; i++) events.push_back(Move(280 + 2 * i, 70));
    events.push_back(Key(SDLK_a));
    // After the key, 290 and 292 give screen x 15 and 16. The two moves merge with each other but
    // not across the key.
    events.push_back(Move(290, 70));
    events.push_back(Move(292, 70));
    events.push_back(Up(292, 70));
    // Only a move right before it is replaced: the key keeps its place.
    EXPECT_EQ(Translated(events), "D10,20 M110,20 KA M16,20 U16,20");
}

TEST(HostSdlInput, QueueKeepsOrderAcrossTheWrapAndDropsWhenFull) {
    static SdlInput input;
    ResetSdlInput(&input);
    HostInput item;
    EXPECT_FALSE(TakeInput(&input, &item));
    // Half way round first, so the full queue wraps.
    for (int i = 0; i < INPUT_QUEUE_SIZE / 2; i++) EnqueueInput(&input, HostInput{HostKeyDown, 0, 0, 'A', false});
    for (int i = 0; i < INPUT_QUEUE_SIZE / 2; i++) ASSERT_TRUE(TakeInput(&input, &item));
    // x carries the index so the order can be checked. The last ten do not fit and are dropped.
    for (int i = 0; i < INPUT_QUEUE_SIZE + 10; i++) EnqueueInput(&input, HostInput{HostKeyDown, i, 0, 'A', false});
    EXPECT_EQ(input.queueCount, INPUT_QUEUE_SIZE);
    // A move after a full queue of keys has nothing to merge with: dropped.
    EnqueueInput(&input, HostInput{HostStylusMove, 1, 1, 0, false});
    // The newest item is a key, not a move, so the move has nothing to replace and the full queue
    // refuses it.
    EXPECT_EQ(input.queueCount, INPUT_QUEUE_SIZE);
    for (int i = 0; i < INPUT_QUEUE_SIZE; i++) {
        ASSERT_TRUE(TakeInput(&input, &item));
        ASSERT_EQ(item.type, HostKeyDown);
        ASSERT_EQ(item.x, i) << "oldest first, the overflow dropped";
    }
    EXPECT_FALSE(TakeInput(&input, &item));
    // Once there is room again, input is taken.
    EnqueueInput(&input, HostInput{HostQuit, 0, 0, 0, false});
    EXPECT_TRUE(TakeInput(&input, &item));
    EXPECT_EQ(item.type, HostQuit);
}

}  // namespace
