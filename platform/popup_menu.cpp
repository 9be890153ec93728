// Popup menus: one top-level window per open level, the first of which
// holds the pointer capture and the key focus and tracks the whole cascade.
// The stylus picks by pressing and lifting on an item (or by pressing on
// the menu's button and lifting on an item); a mouse opens submenus by
// hovering; arrows, Return and Escape work as on a desktop.
#include "platform/popup_menu.h"
#include "platform/window_internal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every entry row is this tall. FindItem divides by it, ItemRect multiplies by it and OpenSubmenu
// lines a submenu up with item * ITEM_HEIGHT, so hit testing, painting and placement all depend on
// it.
constexpr int ITEM_HEIGHT = 20;
constexpr int TEXT_LEFT = 8;
constexpr int ARROW_ROOM = 18;     // right of the text, for the submenu arrow
constexpr int MIN_WIDTH = 72;
constexpr int FONT_HEIGHT = 12;
constexpr int BORDER = 1;
const Colour WHITE = MakeColour(255, 255, 255);
const Colour BLACK = MakeColour(0, 0, 0);
const Colour GREY_TEXT = MakeColour(150, 150, 150);
const Colour HIGHLIGHT = MakeColour(32, 72, 152);
const Colour SHADOW = MakeColour(96, 96, 96);

}  // namespace

// One row of a menu. The command is only used when submenu is null. A submenu is its own
// allocation, and DestroyMenu frees it with its parent. Build starts every entry enabled.
struct MenuEntry {
    std::string text;
    int command;
    Menu* submenu;
    bool enabled;
};

struct Menu {
    std::vector<MenuEntry> entries;
};

