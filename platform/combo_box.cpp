// The combo box and its list. The list is a window of its own over the
// dialog, holding the pointer and the keys while it is open: Up and Down
// move the highlight, Return takes it, Escape closes the list unchanged.
#include "platform/combo_box.h"
#include "platform/window_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls_look.h"

namespace {

constexpr int ITEM_HEIGHT = 15;
constexpr int ARROW_WIDTH = 9;
constexpr int TEXT_LEFT = 2;

// Owned by the field window through userData and freed by Release; the list window reaches it
// through the field.
struct ComboState {
    std::vector<std::string> items;
    // -1 when nothing is chosen.
    int selection;
    int listRoom;    // pixels below the field the list may take
    Window* list;    // open list, or null
    // May start at -1 when nothing is selected.
    int highlight;   // in the list
    int first;       // first entry shown in the list
    bool fieldPressed;
};

// Declared early because StateOf compares against ComboHandler and OpenList installs ListHandler.
intptr_t ComboHandler(Window* w, const Event& e);
intptr_t ListHandler(Window* w, const Event& e);

// Returns null for a dead window or one with another handler, so every public call on a wrong
// window falls back to its default result.
ComboState* StateOf(const Window* w) {
    if (!IsLiveWindow(w) || w->handler != ComboHandler) return nullptr;
    return (ComboState*)w->userData;
}

// For listRoom 62, (62 - 2) / 15 = 4 rows; with 2 items it shows 2 rows. The minimum of 1 keeps
// the list height above zero.
int VisibleCount(const ComboState* st) {
    return std::max(1, std::min((int)st->items.size(), (st->listRoom - 2) / ITEM_HEIGHT));
}

// While the list is open the arrow is drawn pressed. The text is clipped to the space left of the
// arrow and its separator.
void PaintField(Window* w, ComboState* st) {
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect r = GetClientRect(w);
    DrawFramedRect(s, r, CONTROL_FRAME, CONTROL_WHITE);
    PixelRect arrow{r.right - 1 - ARROW_WIDTH, 1, r.right - 1, r.bottom - 1};
    FillSolidRect(s, arrow, st->list ? CONTROL_PRESSED : CONTROL_FACE);
    FillSolidRect(s, PixelRect{arrow.left - 1, 1, arrow.left, r.bottom - 1}, CONTROL_FRAME);
    DrawArrowGlyph(s, arrow, KeyDown, CONTROL_BLACK);
    s->fontPixelHeight = CONTROL_FONT_HEIGHT;
    SetTextColour(s, CONTROL_BLACK);
    SetTransparentText(s, true);
    if (st->selection >= 0 && st->selection < (int)st->items.size()) {
        PixelRect text{1 + TEXT_LEFT, 1, arrow.left - 1, r.bottom - 1};
        SetClipRect(s, IntersectRects(dirty, text));
        DrawTextInRect(s, st->items[(size_t)st->selection].c_str(), text, TextLeft | TextMiddle);
    }
    EndPaint(w);
}

void PaintList(Window* list, ComboState* st) {
    PixelRect dirty;
    Surface* s = BeginPaint(list, &dirty);
    PixelRect r = GetClientRect(list);
    DrawFramedRect(s, r, CONTROL_BLACK, CONTROL_WHITE);
    s->fontPixelHeight = CONTROL_FONT_HEIGHT;
    SetTransparentText(s, true);
    // Row i starts at 1 + i * 15, inside the one-pixel frame, and counts from st->first.
    for (int i = 0; i < VisibleCount(st); ++i) {
        int index = st->first + i;
        if (index >= (int)st->items.size()) break;
        PixelRect item{1, 1 + i * ITEM_HEIGHT, r.right - 1, 1 + (i + 1) * ITEM_HEIGHT};
        bool lit = index == st->highlight;
        if (lit) FillSolidRect(s, item, CONTROL_HIGHLIGHT);
        SetTextColour(s, lit ? CONTROL_WHITE : CONTROL_BLACK);
        DrawTextInRect(s, st->items[(size_t)index].c_str(), PixelRect{item.left + TEXT_LEFT, item.top, item.right, item.bottom},
                       TextLeft | TextMiddle);
    }
    EndPaint(list);
}

// The control id comes from userValue and the notification code from data; if there is no owner,
// nothing is sent.
void Notify(Window* w, int notification) {
    Event e{};
    e.type = EventCommand;
    e.code = (int)w->userValue;
    e.data = notification;
    e.source = w;
    if (w->owner) SendEvent(w->owner, e);
}

// st->list is cleared before the list is destroyed, so events that reach the dying list fail
// ListHandler's check. A choice of -1, an out-of-range index or the current selection closes the
// list with no change notice.
void CloseList(Window* w, ComboState* st, int choose) {
    if (!st->list) return;
    Window* list = st->list;
    st->list = nullptr;
    ReleasePointerCapture(list);
    ReleaseKeyFocus(list);
    DestroyAppWindow(list);
    InvalidateWindow(w, nullptr, false);
    bool changed = choose >= 0 && choose < (int)st->items.size() && choose != st->selection;
    if (changed) st->selection = choose;
    if (changed) Notify(w, ComboSelectionChanged);
    // The owner's handler may destroy the combo while handling the change notice, so the closed
    // notice is sent only if the field still exists.
    if (IsLiveWindow(w)) Notify(w, ComboListClosed);
}

void OpenList(Window* w, ComboState* st) {
    if (st->list || st->items.empty()) return;
    PixelRect field = GetWindowRect(w);
    int height = VisibleCount(st) * ITEM_HEIGHT + 2;
    int top = field.bottom;
    // If the list would pass the bottom of the screen, it opens above the field, but never over
    // the top bar.
    if (top + height > SCREEN_HEIGHT) top = std::max(TOP_BAR_HEIGHT, field.top - height);
    st->highlight = st->selection;
    // Scrolls so the selection shows and the list stays full: with 10 items, 4 rows and selection
    // 8, first = clamp(8, 0, 6) = 6.
    st->first = std::clamp(st->selection, 0, std::max(0, (int)st->items.size() - VisibleCount(st)));
    Window* top_level = w;
    while (top_level->owner && (top_level->style & StyleChild)) top_level = top_level->owner;
    // The list is owned by the first window that is not a child, so it floats over the dialog; it
    // gets the field as its data.
    st->list = CreateAppWindow("ComboList", "", StyleVisible | StyleNoActivate,
                               PixelRect{field.left, top, field.right, top + height}, top_level, ListHandler, w);
    if (!st->list) return;
    // Capture and focus send every press and key to ListHandler until CloseList releases them.
    SetPointerCapture(st->list);
    SetKeyFocus(st->list);
    InvalidateWindow(w, nullptr, false);
}

// Returns -2 outside the client area or on its top or bottom frame row, and -1 below the last
// item. With first = 0, y = 31 gives (31 - 1) / 15 = row 2.
int ListIndexAt(Window* list, ComboState* st, int x, int y) {
    PixelRect r = GetClientRect(list);
    if (x < 0 || x >= r.right || y < 1 || y >= r.bottom - 1) return -2;  // outside
    int index = st->first + (y - 1) / ITEM_HEIGHT;
    return index < (int)st->items.size() ? index : -1;
}

// Scrolls by the smallest amount that shows the index: with first 0 and 4 rows, index 5 sets first
// to 2.
void Highlight(Window* list, ComboState* st, int index) {
    if (index == st->highlight) return;
    st->highlight = index;
    int visible = VisibleCount(st);
    if (index >= 0 && index < st->first) st->first = index;
    if (index >= st->first + visible) st->first = index - visible + 1;
    InvalidateWindow(list, nullptr, false);
}

intptr_t ListHandler(Window* list, const Event& e) {
    Window* w = (Window*)list->userData;
    ComboState* st = StateOf(w);
    // Guards against a stale list whose field has closed it or been destroyed.
    if (!st || st->list != list) return DefaultHandling(list, e);
    switch (e.type) {
    case EventPaint:
        PaintList(list, st);
        return 0;
    case EventEraseBackground:
        return 1;
    case EventStylusDown:
    case EventStylusMove:
    case EventHover: {
        int index = ListIndexAt(list, st, e.x, e.y);
        if (index >= 0) {
            Highlight(list, st, index);
            return 0;
        }
        if (e.type == EventStylusDown) {
            // Outside the list (the field included): it closes unchanged.
            CloseList(w, st, -1);
            st->fieldPressed = false;
        }
        return 0;
    }
    case EventStylusUp: {
        int index = ListIndexAt(list, st, e.x, e.y);
        // A release outside the items leaves the list open, so the stylus can be pressed and
        // dragged onto a row.
        if (index >= 0) CloseList(w, st, index);
        return 0;
    }
    case EventKeyDown: {
        int count = (int)st->items.size();
        // From a highlight of -1, both Down and Up go to item 0. OpenList refuses an empty list,
        // so count is at least 1.
        if (e.code == KeyDown) Highlight(list, st, std::min(count - 1, st->highlight + 1));
        else if (e.code == KeyUp) Highlight(list, st, std::max(0, st->highlight - 1));
        else if (e.code == KeyReturn) CloseList(w, st, st->highlight);
        else if (e.code == KeyEscape) CloseList(w, st, -1);
        return 0;
    }
    default:
        return DefaultHandling(list, e);
    }
}

intptr_t ComboHandler(Window* w, const Event& e) {
    ComboState* st = (ComboState*)w->userData;
    if (!st) return DefaultHandling(w, e);
    switch (e.type) {
    case EventPaint:
        PaintField(w, st);
        return 0;
    case EventEraseBackground:
        return 1;
    // While the list is open, capture sends presses to the list, so this handler only opens the
    // list.
    case EventStylusDown:
        OpenList(w, st);
        return 0;
    case EventDestroy:
        // The pointer is cleared first, so ListHandler ignores anything the destroyed list still
        // receives.
        if (st->list) {
            Window* list = st->list;
            st->list = nullptr;
            DestroyAppWindow(list);
        }
        return 0;
    default:
        return DefaultHandling(w, e);
    }
}

// Setting userData to null makes ComboHandler fall through to the default handling for any later
// events.
void Release(Window* w) {
    delete (ComboState*)w->userData;
    w->userData = nullptr;
}

}  // namespace

