// The desktop host: one SDL2 window showing the screen scaled by a whole
// factor through the window surface (no GPU renderer is needed for a small
// framebuffer), the mouse or a finger as the stylus, a blocking wait so an
// idle game sleeps, and the single-instance channel served by a thread.
#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "core/game.h"
#include "platform/host.h"
#include "platform/host_sdl_layout.h"
#include "platform/single_instance.h"
#include "platform/window.h"

extern char** environ;

namespace {

constexpr int INPUT_QUEUE_SIZE = 512;

enum StylusSource { StylusFree, StylusMouse, StylusFinger };

struct SdlHost {
    SDL_Window* window;
    SDL_Surface* lastSurface;  // to notice a new surface after a resize
    int lastWidth, lastHeight;
    ScreenLayout layout;
    Colour screen[SCREEN_WIDTH * SCREEN_HEIGHT];  // last presented, for exposes
    bool haveScreen;
    char title[128];
    int stylus;  // StylusSource
    SDL_FingerID finger;
    int lastX, lastY;  // last stylus point sent, screen pixels
    HostInput queue[INPUT_QUEUE_SIZE];
    int queueHead, queueCount;
    Uint32 activateEvent;
    InstanceChannel channel;
    int wakePipe[2];
    std::thread* listener;
    double startMs;  // for VELQUIN_TRACE_STARTUP
    bool traceStartup;
    bool traceActivation;
    char executableDirectory[4096];
};

SdlHost host;

double NowMs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// VELQUIN_TRACE_STARTUP=1 prints the time to the first frame, measured from
// main(); a value in nanoseconds since the epoch (date +%s%N) measures from
// the launcher's clock, loading included. Activations by a second start are
// reported too, for the end-to-end test.
void StartTrace() {
    const char* value = getenv("VELQUIN_TRACE_STARTUP");
    if (!value || !*value) return;
    host.traceStartup = true;
    host.traceActivation = true;
    double launchedNs = strtod(value, nullptr);
    if (launchedNs > 1e15)
        host.startMs = launchedNs / 1e6;
    else
        host.startMs = NowMs(CLOCK_REALTIME);
}

long ResidentKilobytes() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    fclose(status);
    return kb;
}

void Enqueue(const HostInput& input) {
    // Moves that pile up while the game is busy collapse into the newest.
    if (input.type == HostStylusMove && host.queueCount > 0) {
        HostInput& last = host.queue[(host.queueHead + host.queueCount - 1) % INPUT_QUEUE_SIZE];
        if (last.type == HostStylusMove) {
            last = input;
            return;
        }
    }
    if (host.queueCount == INPUT_QUEUE_SIZE) return;
    host.queue[(host.queueHead + host.queueCount) % INPUT_QUEUE_SIZE] = input;
    host.queueCount++;
}

void EnqueueStylus(int type, int x, int y) {
    host.lastX = x;
    host.lastY = y;
    Enqueue(HostInput{type, x, y, 0, false});
}