namespace {

// One open window of the cascade. Index 0 in Tracking::levels is the root, which holds the pointer
// capture and the key focus. A highlight of -1 means no row is lit.
struct Level {
    Menu* menu;
    Window* window;
    int highlight;  // entry index or -1
};

// Owner becomes the parent of every level window and is repainted on close. Notify receives the
// chosen command. Generation is bumped by each OpenPopupMenu and stamped into each level window's
// userValue.
struct Tracking {
    std::vector<Level> levels;
    Window* owner;
    Window* notify;
    PixelRect anchor;
    int limitBottom;  // a cascade stays above this (the anchor of an upward menu)
    intptr_t generation;  // marks this cascade's windows
};

// One global cascade: opening a menu first closes whatever is open.
Tracking tracking;

intptr_t LevelHandler(Window* w, const Event& e);

// A window belongs to the current cascade only if it is live, uses LevelHandler and carries the
// current generation. A window from an earlier open fails the last test.
bool OurWindow(const Window* w) {
    return IsLiveWindow(w) && w->handler == LevelHandler && w->userValue == tracking.generation;
}

// After the window system was reset (tests) the cascade's windows are gone
// without a word: forget them.
void Validate() {
    // A single dead level drops the whole list. Nothing is destroyed here, because the windows are
    // already gone.
    for (const Level& l : tracking.levels) {
        if (!OurWindow(l.window)) {
            tracking.levels.clear();
            return;
        }
    }
}

// Width is the widest text plus its left margin and the arrow room, never less than MIN_WIDTH,
// plus both borders. For example, text measuring 50 gives 8+50+18 = 76, which beats 72, so the
// width is 78. A throwaway memory surface measures with the same font height that PaintLevel uses.
int MenuWidth(const Menu* menu) {
    Surface* measure = CreateMemorySurface();
    measure->fontPixelHeight = FONT_HEIGHT;
    int width = MIN_WIDTH;
    for (const MenuEntry& e : menu->entries)
        width = std::max(width, TEXT_LEFT + MeasureTextWidth(measure, e.text.c_str()) + ARROW_ROOM);
    DeleteSurface(measure);
    return width + 2 * BORDER;
}

// For example, 3 entries give 3*20+2 = 62.
int MenuHeight(const Menu* menu) { return (int)menu->entries.size() * ITEM_HEIGHT + 2 * BORDER; }

// Row i spans y from 1+20i to 21+20i, inside the left and right borders. For example, row 2 in a
// width of 78 is {1, 41, 77, 61}.
PixelRect ItemRect(int index, int width) {  // client pixels
    return PixelRect{BORDER, BORDER + index * ITEM_HEIGHT, width - BORDER, BORDER + (index + 1) * ITEM_HEIGHT};
}

int LevelOf(const Window* w) {
    for (size_t i = 0; i < tracking.levels.size(); ++i)
        if (tracking.levels[i].window == w) return (int)i;
    return -1;
}

// Four one-pixel columns shrink from 7 pixels tall to 1, making a right-pointing triangle whose
// tip is the column at right - 5.
void DrawArrow(Surface* s, int right, int middle, Colour colour) {
    for (int i = 0; i < 4; ++i) FillSolidRect(s, PixelRect{right - 8 + i, middle - 3 + i, right - 7 + i, middle + 4 - i}, colour);
}

// A window not found in the cascade still gets its white fill and frame, but no rows. Disabled
// rows are grey even when lit. The text rectangle starts TEXT_LEFT from the window edge and stops
// ARROW_ROOM short of the right edge, which matches MenuWidth.
void PaintLevel(Window* w) {
    int index = LevelOf(w);
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect client = GetClientRect(w);
    FillSolidRect(s, client, WHITE);
    if (index >= 0) {
        const Level& level = tracking.levels[(size_t)index];
        s->fontPixelHeight = FONT_HEIGHT;
        SetTransparentText(s, true);
        for (size_t i = 0; i < level.menu->entries.size(); ++i) {
            const MenuEntry& e = level.menu->entries[i];
            PixelRect r = ItemRect((int)i, client.right);
            bool lit = (int)i == level.highlight;
            if (lit) FillSolidRect(s, r, HIGHLIGHT);
            Colour ink = !e.enabled ? GREY_TEXT : lit ? WHITE : BLACK;
            SetTextColour(s, ink);
            DrawTextInRect(s, e.text.c_str(), PixelRect{r.left + TEXT_LEFT - BORDER, r.top, r.right - ARROW_ROOM, r.bottom},
                           TextLeft | TextMiddle);
            if (e.submenu) DrawArrow(s, r.right - 2, (r.top + r.bottom) / 2, ink);
        }
    }
    // Frame: dark on the outside, so the menu stands off the play field.
    FillSolidRect(s, PixelRect{0, 0, client.right, 1}, SHADOW);
    FillSolidRect(s, PixelRect{0, client.bottom - 1, client.right, client.bottom}, SHADOW);
    FillSolidRect(s, PixelRect{0, 0, 1, client.bottom}, SHADOW);
    FillSolidRect(s, PixelRect{client.right - 1, 0, client.right, client.bottom}, SHADOW);
    EndPaint(w);
}

// The window is held on screen: horizontally within the screen, and vertically between the top bar
// and bottomLimit. If the menu is taller than that space, its top is pinned to TOP_BAR_HEIGHT. For
// example, with bottomLimit 300, height 62 and top 280, the top becomes 238. The window is
// parented to tracking.owner, so the owner must be set first.
Window* OpenLevelWindow(Menu* menu, int left, int top, int bottomLimit) {
    int width = MenuWidth(menu), height = MenuHeight(menu);
    left = std::clamp(left, 0, std::max(0, SCREEN_WIDTH - width));
    top = std::clamp(top, TOP_BAR_HEIGHT, std::max(TOP_BAR_HEIGHT, bottomLimit - height));
    Window* w = CreateAppWindow("PopupMenu", "", StyleVisible | StyleNoActivate,
                                PixelRect{left, top, left + width, top + height}, tracking.owner, LevelHandler);
    // Without this stamp, OurWindow and Validate would treat the new level as dead.
    if (w) w->userValue = tracking.generation;
    return w;
}

void Redraw(int level) {
    if (level >= 0 && level < (int)tracking.levels.size()) InvalidateWindow(tracking.levels[(size_t)level].window, nullptr, false);
}

// Each level is removed from the list before its window is destroyed, so handlers that run during
// the destruction never find the dying window in the cascade. CloseDeeperThan(0) keeps the root.
void CloseDeeperThan(int level) {
    while ((int)tracking.levels.size() > level + 1) {
        Window* w = tracking.levels.back().window;
        tracking.levels.pop_back();
        DestroyAppWindow(w);
    }
}

// A repaint happens only on a change, so pointer moves within one row cost nothing.
void SetHighlight(int level, int item) {
    Level& l = tracking.levels[(size_t)level];
    if (l.highlight == item) return;
    l.highlight = item;
    Redraw(level);
}

// Opens the submenu of the highlighted item of level, unless it is open.
void OpenSubmenu(int level, int item, bool highlightFirst) {
    CloseDeeperThan(level);
    Level& l = tracking.levels[(size_t)level];
    Menu* sub = l.menu->entries[(size_t)item].submenu;
    if (!sub) return;
    PixelRect parent = GetWindowRect(l.window);
    int width = MenuWidth(sub);
    // The submenu overlaps its parent by 2 pixels. If it would pass the right edge, it flips to
    // the left side. For example, with the parent at 100..178, a width of 90 and a screen width of
    // 240: 176+90 > 240, so left becomes 100-90+2 = 12.
    int left = parent.right - 2;
    if (left + width > SCREEN_WIDTH) left = parent.left - width + 2;
    // Both windows have the same border, so the submenu's first row lines up with the parent row
    // that opened it. Sharing limitBottom keeps the submenus of an upward menu above the anchor as
    // well.
    int top = parent.top + item * ITEM_HEIGHT;
    Window* w = OpenLevelWindow(sub, left, top, tracking.limitBottom);
    if (!w) return;
    tracking.levels.push_back(Level{sub, w, highlightFirst ? 0 : -1});
}

// Levels are searched from the deepest, so a submenu lying over its parent wins. Coordinates are
// screen pixels.
bool FindItem(int x, int y, int* level, int* item) {
    for (int i = (int)tracking.levels.size() - 1; i >= 0; --i) {
        Window* w = tracking.levels[(size_t)i].window;
        PixelRect r = GetWindowRect(w);
        if (!RectContains(r, x, y)) continue;
        *level = i;
        int index = (y - r.top - BORDER) / ITEM_HEIGHT;
        int count = (int)tracking.levels[(size_t)i].menu->entries.size();
        *item = y - r.top - BORDER >= 0 && index < count ? index : -1;
        return true;
    }
    return false;
}

// A submenu row opens its submenu, even if it is greyed.
void Choose(int level, int item) {
    const MenuEntry& e = tracking.levels[(size_t)level].menu->entries[(size_t)item];
    if (e.submenu) {
        OpenSubmenu(level, item, false);
        return;
    }
    if (!e.enabled) return;
    // The values are read before closing, and the command is posted only once no menu is open.
    int command = e.command;
    Window* notify = tracking.notify;
    ClosePopupMenus();
    PostCommand(notify, command);
}

// Pointer over (x, y): highlight the item there; a submenu item opens its
// submenu, any other item closes the deeper levels.
void Track(int x, int y) {
    int level, item;
    if (!FindItem(x, y, &level, &item) || item < 0) return;
    SetHighlight(level, item);
    if (tracking.levels[(size_t)level].menu->entries[(size_t)item].submenu) {
        // The submenu is reopened only when the next level is not already this submenu. Otherwise
        // every move would recreate its window.
        if ((int)tracking.levels.size() <= level + 1 ||
            tracking.levels[(size_t)level + 1].menu != tracking.levels[(size_t)level].menu->entries[(size_t)item].submenu)
            OpenSubmenu(level, item, false);
    } else {
        CloseDeeperThan(level);
    }
}

// Keys act on the deepest level.
void Key(int key) {
    int level = (int)tracking.levels.size() - 1;
    Level& l = tracking.levels[(size_t)level];
    int count = (int)l.menu->entries.size();
    switch (key) {
    case KeyDown:
    case KeyUp: {
        // Up moves by count-1 modulo count, which wraps. For example, highlight 0 of 5 rows gives
        // (0+4)%5 = 4. With nothing lit, Down starts at the first row and Up at the last.
        int step = key == KeyDown ? 1 : count - 1;
        SetHighlight(level, l.highlight < 0 ? (key == KeyDown ? 0 : count - 1) : (l.highlight + step) % count);
        return;
    }
    case KeyRight:
        if (l.highlight >= 0 && l.menu->entries[(size_t)l.highlight].submenu) OpenSubmenu(level, l.highlight, true);
        return;
    case KeyLeft:
        // Left on the root does nothing; Escape on the root closes the whole menu.
        if (level > 0) CloseDeeperThan(level - 1);
        return;
    case KeyEscape:
        if (level > 0) CloseDeeperThan(level - 1);
        else ClosePopupMenus();
        return;
    case KeyReturn:
        if (l.highlight < 0) return;
        if (l.menu->entries[(size_t)l.highlight].submenu) OpenSubmenu(level, l.highlight, true);
        else Choose(level, l.highlight);
        return;
    default:
        return;
    }
}

// EventEraseBackground returns 1 because PaintLevel fills the whole client area itself.
intptr_t LevelHandler(Window* w, const Event& e) {
    switch (e.type) {
    case EventPaint:
        PaintLevel(w);
        return 0;
    case EventEraseBackground:
        return 1;
    case EventDestroy:
        // Taken down from outside (its owner went): forget the whole cascade.
        if (LevelOf(w) == 0) {
            ReleasePointerCapture(w);
            ReleaseKeyFocus(w);
            tracking.levels.clear();
        }
        return 0;
    default:
        break;
    }
    // e.x and e.y are relative to the root's client area. Adding clientRect's corner gives the
    // screen point that FindItem compares with window rectangles.
    if (LevelOf(w) != 0 || tracking.levels.empty()) return DefaultHandling(w, e);
    // The first level gets every stylus event and key of the cascade.
    int x = e.x + w->clientRect.left, y = e.y + w->clientRect.top;
    int level, item;
    switch (e.type) {
    case EventStylusDown:
        if (!FindItem(x, y, &level, &item)) {
            ClosePopupMenus();  // a tap outside dismisses the menu and does nothing else
            return 0;
        }
        // A press on a border row (item -1) changes nothing.
        if (item >= 0) {
            SetHighlight(level, item);
            if (tracking.levels[(size_t)level].menu->entries[(size_t)item].submenu) OpenSubmenu(level, item, false);
            else CloseDeeperThan(level);
        }
        return 0;
    case EventStylusMove:
    case EventHover:
        Track(x, y);
        return 0;
    case EventStylusUp:
        // Lifting over a submenu row reopens that submenu through Choose. Lifting outside every
        // level leaves the menu open.
        if (FindItem(x, y, &level, &item) && item >= 0) Choose(level, item);
        return 0;
    case EventKeyDown:
        Key(e.code);
        return 0;
    default:
        return DefaultHandling(w, e);
    }
}

// The build recurses through the submenu tables. Null items give an empty menu, and null text
// becomes an empty string.
Menu* Build(const MenuItemTemplate* items, int count) {
    Menu* menu = new Menu;
    for (int i = 0; i < count && items; ++i) {
        const MenuItemTemplate& t = items[i];
        menu->entries.push_back(MenuEntry{t.text ? t.text : "", t.command,
                                          t.submenu ? Build(t.submenu, t.submenuCount) : nullptr, true});
    }
    return menu;
}

// Returns true if other is menu itself or a submenu at any depth below it.
bool Contains(const Menu* menu, const Menu* other) {
    if (menu == other) return true;
    for (const MenuEntry& e : menu->entries)
        if (e.submenu && Contains(e.submenu, other)) return true;
    return false;
}

}  // namespace

