// The desktop host: one SDL2 window showing the screen scaled by a whole
// factor through the window surface (no GPU renderer is needed for a small
// framebuffer), the mouse or a finger as the stylus, a blocking wait so an
// idle game sleeps, and the single-instance channel served by a thread.
#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "core/entry.h"
#include "platform/host.h"
#include "platform/host_desktop.h"
#include "platform/host_sdl_input.h"
#include "platform/host_sdl_layout.h"
#include "platform/host_sdl_x11.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

struct SdlHost {
    SDL_Window* window;
    SDL_Surface* lastSurface;  // to notice a new surface after a resize
    int lastWidth, lastHeight;
    ScreenLayout layout;
    Colour screen[SCREEN_WIDTH * SCREEN_HEIGHT];  // last presented, for exposes
    bool haveScreen;
    char title[128];
    SdlInput input;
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
    host.startMs = launchedNs > 1e15 ? launchedNs / 1e6 : NowMs(CLOCK_REALTIME);
    if (launchedNs > 1e15)
        fprintf(stderr, "velquin: main reached %.1f ms after start\n", NowMs(CLOCK_REALTIME) - host.startMs);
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

constexpr PixelRect WHOLE_SCREEN = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

// Draws an area of the last screen into the window surface and shows it.
void Draw(PixelRect area) {
    if (!host.window) return;
    int w, h;
    SDL_GetWindowSize(host.window, &w, &h);
    host.layout = LayoutScreen(w, h);
    if (!host.haveScreen) return;
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    bool fresh = surface != host.lastSurface || surface->w != host.lastWidth || surface->h != host.lastHeight;
    if (fresh) {
        // A new surface after a resize: its content is undefined, so the
        // bars are painted black once and the whole picture drawn. Only the
        // bars: touching the whole surface twice costs start-up time.
        PaintBars(surface);
        host.lastSurface = surface;
        host.lastWidth = surface->w;
        host.lastHeight = surface->h;
        area = WHOLE_SCREEN;
    }
    // Writes stay inside the surface even if it lags behind the window size.
    ScreenLayout drawn = host.layout;
    drawn.windowWidth = std::min(drawn.windowWidth, surface->w);
    drawn.windowHeight = std::min(drawn.windowHeight, surface->h);
    PixelRect target = ScaledArea(drawn, area);
    const SDL_PixelFormat* format = surface->format;
    if (target.right <= target.left) {
        // nothing of the area is visible
    } else if (format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0) {
        ScaleScreen(host.screen, drawn, area, PixelShifts{format->Rshift, format->Gshift, format->Bshift},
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
            ScaleScreen(host.screen, drawn, area, PixelShifts{0, 8, 16}, (uint8_t*)scaled, surface->w * 4);
            SDL_ConvertPixels(target.right - target.left, target.bottom - target.top, SDL_PIXELFORMAT_XBGR8888,
                              scaled + (size_t)target.top * surface->w + target.left, surface->w * 4,
                              format->format,
                              (uint8_t*)surface->pixels + (size_t)target.top * surface->pitch +
                                  (size_t)target.left * format->BytesPerPixel,
                              surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (fresh) {
        SDL_UpdateWindowSurface(host.window);
    } else if (target.right > target.left) {
        // Only what changed goes to the display: a moving piece is a small
        // rectangle, not the whole window.
        SDL_Rect rect = {target.left, target.top, target.right - target.left, target.bottom - target.top};
        SDL_UpdateWindowSurfaceRects(host.window, &rect, 1);
    }
}

// Maps the pages of fresh pixel memory in one call instead of one fault per
// page while the first frame is written (megabytes at a large factor).
void PrefaultPixels(const SDL_Surface* surface) {
#ifdef MADV_POPULATE_WRITE
    if (!surface || !surface->pixels) return;
    uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    if (page == 0 || (page & (page - 1)) != 0) return;
    uintptr_t start = (uintptr_t)surface->pixels & ~(page - 1);
    uintptr_t end = (uintptr_t)surface->pixels + (size_t)surface->pitch * (size_t)surface->h;
    madvise((void*)start, end - start, MADV_POPULATE_WRITE);  // only a hint: older kernels refuse it
#else
    (void)surface;
#endif
}

// Icon 101 as the window's icon.
void SetWindowIcon() {
    DrawObject* icon = LoadBitmapMemory(IconBitmapData, (int)IconBitmapDataSize);
    if (icon && !icon->empty) {
        // The pixels are 0x00BBGGRR words: red in the lowest byte.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels, icon->width, icon->height, 32,
                                                                  icon->width * 4, SDL_PIXELFORMAT_XBGR8888);
        if (surface) {
            SDL_SetWindowIcon(host.window, surface);
            SDL_FreeSurface(surface);
        }
    }
    DeleteObject(icon);
}

// Creates the window and gets its first frame under way: the surface is
// made and its memory mapped while the X server paints the window black,
// so the server's first touch of that screen area overlaps the game's own
// set-up and drawing instead of following them.
void CreateHostWindow() {
    SDL_Rect usable = {0, 0, SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2};
    SDL_GetDisplayUsableBounds(0, &usable);
    int factor = DefaultScaleFactor(usable.w, usable.h);
    host.window = SDL_CreateWindow(host.title[0] ? host.title : "Velquin", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor,
                                   SDL_WINDOW_RESIZABLE);
    if (!host.window) return;
    SDL_SetWindowMinimumSize(host.window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SetWindowIcon();
    // The surface first: making it waits for the server, the paint does not.
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    PaintWindowBlackAsync(host.window);
    PrefaultPixels(surface);
}

void Present(const Colour* screen, const char* title) {
    if (host.traceStartup)
        fprintf(stderr, "velquin: first frame ready %.1f ms after start\n", NowMs(CLOCK_REALTIME) - host.startMs);
    PixelRect area = WHOLE_SCREEN;
    if (screen) {
        if (host.haveScreen) area = ChangedArea(host.screen, screen);
        memcpy(host.screen, screen, sizeof host.screen);
        host.haveScreen = true;
    }
    const char* newTitle = title ? title : "";
    bool titleChanged = strncmp(newTitle, host.title, sizeof host.title - 1) != 0;
    if (titleChanged) snprintf(host.title, sizeof host.title, "%s", newTitle);
    if (!host.window) {
        // Normally open since the instance was claimed; a game that never
        // claims gets it with its first frame, so a second start never shows one.
        CreateHostWindow();
        if (!host.window) return;
        area = WHOLE_SCREEN;
    } else if (titleChanged) {
        SDL_SetWindowTitle(host.window, host.title);
    }
    if (area.right > area.left) Draw(area);
    if (host.traceStartup) {
        host.traceStartup = false;
        fprintf(stderr, "velquin: first frame %.1f ms after start, %ld kB resident\n",
                NowMs(CLOCK_REALTIME) - host.startMs, ResidentKilobytes());
    }
}

void Translate(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
            Draw(WHOLE_SCREEN);
        // The mouse left the window: nothing is hovered any more.
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) PointerHover(&host.input, host.layout, -1, -1);
        return;
    }
    if (host.activateEvent != (Uint32)-1 && event.type == host.activateEvent) {
        if (host.window) {
            // Restore would also shrink a maximised window.
            if (SDL_GetWindowFlags(host.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(host.window);
            SDL_RaiseWindow(host.window);
        }
        EnqueueInput(&host.input, HostInput{HostActivate, 0, 0, 0, false});
        if (host.traceActivation) fprintf(stderr, "velquin: activated by another start\n");
        return;
    }
    int w = 0, h = 0;
    if (host.window) SDL_GetWindowSize(host.window, &w, &h);
    TranslateInput(&host.input, event, host.layout, w, h);
}

void PumpSdl() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
}

uint32_t TickCountMs() { return SDL_GetTicks(); }

void PauseMs(uint32_t ms) { SDL_Delay(ms); }

bool PollInput(HostInput* input) {
    PumpSdl();
    return TakeInput(&host.input, input);
}

void WaitForInput(int timeoutMs) {
    PumpSdl();
    if (host.input.queueCount > 0 || timeoutMs == 0) return;
    SDL_Event event;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) {
        Translate(event);
        PumpSdl();
    }
}

const char* ExecutableDirectory() {
    const char* directory = ExecutableDirectoryOfProcess();
    if (*directory) return directory;
    // Without /proc: SDL knows other ways.
    if (!host.executableDirectory[0]) {
        if (char* base = SDL_GetBasePath()) {
            snprintf(host.executableDirectory, sizeof host.executableDirectory, "%s", base);
            SDL_free(base);
        }
    }
    return host.executableDirectory;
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
    // This start is the one that shows the game: its window can open now,
    // while the game sets itself up (a second start never gets here).
    if (!host.window) CreateHostWindow();
    return false;
}

bool MessageBoxHook(const char*, const char*) { return false; }

const Host sdlHost = {
    .name = "sdl",
    .tickCount = TickCountMs,
    .pause = PauseMs,
    .pollInput = PollInput,
    .waitForInput = WaitForInput,
    .present = Present,
    .executableDirectory = ExecutableDirectory,
    .openDocument = OpenWithDesktopViewer,
    .claimInstance = ClaimInstanceForHost,
    .messageBox = MessageBoxHook,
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
    // The X input method SDL opens at start-up parses the locale's whole
    // Compose table (a third of the start-up time); the game reads no text,
    // so it gets an empty one. Only for SDL_Init: a viewer started later
    // inherits the user's environment unchanged.
    bool composeSet = getenv("XCOMPOSEFILE") != nullptr;
    if (!composeSet) setenv("XCOMPOSEFILE", "/dev/null", 1);
    // SDL_Init also connects to the D-Bus session bus, and without one
    // libdbus starts dbus-launch to look for it (a tenth of the start-up
    // time). The game needs nothing of D-Bus (no input method, the screen
    // saver is allowed, documents open through xdg-open), so SDL gets an
    // address that fails at once, after which it leaves D-Bus alone.
    const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    char* savedBus = bus ? strdup(bus) : nullptr;
    if (!bus || savedBus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    int initialised = SDL_Init(SDL_INIT_VIDEO);
    if (!composeSet) unsetenv("XCOMPOSEFILE");
    if (savedBus) {
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus, 1);
        free(savedBus);
    } else if (!bus) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (initialised != 0) {
        fprintf(stderr, "velquin: no display available (%s)\n", SDL_GetError());
        return false;
    }
    // On X11 the window surface goes straight through shared memory. SDL's
    // default would back it with an OpenGL texture, which loads the whole GL
    // driver: hundreds of ms and about 100 MB for a 240 x 320 picture.
    // (Wayland has no such native surface and keeps the default.)
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    if (videoDriver && strcmp(videoDriver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (host.traceStartup)
        fprintf(stderr, "velquin: display opened %.1f ms after start\n", NowMs(CLOCK_REALTIME) - host.startMs);
    SDL_StopTextInput();  // keys are read as keys; no input method is needed
    host.activateEvent = SDL_RegisterEvents(1);
    return true;
}

void StopSdl() {
    if (host.listener) {
        char wake = 1;
        ssize_t written = write(host.wakePipe[1], &wake, 1);
        (void)written;  // the pipe is empty, so a byte always fits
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
    StartTrace();
    host.channel.listenFd = -1;
    host.activateEvent = (Uint32)-1;
    ResetSdlInput(&host.input);
    host.layout = LayoutScreen(0, 0);
    if (!StartSdl()) return 1;
    SetHost(&sdlHost);
    int code = RunApplication();
    StopSdl();
    return code;
}
