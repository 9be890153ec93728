// The menu bar: flat light face with a dark line on top, the drop-down
// button inverted while its menu is open, image buttons sunk while pressed
// and embossed grey while disabled.
#include "platform/menu_bar.h"
#include "platform/window_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tooltip.h"

namespace {

// Used both to measure the drop-down text in CreateMenuBar and to draw it in Paint, so the
// button's width and the text drawn in it agree.
constexpr int FONT_HEIGHT = 12;
// Blank space on each side of the drop-down text: a text 40 pixels wide gives a drop-down button
// 40 + 2 * 9 = 58 pixels wide.
constexpr int DROP_DOWN_PADDING = 9;
constexpr int BUTTON_WIDTH = 24;
constexpr int SEPARATOR_WIDTH = 6;
// Timer id shared by press-and-hold and hover tooltips; each start replaces the pending delay, and
// EventTimer stops it so it fires once.
constexpr int TOOLTIP_TIMER = 1;
const Colour FACE = MakeColour(222, 222, 218);
const Colour TOP_LINE = MakeColour(112, 112, 112);
const Colour PRESSED_FACE = MakeColour(168, 168, 164);
const Colour DARK = MakeColour(96, 96, 96);
const Colour LIGHT = MakeColour(255, 255, 255);
const Colour BLACK = MakeColour(0, 0, 0);
const Colour HIGHLIGHT = MakeColour(32, 72, 152);
const Colour GREYED = MakeColour(140, 140, 140);

// Set by FailNextMenuBar and cleared by the CreateMenuBar call that fails because of it, so it
// affects one creation only.
bool failNext = false;

// One toolbar entry; style is only ToolbarSeparator or ToolbarPush, and rect is set by Layout each
// time buttons are added.
struct BarButton {
    int image;
    int command;
    int style;
    bool enabled;
    PixelRect rect;  // client pixels
};

// Owned by the bar window through userData from CreateMenuBar until Release deletes it.
struct MenuBarState {
    std::string text;
    Menu* menu;
    Window* owner;
    PixelRect dropDown;  // client pixels
    std::vector<std::string> slots;  // tooltips: 0 the drop-down, then the buttons
    std::vector<BarButton> buttons;
    std::vector<std::vector<Colour>> images;  // 16 x 16 each
    // Top-left pixel of the last strip given to MenuBarAddImages; pixels of this colour are
    // skipped when any image is drawn.
    Colour ground;
    int pressed;     // button index held by the stylus, -1 for none
    bool pressedIn;  // and the stylus is still on it
    int hover;       // button index under the mouse, -1 for none
};

// Declared ahead so StateOf can check a window's handler against it.
intptr_t MenuBarHandler(Window* w, const Event& e);

// Public functions go through this, so a dead window or one with another handler yields null
// instead of a misread userData.
MenuBarState* StateOf(const Window* bar) {
    if (!IsLiveWindow(bar) || bar->handler != MenuBarHandler) return nullptr;
    return (MenuBarState*)bar->userData;
}

// Returns an index into buttons, separators counted, but a separator is never hit; -1 over the
// drop-down or empty bar.
int ButtonAt(const MenuBarState* bar, int x, int y) {
    for (size_t i = 0; i < bar->buttons.size(); ++i)
        if (bar->buttons[i].style != ToolbarSeparator && RectContains(bar->buttons[i].rect, x, y)) return (int)i;
    return -1;
}

// Packs buttons left to right from the drop-down's right edge, below the one-pixel top line: with
// the drop-down ending at 58, push, separator, push take 58-82, 82-88 and 88-112.
void Layout(MenuBarState* bar) {
    int x = bar->dropDown.right;
    for (BarButton& b : bar->buttons) {
        int width = b.style == ToolbarSeparator ? SEPARATOR_WIDTH : BUTTON_WIDTH;
        b.rect = PixelRect{x, 1, x + width, MENU_BAR_HEIGHT};
        x += width;
    }
}

// An image number outside the list draws nothing. Enabled images copy every non-ground pixel;
// disabled ones take two passes, the second only after the first is complete, so the grey
// overwrites any white offset that fell on another dark pixel and the white shows only at the
// lower and right edges.
void DrawImage(Surface* s, const MenuBarState* bar, int image, int left, int top, bool enabled) {
    if (image < 0 || image >= (int)bar->images.size()) return;
    const std::vector<Colour>& pixels = bar->images[(size_t)image];
    auto ink = [&](int x, int y) {
        Colour c = pixels[(size_t)(y * TOOLBAR_IMAGE_SIZE + x)];
        return c != bar->ground;
    };
    for (int y = 0; y < TOOLBAR_IMAGE_SIZE; ++y) {
        for (int x = 0; x < TOOLBAR_IMAGE_SIZE; ++x) {
            if (!ink(x, y)) continue;
            Colour c = pixels[(size_t)(y * TOOLBAR_IMAGE_SIZE + x)];
            if (enabled) {
                SetPixel(s, left + x, top + y, c);
                continue;
            }
            // Greyed: the darker half of the picture in grey with a white
            // highlight below and right of it, as disabled buttons look.
            int luminance = (ColourRed(c) * 3 + ColourGreen(c) * 6 + ColourBlue(c)) / 10;
            if (luminance < 200) {
                SetPixel(s, left + x + 1, top + y + 1, LIGHT);
            }
        }
    }
    if (enabled) return;
    for (int y = 0; y < TOOLBAR_IMAGE_SIZE; ++y) {
        for (int x = 0; x < TOOLBAR_IMAGE_SIZE; ++x) {
            if (!ink(x, y)) continue;
            Colour c = pixels[(size_t)(y * TOOLBAR_IMAGE_SIZE + x)];
            int luminance = (ColourRed(c) * 3 + ColourGreen(c) * 6 + ColourBlue(c)) / 10;
            if (luminance < 200) SetPixel(s, left + x, top + y, GREYED);
        }
    }
}

// Repaints the whole client area whatever the dirty rectangle is.
void Paint(Window* w, MenuBarState* bar) {
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect client = GetClientRect(w);
    FillSolidRect(s, client, FACE);
    FillSolidRect(s, PixelRect{0, 0, client.right, 1}, TOP_LINE);
    // The null test keeps a bar whose menu is null from looking open when no popup is open.
    bool open = OpenPopupMenuRoot() && OpenPopupMenuRoot() == bar->menu;
    PixelRect d{bar->dropDown.left, 1, bar->dropDown.right, client.bottom};
    if (open) FillSolidRect(s, d, HIGHLIGHT);
    s->fontPixelHeight = FONT_HEIGHT;
    SetTransparentText(s, true);
    SetTextColour(s, open ? LIGHT : BLACK);
    DrawTextInRect(s, bar->text.c_str(), d, TextCentre | TextMiddle);
    for (size_t i = 0; i < bar->buttons.size(); ++i) {
        const BarButton& b = bar->buttons[i];
        if (b.style == ToolbarSeparator) {
            // A dark and a light line side by side in the separator's middle: a separator at 82-88
            // puts them at columns 84 and 85.
            int x = (b.rect.left + b.rect.right) / 2 - 1;
            FillSolidRect(s, PixelRect{x, 5, x + 1, MENU_BAR_HEIGHT - 4}, DARK);
            FillSolidRect(s, PixelRect{x + 1, 5, x + 2, MENU_BAR_HEIGHT - 4}, LIGHT);
            continue;
        }
        // A disabled button never looks sunk, and one the stylus has slid off pops back up.
        bool down = bar->pressed == (int)i && bar->pressedIn && b.enabled;
        // Centres the image in the button, below the top line; a sunk button shifts it one pixel
        // right and down.
        int left = b.rect.left + (BUTTON_WIDTH - TOOLBAR_IMAGE_SIZE) / 2;
        int top = 1 + (MENU_BAR_HEIGHT - 1 - TOOLBAR_IMAGE_SIZE) / 2;
        if (down) {
            PixelRect r{b.rect.left + 1, 2, b.rect.right - 1, client.bottom - 1};
            FillSolidRect(s, r, PRESSED_FACE);
            FillSolidRect(s, PixelRect{r.left, r.top, r.right, r.top + 1}, DARK);
            FillSolidRect(s, PixelRect{r.left, r.top, r.left + 1, r.bottom}, DARK);
            ++left;
            ++top;
        }
        DrawImage(s, bar, b.image, left, top, b.enabled);
    }
    EndPaint(w);
}

// Slot 0 is the drop-down button's, so the k-th button (separators not
// counted) has slot k + 1.
const char* TooltipOf(const MenuBarState* bar, int index) {
    // Counts the non-separator buttons before index: for push, separator, push, index 2 gives slot
    // 2. A slot past the list gives "".
    size_t slot = 1;
    for (int i = 0; i < index; ++i)
        if (bar->buttons[(size_t)i].style != ToolbarSeparator) ++slot;
    return slot < bar->slots.size() ? bar->slots[slot].c_str() : "";
}

// Adds the client area's top-left corner to convert the button from client to screen pixels.
void ShowButtonTooltip(Window* w, MenuBarState* bar, int index) {
    PixelRect r = bar->buttons[(size_t)index].rect;
    PixelRect screen{r.left + w->clientRect.left, r.top + w->clientRect.top, r.right + w->clientRect.left,
                     r.bottom + w->clientRect.top};
    ShowTooltip(TooltipOf(bar, index), screen);
}

void EndTooltip(Window* w) {
    StopTimer(w, TOOLTIP_TIMER);
    HideTooltip();
}

// Repaints only when the state flips, so moves inside or outside the button cost nothing.
void SetPressedIn(Window* w, MenuBarState* bar, bool in) {
    if (bar->pressedIn == in) return;
    bar->pressedIn = in;
    InvalidateWindow(w, nullptr, false);
}

// userData is null once Release has run, and the bar then gets default handling.
intptr_t MenuBarHandler(Window* w, const Event& e) {
    MenuBarState* bar = (MenuBarState*)w->userData;
    if (!bar) return DefaultHandling(w, e);
    switch (e.type) {
    case EventPaint:
        Paint(w, bar);
        return 0;
    case EventEraseBackground:
        // Paint fills the whole client area, so the background needs no separate erase.
        return 1;
    case EventStylusDown: {
        // Any press ends a pending or shown tooltip and forgets the hover.
        EndTooltip(w);
        bar->hover = -1;
        if (RectContains(bar->dropDown, e.x, e.y)) {
            PixelRect anchor = MenuBarDropDownRect(w);
            // The popup is anchored at the drop-down's screen rectangle, and the repaint shows it
            // highlighted.
            OpenPopupMenu(bar->menu, anchor, w, bar->owner);
            InvalidateWindow(w, nullptr, false);
            return 0;
        }
        bar->pressed = ButtonAt(bar, e.x, e.y);
        bar->pressedIn = bar->pressed >= 0;
        if (bar->pressed >= 0) {
            // Holding the stylus on a button shows its tooltip after the delay.
            StartTimer(w, TOOLTIP_TIMER, TOOLTIP_DELAY_MS);
            InvalidateWindow(w, nullptr, false);
        }
        return 0;
    }
    case EventStylusMove:
        if (bar->pressed < 0) return 0;
        SetPressedIn(w, bar, ButtonAt(bar, e.x, e.y) == bar->pressed);
        // Sliding back onto the button sinks it again but does not restart the tooltip timer.
        if (!bar->pressedIn) EndTooltip(w);
        return 0;
    case EventStylusUp: {
        // The press is cleared before PostCommand, and the command goes out only when the stylus
        // lets go on the same enabled button.
        int pressed = bar->pressed;
        bool in = pressed >= 0 && ButtonAt(bar, e.x, e.y) == pressed;
        bar->pressed = -1;
        bar->pressedIn = false;
        EndTooltip(w);
        InvalidateWindow(w, nullptr, false);
        if (in && bar->buttons[(size_t)pressed].enabled) PostCommand(bar->owner, bar->buttons[(size_t)pressed].command);
        return 0;
    }
    case EventHover: {
        int over = ButtonAt(bar, e.x, e.y);
        // The timer restarts only on reaching another button; over a gap, separator or the
        // drop-down the tooltip just ends.
        if (over == bar->hover) return 0;
        EndTooltip(w);
        bar->hover = over;
        if (over >= 0) StartTimer(w, TOOLTIP_TIMER, TOOLTIP_DELAY_MS);
        return 0;
    }
    case EventHoverLeave:
        bar->hover = -1;
        // A press-and-hold tooltip stays when the mouse leaves the bar.
        if (bar->pressed < 0) EndTooltip(w);
        return 0;
    case EventTimer:
        StopTimer(w, TOOLTIP_TIMER);
        // A held button's tooltip wins over the hovered one.
        if (bar->pressed >= 0 && bar->pressedIn) ShowButtonTooltip(w, bar, bar->pressed);
        else if (bar->hover >= 0) ShowButtonTooltip(w, bar, bar->hover);
        return 0;
    case EventDestroy:
        HideTooltip();
        // Closes this bar's open popup before Release destroys the menu.
        if (OpenPopupMenuRoot() == bar->menu) ClosePopupMenus();
        return 0;
    default:
        return DefaultHandling(w, e);
    }
}

// Installed as the window's release hook; clearing userData first sends later events to default
// handling, then the menu and state are freed.
void Release(Window* w) {
    MenuBarState* bar = (MenuBarState*)w->userData;
    w->userData = nullptr;
    DestroyMenu(bar->menu);
    delete bar;
}

}  // namespace