Menu* CreateMenuFromTemplate(const MenuItemTemplate* items, int count) { return Build(items, count); }

void DestroyMenu(Menu* menu) {
    if (!menu) return;
    Validate();
    // If the open root lies inside this tree, the menu is closed before anything is freed, so no
    // level is left pointing at a freed menu. Validate runs first so that stale levels are not
    // consulted.
    if (!tracking.levels.empty() && Contains(menu, tracking.levels[0].menu)) ClosePopupMenus();
    for (MenuEntry& e : menu->entries) DestroyMenu(e.submenu);
    delete menu;
}

// Submenu rows are never changed themselves; only command rows at every depth are.
bool EnableMenuCommand(Menu* menu, int command, bool enable) {
    if (!menu) return false;
    bool found = false;
    for (MenuEntry& e : menu->entries) {
        if (e.submenu) {
            // The recursive call comes first so that short-circuiting never skips a submenu.
            found = EnableMenuCommand(e.submenu, command, enable) || found;
        } else if (e.command == command) {
            found = true;
            e.enabled = enable;
        }
    }
    if (found)
        for (size_t i = 0; i < tracking.levels.size(); ++i) Redraw((int)i);
    return found;
}

// The search is depth first, in entry order. A disabled match inside a submenu does not stop it: a
// later enabled match still yields true.
bool MenuCommandEnabled(const Menu* menu, int command) {
    if (!menu) return false;
    for (const MenuEntry& e : menu->entries) {
        if (e.submenu && MenuCommandEnabled(e.submenu, command)) return true;
        if (!e.submenu && e.command == command) return e.enabled;
    }
    return false;
}

