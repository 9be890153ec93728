// The browser host: the screen on a canvas, the pointer and keys of the page
// as the stylus and keys, and waits that give the thread back to the browser
// (Asyncify), so nested modal loops and pauses work as on the desktop. The
// page side is platform/host_web_library.js; the data files are fetched into
// the program's directory by platform/host_web_pre.js before main runs.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/game.h"
#include "platform/host.h"
#include "platform/host_web_input.h"
#include "platform/window.h"
#include "tools/state_json.h"

// The page side (host_web_library.js).
extern "C" {
void velquin_web_start();
// Sleeps until input is queued or timeoutMs passes (-1: no timeout).
void velquin_web_wait(int timeoutMs);
// Shows a rectangle of the 240 x 320 RGBA pixels.
void velquin_web_present(const uint32_t* pixels, int x, int y, int width, int height);
void velquin_web_set_title(const char* title);
// Opens a page of the site, given relative to the game's page, in a new tab.
void velquin_web_open(const char* relativePath);
void velquin_web_ended();
}

namespace {

// Where the data files are put (host_web_pre.js writes them there).
constexpr char SITE_DIRECTORY[] = "/velquin/";

struct WebHost {
    WebInput input;
    uint32_t pixels[SCREEN_WIDTH * SCREEN_HEIGHT];  // RGBA as the canvas takes it
    bool shown;
    char title[128];
};

WebHost host;

uint32_t TickCountMs() { return (uint32_t)(uint64_t)emscripten_get_now(); }

void PauseMs(uint32_t ms) { emscripten_sleep(ms); }

bool PollInput(HostInput* input) { return TakeWebInput(&host.input, input); }

void WaitForInput(int timeoutMs) {
    if (host.input.queueCount > 0 || timeoutMs == 0) return;
    velquin_web_wait(timeoutMs);
}

// Copies the screen into the canvas's pixels (alpha set) and shows only the
// rows and columns that changed: nothing at all when none did.
void Present(const Colour* screen, const char* title) {
    if (screen) {
        int left = SCREEN_WIDTH, right = 0, top = SCREEN_HEIGHT, bottom = 0;
        for (int y = 0; y < SCREEN_HEIGHT; y++) {
            const Colour* from = screen + y * SCREEN_WIDTH;
            uint32_t* to = host.pixels + y * SCREEN_WIDTH;
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                uint32_t pixel = from[x] | 0xFF000000u;
                if (to[x] == pixel && host.shown) continue;
                to[x] = pixel;
                if (x < left) left = x;
                if (x >= right) right = x + 1;
                if (y < top) top = y;
                bottom = y + 1;
            }
        }
        if (right > left) velquin_web_present(host.pixels, left, top, right - left, bottom - top);
        host.shown = true;
    }
    const char* newTitle = title ? title : "";
    if (strncmp(newTitle, host.title, sizeof host.title - 1) != 0) {
        snprintf(host.title, sizeof host.title, "%s", newTitle);
        velquin_web_set_title(host.title);
    }
}

const char* ExecutableDirectory() { return SITE_DIRECTORY; }

// Only files of the program's own directory, which the site serves beside
// the page; the page side escapes the name so it stays a relative address.
bool OpenDocument(const char* path) {
    size_t prefix = sizeof SITE_DIRECTORY - 1;
    if (!path || strncmp(path, SITE_DIRECTORY, prefix) != 0 || !path[prefix]) return false;
    velquin_web_open(path + prefix);
    return true;
}

// Every page is a game of its own.
bool ClaimInstance(const char*) { return false; }

bool MessageBoxHook(const char*, const char*) { return false; }

const Host webHost = {
    .name = "web",
    .tickCount = TickCountMs,
    .pause = PauseMs,
    .pollInput = PollInput,
    .waitForInput = WaitForInput,
    .present = Present,
    .executableDirectory = ExecutableDirectory,
    .openDocument = OpenDocument,
    .claimInstance = ClaimInstance,
    .messageBox = MessageBoxHook,
};

}  // namespace

// Called by the page's listeners. They only queue: the game runs when its
// wait wakes up, never inside a browser event. The result says whether there
// is input for the game, so a mouse moving over the page without a button
// does not wake it for nothing.
extern "C" EMSCRIPTEN_KEEPALIVE int velquin_web_pointer(int kind, int pointerId, int mouse, int button, int buttons,
                                                        double x, double y, double width, double height) {
    TranslateWebPointer(&host.input,
                        WebPointerEvent{kind, pointerId, mouse != 0, button, buttons, x, y, width, height});
    return host.input.queueCount > 0 ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int velquin_web_key(const char* key, const char* code, int control, int repeat) {
    return TranslateWebKey(&host.input, key, code, control != 0, repeat != 0) ? 1 : 0;
}

// The game's state as JSON, for the browser test; reading it changes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velquin_web_state() {
    static std::string json;
    json = GameStateJson();
    return json.c_str();
}

int main() {
    ResetWebInput(&host.input);
    SetHost(&webHost);
    velquin_web_start();
    int code = RunApplication();
    velquin_web_ended();
    return code;
}