Window* CreateMenuBar(Window* owner, const char* buttonText, Menu* menu) {
    // The bar owns menu from the call on, so every failure path destroys it.
    if (failNext || !IsLiveWindow(owner)) {
        failNext = false;
        DestroyMenu(menu);
        return nullptr;
    }
    MenuBarState* bar = new MenuBarState{};
    bar->text = buttonText ? buttonText : "";
    bar->menu = menu;
    bar->owner = owner;
    bar->pressed = -1;
    bar->hover = -1;
    // A scratch surface with the bar's font height measures the drop-down text.
    Surface* measure = CreateMemorySurface();
    measure->fontPixelHeight = FONT_HEIGHT;
    bar->dropDown = PixelRect{0, 0, MeasureTextWidth(measure, bar->text.c_str()) + 2 * DROP_DOWN_PADDING, MENU_BAR_HEIGHT};
    DeleteSurface(measure);
    // The bar spans the full screen width over the bottom MENU_BAR_HEIGHT rows.
    Window* w = CreateAppWindow("MenuBar", "", StyleVisible | StyleNoActivate,
                                PixelRect{0, SCREEN_HEIGHT - MENU_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT}, owner,
                                MenuBarHandler, bar);
    if (!w) {
        DestroyMenu(menu);
        delete bar;
        return nullptr;
    }
    // Set only after creation succeeds, since the failure path above frees bar itself.
    w->release = Release;
    return w;
}

