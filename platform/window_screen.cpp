// The emulated 240 x 320 screen: every visible window's backing surface in
// z-order, popups with frame and caption, controls over their parents, and
// the top bar with the active window's title and its ok button. Composing is
// skipped while nothing changed, and the host sees a frame only when it did.
#include <algorithm>

#include "platform/host.h"
#include "platform/window.h"
#include "platform/window_internal.h"

namespace {

const Colour DESKTOP = MakeColour(255, 255, 255);
const Colour BAR_BLUE = MakeColour(0, 36, 104);
const Colour CAPTION_BLUE = MakeColour(32, 72, 152);
const Colour FRAME = MakeColour(40, 40, 40);
const Colour WHITE = MakeColour(255, 255, 255);
constexpr int TITLE_FONT_HEIGHT = 14;
constexpr int CAPTION_FONT_HEIGHT = 12;
constexpr int OK_FONT_HEIGHT = 12;

// The composed screen: a memory surface with a SCREEN_WIDTH by SCREEN_HEIGHT bitmap selected.
// EnsureScreen makes it at first use, and ResetScreen keeps it.
Surface* screen = nullptr;
DrawObject* screenBitmap = nullptr;
// needsCompose means something changed since the last compose; needsPresent means a composed frame
// has not reached the host yet. Both start true so the first present goes through.
bool needsCompose = true;
bool needsPresent = true;
// presentedOnce lets the first present skip the rate limit; lastPresent holds the tick of the last
// present.
bool presentedOnce = false;
uint32_t lastPresent = 0;

void EnsureScreen() {
    if (screen) return;
    screen = CreateMemorySurface();
    screenBitmap = CreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    SelectObject(screen, screenBitmap);
}

void DrawCaptionText(const char* text, const PixelRect& rect, int fontHeight, int flags) {
    screen->fontPixelHeight = fontHeight;
    SetTextColour(screen, WHITE);
    SetTransparentText(screen, true);
    DrawTextInRect(screen, text, rect, flags);
}

// The frame colour fills the whole outer rect first. The caption band sits inside it, cut so it
// never passes the frame's bottom edge on a very short popup. The title is inset 5 pixels at each
// side and clipped to both the band and the caller's clip.
void DrawPopupFrame(const Window* w, const PixelRect& clip) {
    PixelRect outer = ScreenRectOf(w);
    SetClipRect(screen, clip);
    FillSolidRect(screen, outer, FRAME);
    PixelRect caption{outer.left + POPUP_FRAME, outer.top + POPUP_FRAME, outer.right - POPUP_FRAME,
                      std::min(outer.bottom - POPUP_FRAME, outer.top + POPUP_FRAME + POPUP_CAPTION_HEIGHT)};
    FillSolidRect(screen, caption, CAPTION_BLUE);
    PixelRect textArea{caption.left + 5, caption.top, caption.right - 5, caption.bottom};
    SetClipRect(screen, IntersectRects(clip, textArea));
    DrawCaptionText(w->title, textArea, CAPTION_FONT_HEIGHT, TextLeft | TextMiddle);
}

// Draws the frame (popups only), copies the backing surface into the client rect, then recurses
// into visible children in z-order. Each child is clipped to its parent's visible client area, so
// controls cannot paint outside it. An empty intersection skips the children too.
void DrawWindowTree(const Window* w, const PixelRect& clip) {
    if (w->style & StylePopup) DrawPopupFrame(w, clip);
    PixelRect client = IntersectRects(clip, w->clientRect);
    if (RectIsEmpty(client)) return;
    SetClipRect(screen, client);
    CopySurface(screen, w->clientRect.left, w->clientRect.top, w->clientRect.right - w->clientRect.left,
                w->clientRect.bottom - w->clientRect.top, w->surface, 0, 0);
    for (const Window* child : WindowsInZOrder())
        if (child->owner == w && (child->style & StyleChild) && child->visible) DrawWindowTree(child, client);
}

void DrawTopBar() {
    PixelRect bar{0, 0, SCREEN_WIDTH, TOP_BAR_HEIGHT};
    SetClipRect(screen, bar);
    FillSolidRect(screen, bar, BAR_BLUE);
    Window* active = ActiveWindow();
    bool ok = active && (active->style & StyleOkButton);
    PixelRect button = TopBarOkButtonRect();
    // The title runs from x=6 to 4 pixels left of the ok button, or to 6 pixels from the right
    // edge when there is no button.
    PixelRect titleArea{6, 0, ok ? button.left - 4 : SCREEN_WIDTH - 6, TOP_BAR_HEIGHT};
    SetClipRect(screen, titleArea);
    DrawCaptionText(TopBarTitle(), titleArea, TITLE_FONT_HEIGHT, TextLeft | TextMiddle);
    if (!ok) return;
    SetClipRect(screen, bar);
    // The pen and brush are made for each draw and freed only after the previous ones are selected
    // back.
    DrawObject* pen = CreateSolidPen(WHITE);
    DrawObject* oldPen = SelectObject(screen, pen);
    DrawObject* brush = CreateSolidBrush(CAPTION_BLUE);
    DrawObject* oldBrush = SelectObject(screen, brush);
    DrawEllipse(screen, button.left, button.top, button.right, button.bottom);
    SelectObject(screen, oldPen);
    SelectObject(screen, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    DrawCaptionText("ok", button, OK_FONT_HEIGHT, TextCentre | TextMiddle);
}

}  // namespace

void MarkScreenChanged() { needsCompose = true; }

PixelRect TopBarOkButtonRect() {
    // A button 22 pixels wide, ending 6 pixels from the right edge and inset 2 from the bar's top
    // and bottom. The input routing hit-tests with this same rect.
    return PixelRect{SCREEN_WIDTH - 28, 2, SCREEN_WIDTH - 6, TOP_BAR_HEIGHT - 2};
}

const char* TopBarTitle() {
    Window* active = ActiveWindow();
    return active ? active->title : "";
}

// Returns the cached pixels when nothing was marked. Otherwise it repaints from scratch: desktop,
// then top-level windows bottom first with their children, then the top bar over everything.
// Setting needsPresent hands this frame to the next present.
const Colour* ComposeScreen() {
    EnsureScreen();
    if (!needsCompose) return screenBitmap->pixels;
    needsCompose = false;
    needsPresent = true;
    PixelRect whole{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    ClearClip(screen);
    FillSolidRect(screen, whole, DESKTOP);
    for (const Window* w : WindowsInZOrder())
        if (!(w->style & StyleChild) && w->visible) DrawWindowTree(w, whole);
    DrawTopBar();
    ClearClip(screen);
    return screenBitmap->pixels;
}

void PresentScreenIfChanged(uint32_t minIntervalMs) {
    if (!needsCompose && !needsPresent) return;
    uint32_t now = TickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps. A skipped
    // present leaves both flags set, so a later call still shows the change.
    if (minIntervalMs > 0 && presentedOnce && now - lastPresent < minIntervalMs) return;
    const Colour* pixels = ComposeScreen();
    const Host* host = CurrentHost();
    if (host->present) host->present(pixels, TopBarTitle());
    needsPresent = false;
    presentedOnce = true;
    lastPresent = now;
}

// Lets the next present through at once, without the rate limit.
void ResetScreen() {
    needsCompose = true;
    needsPresent = true;
    presentedOnce = false;
}
