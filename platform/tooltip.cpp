// The tooltip window: no activation, no input, drawn over everything else.
#include "platform/tooltip.h"

#include <algorithm>
#include <string>

namespace {

// ShowTooltip measures with the same height the handler paints with, so the window width matches
// the text.
constexpr int FONT_HEIGHT = 11;
constexpr int PADDING = 4;
// A single line of text; TextMiddle centres it in this fixed height.
constexpr int HEIGHT = 17;
constexpr int GAP = 2;
const Colour NOTE = MakeColour(255, 255, 225);
const Colour BLACK = MakeColour(0, 0, 0);

struct TooltipState {
    Window* window;
    std::string text;
};

// window may point to a window that was already destroyed elsewhere; Shown checks for that before
// it is used.
TooltipState tip;

intptr_t TooltipHandler(Window* w, const Event& e) {
    // The paint fills the whole client area, a one-pixel black frame around the note colour, so
    // erasing first is skipped.
    if (e.type == EventEraseBackground) return 1;
    if (e.type != EventPaint) return DefaultHandling(w, e);
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect r = GetClientRect(w);
    FillSolidRect(s, r, BLACK);
    FillSolidRect(s, PixelRect{1, 1, r.right - 1, r.bottom - 1}, NOTE);
    s->fontPixelHeight = FONT_HEIGHT;
    SetTextColour(s, BLACK);
    SetTransparentText(s, true);
    // The + 1 on the right edge matches the + 1 in the width ShowTooltip computes.
    DrawTextInRect(s, tip.text.c_str(), PixelRect{PADDING, 0, r.right - PADDING + 1, r.bottom}, TextLeft | TextMiddle);
    EndPaint(w);
    return 0;
}

// The handler check also rejects a live window that is not a tooltip.
bool Shown() { return IsLiveWindow(tip.window) && tip.window->handler == TooltipHandler; }

}  // namespace

void ShowTooltip(const char* text, PixelRect anchor) {
    HideTooltip();
    tip.text = text ? text : "";
    if (tip.text.empty()) return;
    Surface* measure = CreateMemorySurface();
    measure->fontPixelHeight = FONT_HEIGHT;
    // Holding the width to the screen keeps the clamp range below valid.
    int width = std::min(SCREEN_WIDTH, MeasureTextWidth(measure, tip.text.c_str()) + 2 * PADDING + 1);
    DeleteSurface(measure);
    // Centred on the anchor, then moved to lie wholly on screen.
    int left = std::clamp((anchor.left + anchor.right - width) / 2, 0, SCREEN_WIDTH - width);
    int top = anchor.top - GAP - HEIGHT;
    // If there is no room above the anchor without covering the top bar, the tip goes below it
    // instead.
    if (top < TOP_BAR_HEIGHT) top = anchor.bottom + GAP;
    tip.window = CreateAppWindow("Tooltip", "", StyleVisible | StyleNoActivate | StyleNoInput,
                                 PixelRect{left, top, left + width, top + HEIGHT}, nullptr, TooltipHandler);
}

void HideTooltip() {
    if (Shown()) DestroyAppWindow(tip.window);
    tip.window = nullptr;
}

const char* TooltipText() { return Shown() ? tip.text.c_str() : nullptr; }