void MenuBarSetTooltips(Window* w, const char* const* slots, int count) {
    MenuBarState* bar = StateOf(w);
    if (!bar || !slots) return;
    bar->slots.clear();
    // Replaces all slots; null entries become "", and a count of zero or less leaves none.
    for (int i = 0; i < count; ++i) bar->slots.push_back(slots[i] ? slots[i] : "");
}

// The strip needs 16 rows and 16 columns per image: count 3 needs a width of at least 48. Image i
// takes columns 16i to 16i + 15 of the top 16 rows, and numbers continue across calls.
int MenuBarAddImages(Window* w, const DrawObject* strip, int count) {
    MenuBarState* bar = StateOf(w);
    if (!bar || !strip || strip->empty || !strip->pixels || count <= 0 ||
        strip->width < count * TOOLBAR_IMAGE_SIZE || strip->height < TOOLBAR_IMAGE_SIZE)
        return -1;
    int first = (int)bar->images.size();
    // Each call replaces the ground colour for images added earlier as well.
    bar->ground = strip->pixels[0];
    for (int i = 0; i < count; ++i) {
        std::vector<Colour> image((size_t)TOOLBAR_IMAGE_SIZE * TOOLBAR_IMAGE_SIZE);
        for (int y = 0; y < TOOLBAR_IMAGE_SIZE; ++y)
            for (int x = 0; x < TOOLBAR_IMAGE_SIZE; ++x)
                image[(size_t)(y * TOOLBAR_IMAGE_SIZE + x)] =
                    strip->pixels[(size_t)y * (size_t)strip->width + (size_t)(i * TOOLBAR_IMAGE_SIZE + x)];
        bar->images.push_back(image);
    }
    InvalidateWindow(w, nullptr, false);
    return first;
}