Window* CreateComboBox(Window* parent, int id, PixelRect rect) {
    ComboState* st = new ComboState{};
    st->selection = -1;
    // The rect covers the field plus the room for the list. Only COMBO_FIELD_HEIGHT becomes the
    // window; the rest is listRoom, which is at least one row plus the frame.
    st->listRoom = std::max(ITEM_HEIGHT + 2, rect.bottom - rect.top - COMBO_FIELD_HEIGHT);
    PixelRect field{rect.left, rect.top, rect.right, rect.top + COMBO_FIELD_HEIGHT};
    Window* w = CreateAppWindow("ComboBox", "", StyleChild | StyleVisible, field, parent, ComboHandler, st);
    if (!w) {
        delete st;
        return nullptr;
    }
    w->userValue = id;
    w->release = Release;
    return w;
}

int ComboAddString(Window* w, const char* text) {
    ComboState* st = StateOf(w);
    if (!st) return -1;
    // A null text is stored as an empty item; the result is the new item's index.
    st->items.push_back(text ? text : "");
    return (int)st->items.size() - 1;
}

// Accepts -1 to clear the selection. It sends no notice, because only CloseList notifies.
bool ComboSetSelection(Window* w, int index) {
    ComboState* st = StateOf(w);
    if (!st || index < -1 || index >= (int)st->items.size()) return false;
    st->selection = index;
    InvalidateWindow(w, nullptr, false);
    return true;
}

int ComboSelection(const Window* w) {
    ComboState* st = StateOf(w);
    return st ? st->selection : -1;
}

int ComboCount(const Window* w) {
    ComboState* st = StateOf(w);
    return st ? (int)st->items.size() : 0;
}

// Returns an empty string for a bad window or index. The pointer stays valid only until items
// changes.
const char* ComboText(const Window* w, int index) {
    ComboState* st = StateOf(w);
    if (!st || index < 0 || index >= (int)st->items.size()) return "";
    return st->items[(size_t)index].c_str();
}

bool ComboListOpen(const Window* w) {
    ComboState* st = StateOf(w);
    return st && st->list && IsLiveWindow(st->list);
}