void OpenPopupMenu(Menu* menu, PixelRect anchor, Window* opener, Window* notify) {
    ClosePopupMenus();
    // The generation is bumped even when nothing opens, so no window left from before can pass
    // OurWindow.
    ++tracking.generation;
    if (!menu || menu->entries.empty()) return;
    tracking.owner = IsLiveWindow(opener) ? opener : nullptr;
    tracking.notify = notify;
    tracking.anchor = anchor;
    int height = MenuHeight(menu);
    // The menu goes above the anchor when its whole height fits below the top bar, otherwise below
    // it. An upward cascade may not reach below anchor.top.
    bool above = anchor.top - height >= TOP_BAR_HEIGHT;
    tracking.limitBottom = above ? anchor.top : SCREEN_HEIGHT;
    Window* w = OpenLevelWindow(menu, anchor.left, above ? anchor.top - height : anchor.bottom, tracking.limitBottom);
    if (!w) return;
    tracking.levels.push_back(Level{menu, w, -1});
    // Only the root gets capture and focus. LevelHandler routes the input of every level through
    // it.
    SetPointerCapture(w);
    SetKeyFocus(w);
}

void ClosePopupMenus() {
    Validate();
    if (tracking.levels.empty()) return;
    Window* root = tracking.levels[0].window;
    CloseDeeperThan(0);
    // The list is cleared before the root is destroyed, so its EventDestroy finds LevelOf == -1
    // and does not release a second time.
    tracking.levels.clear();
    ReleasePointerCapture(root);
    ReleaseKeyFocus(root);
    DestroyAppWindow(root);
    if (tracking.owner) InvalidateWindow(tracking.owner, nullptr, false);
}

const Menu* OpenPopupMenuRoot() {
    Validate();
    if (tracking.levels.empty()) return nullptr;
    return tracking.levels[0].menu;
}

// The rectangles are in screen pixels: the item rectangle offset by the window's corner. The text
// pointers point into the entry strings. Submenu rows report command 0. The caller's array must
// hold max entries.
int InnermostMenuItems(OpenMenuItem* items, int max) {
    if (!OpenPopupMenuRoot()) return -1;
    const Level& l = tracking.levels.back();
    PixelRect window = GetWindowRect(l.window);
    int count = 0;
    for (size_t i = 0; i < l.menu->entries.size() && count < max; ++i) {
        const MenuEntry& e = l.menu->entries[i];
        PixelRect r = ItemRect((int)i, window.right - window.left);
        items[count++] = OpenMenuItem{e.text.c_str(), e.submenu ? 0 : e.command, e.enabled,
                                      PixelRect{window.left + r.left, window.top + r.top, window.left + r.right,
                                                window.top + r.bottom}};
    }
    return count;
}