void MenuBarAddButtons(Window* w, const ToolbarButtonTemplate* buttons, int count) {
    MenuBarState* bar = StateOf(w);
    if (!bar || !buttons) return;
    for (int i = 0; i < count; ++i) {
        const ToolbarButtonTemplate& t = buttons[i];
        bar->buttons.push_back(
            BarButton{t.image, t.command, t.style == ToolbarSeparator ? ToolbarSeparator : ToolbarPush, true, {}});
    }
    Layout(bar);
    InvalidateWindow(w, nullptr, false);
}

// Changes every non-separator button with this command, repainting only when one actually changes.
void MenuBarEnableButton(Window* w, int command, bool enable) {
    MenuBarState* bar = StateOf(w);
    if (!bar) return;
    for (BarButton& b : bar->buttons) {
        if (b.style != ToolbarSeparator && b.command == command && b.enabled != enable) {
            b.enabled = enable;
            InvalidateWindow(w, nullptr, false);
        }
    }
}

Menu* MenuBarMenu(Window* w) {
    MenuBarState* bar = StateOf(w);
    return bar ? bar->menu : nullptr;
}

PixelRect MenuBarDropDownRect(const Window* w) {
    MenuBarState* bar = StateOf(w);
    if (!bar) return PixelRect{0, 0, 0, 0};
    return PixelRect{bar->dropDown.left + w->clientRect.left, bar->dropDown.top + w->clientRect.top,
                     bar->dropDown.right + w->clientRect.left, bar->dropDown.bottom + w->clientRect.top};
}

int MenuBarButtonCount(const Window* w) {
    MenuBarState* bar = StateOf(w);
    if (!bar) return 0;
    int count = 0;
    for (const BarButton& b : bar->buttons)
        if (b.style != ToolbarSeparator) ++count;
    return count;
}

// index counts non-separators only: for push, separator, push, index 1 returns the button at
// position 2.
bool MenuBarButton(const Window* w, int index, ToolbarButtonInfo* info) {
    MenuBarState* bar = StateOf(w);
    if (!bar || !info) return false;
    for (size_t i = 0; i < bar->buttons.size(); ++i) {
        const BarButton& b = bar->buttons[i];
        if (b.style == ToolbarSeparator) continue;
        if (index-- > 0) continue;
        *info = ToolbarButtonInfo{b.command, b.enabled, TooltipOf(bar, (int)i),
                                  PixelRect{b.rect.left + w->clientRect.left, b.rect.top + w->clientRect.top,
                                            b.rect.right + w->clientRect.left, b.rect.bottom + w->clientRect.top}};
        return true;
    }
    return false;
}

void FailNextMenuBar() { failNext = true; }
