#include "platform/host_sdl_x11.h"

#include <SDL_syswm.h>

bool PaintWindowBlackAsync(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VELQUIN_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // The background also keeps exposed areas black until the next draw,
    // instead of whatever the server had there.
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}