void PaintBars(SDL_Surface* surface) {
    const ScreenLayout& l = host.layout;
    int pictureWidth = std::min(SCREEN_WIDTH * l.factor, surface->w - l.left);
    int pictureHeight = std::min(SCREEN_HEIGHT * l.factor, surface->h - l.top);
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bars[4] = {
        {0, 0, surface->w, l.top},
        {0, l.top + pictureHeight, surface->w, surface->h - l.top - pictureHeight},
        {0, l.top, l.left, pictureHeight},
        {l.left + pictureWidth, l.top, surface->w - l.left - pictureWidth, pictureHeight},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

// Draws the last screen into the window surface and shows it.
void Draw() {
    if (!host.window) return;
    int w, h;
    SDL_GetWindowSize(host.window, &w, &h);
    host.layout = LayoutScreen(w, h);
    if (!host.haveScreen) return;
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (surface != host.lastSurface || surface->w != host.lastWidth || surface->h != host.lastHeight) {
        // A new surface after a resize: its content is undefined, the bars
        // must be painted black once (only the bars: touching the whole
        // surface twice costs start-up time).
        PaintBars(surface);
        host.lastSurface = surface;
        host.lastWidth = surface->w;
        host.lastHeight = surface->h;
    }
    // Writes stay inside the surface even if it lags behind the window size.
    ScreenLayout drawn = host.layout;
    drawn.windowWidth = std::min(drawn.windowWidth, surface->w);
    drawn.windowHeight = std::min(drawn.windowHeight, surface->h);
    const SDL_PixelFormat* format = surface->format;
    if (format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0) {
        ScaleScreen(host.screen, drawn, PixelShifts{format->Rshift, format->Gshift, format->Bshift},
                    (uint8_t*)surface->pixels, surface->pitch);
    } else {
        // Any other format: scale into 0x00BBGGRR words, then let SDL convert.
        static uint32_t* scaled = nullptr;
        static size_t scaledWords = 0;
        size_t words = (size_t)surface->w * (size_t)surface->h;
        if (words > scaledWords) {
            free(scaled);
            scaled = (uint32_t*)calloc(words, 4);
            scaledWords = scaled ? words : 0;
        }
        if (scaled) {
            ScaleScreen(host.screen, drawn, PixelShifts{0, 8, 16}, (uint8_t*)scaled, surface->w * 4);
            SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_XBGR8888, scaled, surface->w * 4,
                              format->format, surface->pixels, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(host.window);
}

void CreateHostWindow() {
    SDL_Rect usable = {0, 0, SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2};
    SDL_GetDisplayUsableBounds(0, &usable);
    int factor = DefaultScaleFactor(usable.w, usable.h);
    host.window = SDL_CreateWindow(host.title[0] ? host.title : "Velquin", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor,
                                   SDL_WINDOW_RESIZABLE);
    if (host.window) SDL_SetWindowMinimumSize(host.window, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void Present(const Colour* screen, const char* title) {
    if (screen) {
        memcpy(host.screen, screen, sizeof host.screen);
        host.haveScreen = true;
    }
    const char* newTitle = title ? title : "";
    bool titleChanged = strncmp(newTitle, host.title, sizeof host.title - 1) != 0;
    if (titleChanged) snprintf(host.title, sizeof host.title, "%s", newTitle);
    if (!host.window) {
        CreateHostWindow();  // on the first frame, so a second start never shows one
        if (!host.window) return;
    } else if (titleChanged) {
        SDL_SetWindowTitle(host.window, host.title);
    }
    Draw();
    if (host.traceStartup) {
        host.traceStartup = false;
        fprintf(stderr, "velquin: first frame %.1f ms after start, %ld kB resident\n",
                NowMs(CLOCK_REALTIME) - host.startMs, ResidentKilobytes());
    }
}

int KeyFor(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    switch (sym) {
        case SDLK_LEFT: return KeyLeft;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_UP: return KeyUp;
        case SDLK_DOWN: return KeyDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyReturn;
        case SDLK_ESCAPE: return KeyEscape;
        default: return 0;
    }
}

void StylusPress(int source, int x, int y) {
    if (host.stylus != StylusFree) return;
    int sx, sy;
    if (!WindowToScreen(host.layout, x, y, &sx, &sy)) return;  // a press in the bars
    host.stylus = source;
    EnqueueStylus(HostStylusDown, sx, sy);
}

void StylusMotion(int source, int x, int y) {
    if (host.stylus != source) return;
    int sx, sy;
    WindowToScreenClamped(host.layout, x, y, &sx, &sy);
    if (sx != host.lastX || sy != host.lastY) EnqueueStylus(HostStylusMove, sx, sy);
}

void StylusRelease(int source, int x, int y) {
    if (host.stylus != source) return;
    int sx, sy;
    WindowToScreenClamped(host.layout, x, y, &sx, &sy);
    if (sx != host.lastX || sy != host.lastY) EnqueueStylus(HostStylusMove, sx, sy);
    host.stylus = StylusFree;
    EnqueueStylus(HostStylusUp, sx, sy);
}

void FingerPoint(const SDL_TouchFingerEvent& touch, int* x, int* y) {
    int w = 0, h = 0;
    if (host.window) SDL_GetWindowSize(host.window, &w, &h);
    *x = (int)(touch.x * (float)w);
    *y = (int)(touch.y * (float)h);
}

void Translate(const SDL_Event& event) {
    int x, y;
    switch (event.type) {
        case SDL_QUIT:
            Enqueue(HostInput{HostQuit, 0, 0, 0, false});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                Draw();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch input arrives as finger events; SDL's mouse copies of it
            // would press a second time.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                StylusPress(StylusMouse, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) StylusMotion(StylusMouse, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                StylusRelease(StylusMouse, event.button.x, event.button.y);
            break;
        case SDL_FINGERDOWN:
            if (host.stylus != StylusFree) break;
            FingerPoint(event.tfinger, &x, &y);
            StylusPress(StylusFinger, x, y);
            if (host.stylus == StylusFinger) host.finger = event.tfinger.fingerId;
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (host.stylus != StylusFinger || event.tfinger.fingerId != host.finger) break;
            FingerPoint(event.tfinger, &x, &y);
            if (event.type == SDL_FINGERUP)
                StylusRelease(StylusFinger, x, y);
            else
                StylusMotion(StylusFinger, x, y);
            break;
        case SDL_KEYDOWN: {
            bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            int key = KeyFor(event.key.keysym.sym);
            // A held Ctrl+A must not open box after box.
            if (key && !(control && event.key.repeat)) Enqueue(HostInput{HostKeyDown, 0, 0, key, control});
            break;
        }
        default:
            if (host.activateEvent != (Uint32)-1 && event.type == host.activateEvent) {
                if (host.window) {
                    SDL_RestoreWindow(host.window);
                    SDL_RaiseWindow(host.window);
                }
                Enqueue(HostInput{HostActivate, 0, 0, 0, false});
                if (host.traceActivation) fprintf(stderr, "velquin: activated by another start\n");
            }
            break;
    }
}

void PumpSdl() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
}

uint32_t TickCountMs() { return SDL_GetTicks(); }

void PauseMs(uint32_t ms) { SDL_Delay(ms); }

bool PollInput(HostInput* input) {
    PumpSdl();
    if (host.queueCount == 0) return false;
    *input = host.queue[host.queueHead];
    host.queueHead = (host.queueHead + 1) % INPUT_QUEUE_SIZE;
    host.queueCount--;
    return true;
}

void WaitForInput(int timeoutMs) {
    PumpSdl();
    if (host.queueCount > 0 || timeoutMs == 0) return;
    SDL_Event event;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) {
        Translate(event);
        PumpSdl();
    }
}

const char* ExecutableDirectory() {
    if (host.executableDirectory[0]) return host.executableDirectory;
    char path[sizeof host.executableDirectory];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = 0;
        char* slash = strrchr(path, '/');
        if (slash) {
            slash[1] = 0;
            snprintf(host.executableDirectory, sizeof host.executableDirectory, "%s", path);
        }
    } else if (char* base = SDL_GetBasePath()) {
        snprintf(host.executableDirectory, sizeof host.executableDirectory, "%s", base);
        SDL_free(base);
    }
    return host.executableDirectory;
}

bool OpenDocument(const char* path) {
    if (!path || !*path) return false;
    // The viewer is started directly, never through a shell; a path that
    // starts with '-' would read as an option.
    char argument[4200];
    int n = snprintf(argument, sizeof argument, "%s%s", path[0] == '-' ? "./" : "", path);
    if (n < 0 || (size_t)n >= sizeof argument) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, argument, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background: the game does not wait for the viewer.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void ListenForActivation() {
    for (;;) {
        pollfd fds[2] = {{host.channel.listenFd, POLLIN, 0}, {host.wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            if (ServeInstanceRequest(&host.channel, 0)) {
                SDL_Event event;
                SDL_zero(event);
                event.type = host.activateEvent;
                SDL_PushEvent(&event);
            }
        } else if (fds[0].revents) {
            return;
        }
    }
}

bool ClaimInstanceForHost(const char* className) {
    if (host.channel.listenFd >= 0) return false;  // this process is the instance
    InstanceClaim claim = ClaimInstance(className, &host.channel);
    if (claim == InstanceAnswered) return true;
    if (claim == InstanceOwned && host.activateEvent != (Uint32)-1 && pipe2(host.wakePipe, O_CLOEXEC) == 0)
        host.listener = new std::thread(ListenForActivation);
    return false;
}

bool MessageBoxHook(const char*, const char*) { return false; }

const Host sdlHost = {
    "sdl",          TickCountMs,         PauseMs,      PollInput,          WaitForInput, Present,
    ExecutableDirectory, OpenDocument, ClaimInstanceForHost, MessageBoxHook,
};

bool StartSdl() {
    const char* driver = getenv("SDL_VIDEODRIVER");
    bool x11 = getenv("DISPLAY") && *getenv("DISPLAY");
    bool wayland = getenv("WAYLAND_DISPLAY") && *getenv("WAYLAND_DISPLAY");
    if (!x11 && !wayland && !(driver && *driver)) {
        fprintf(stderr, "velquin: no display available (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window surface straight through X11/Wayland shared memory: SDL's
    // default would back it with an OpenGL texture, which loads the whole
    // GL driver (hundreds of ms and about 100 MB for a 240 x 320 picture).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The X input method SDL opens at start-up parses the locale's whole
    // Compose table (a third of the start-up time); the game reads no text,
    // so it gets an empty one. Only for SDL_Init: a viewer started later
    // inherits the user's environment unchanged.
    bool composeSet = getenv("XCOMPOSEFILE") != nullptr;
    if (!composeSet) setenv("XCOMPOSEFILE", "/dev/null", 1);
    int initialised = SDL_Init(SDL_INIT_VIDEO);
    if (!composeSet) unsetenv("XCOMPOSEFILE");
    if (initialised != 0) {
        fprintf(stderr, "velquin: no display available (%s)\n", SDL_GetError());
        return false;
    }
    SDL_StopTextInput();  // keys are read as keys; no input method is needed
    host.activateEvent = SDL_RegisterEvents(1);
    return true;
}

void StopSdl() {
    if (host.listener) {
        char wake = 1;
        if (write(host.wakePipe[1], &wake, 1) < 0) {
        }
        host.listener->join();
        delete host.listener;
        host.listener = nullptr;
        close(host.wakePipe[0]);
        close(host.wakePipe[1]);
    }
    CloseInstanceChannel(&host.channel);
    if (host.window) SDL_DestroyWindow(host.window);
    host.window = nullptr;
    SDL_Quit();
}

}  // namespace

int main() {
    host.channel.listenFd = -1;
    host.activateEvent = (Uint32)-1;
    host.lastX = host.lastY = -1;
    host.layout = LayoutScreen(0, 0);
    StartTrace();
    if (!StartSdl()) return 1;
    SetHost(&sdlHost);
    int code = RunApplication();
    StopSdl();
    return code;
}
