// Dialogs from templates. The default handling: a white ground; Escape
// sends EventCommand 1 (what the top bar's ok sends), so every dialog can
// be left from the keyboard; other keys are offered to the controls in
// order (an up-down answers the arrows, a scroll bar lines and pages).
#include "platform/dialog.h"
#include "platform/window_internal.h"

#include <algorithm>
#include <vector>

#include "platform/combo_box.h"
#include "platform/controls_look.h"
#include "platform/scroll_bar.h"
#include "platform/static_text.h"
#include "platform/up_down.h"

namespace {

// RunDialog creates this before the window and deletes it after the window is destroyed. While the
// dialog runs, the window's userData points at it.
struct DialogState {
    DialogHandler handler;
    const DialogTemplate* dialogTemplate;
};

// Each RunDialog pushes its window before EventInitDialog and erases it after the modal loop, so
// nested dialogs stack here. OpenDialog pops entries whose windows have died.
std::vector<Window*> running;  // innermost last

intptr_t DialogWindowHandler(Window* w, const Event& e);

DialogState* StateOf(const Window* w) {
    // The handler check keeps another window's userData from being read as a DialogState.
    if (!IsLiveWindow(w) || w->handler != DialogWindowHandler) return nullptr;
    return (DialogState*)w->userData;
}

std::vector<Window*> Controls(const Window* dialog) {
    std::vector<Window*> out;
    for (Window* w : WindowsOwnedBy(dialog))
        if (w->style & StyleChild) out.push_back(w);
    return out;
}

intptr_t DefaultDialogHandling(Window* w, const Event& e) {
    switch (e.type) {
    case EventEraseBackground:
        FillSolidRect(e.surface, GetClientRect(w), CONTROL_WHITE);
        return 1;
    case EventKeyDown:
        // Escape is consumed even if the command does nothing, so no control ever sees it.
        if (e.code == KeyEscape) {
            Event ok{};
            ok.type = EventCommand;
            ok.code = 1;
            SendEvent(w, ok);
            return 0;
        }
        // Controls get the key in WindowsOwnedBy order; the first to return non-zero takes it and
        // the rest never see it. Liveness is rechecked because an earlier control's handling may
        // destroy a later one.
        for (Window* control : Controls(w)) {
            if (!IsLiveWindow(control) || !control->visible || !control->enabled) continue;
            if (SendEvent(control, e)) return 0;
        }
        return 0;
    case EventClose:
        // Closing the window ends the loop with 0, the same result as any end other than
        // EndDialog.
        EndModal(w, 0);
        return 0;
    default:
        return DefaultHandling(w, e);
    }
}

intptr_t DialogWindowHandler(Window* w, const Event& e) {
    DialogState* st = (DialogState*)w->userData;
    // RunDialog clears userData before destroying the window, so events during destruction get
    // only the plain window handling.
    if (!st) return DefaultHandling(w, e);
    intptr_t result = st->handler ? st->handler(w, e) : 0;
    if (result) return result;
    // The dialog's handler may have destroyed its own window; default handling is skipped for a
    // dead one.
    if (!IsLiveWindow(w)) return 0;
    return DefaultDialogHandling(w, e);
}

Window* CreateControl(Window* dialog, const DialogItemTemplate& t) {
    // Both edges are converted, not the width. For x 10 and width 20 units, left is DialogX(10) =
    // 13 and right is DialogX(30) = 40. Items that meet in units therefore meet in pixels.
    PixelRect r{DialogX(t.x), DialogY(t.y), DialogX(t.x + t.width), DialogY(t.y + t.height)};
    switch (t.kind) {
    case DialogStatic: return CreateStaticText(dialog, t.id, r, t.text, t.style);
    case DialogComboBox: return CreateComboBox(dialog, t.id, r);
    case DialogUpDown: return CreateUpDown(dialog, t.id, r, t.style);
    case DialogScrollBar: return CreateScrollBar(dialog, t.id, r);
    // An unknown kind yields null, which RunDialog ignores, so that item is simply absent.
    default: return nullptr;
    }
}

}  // namespace

// The 64-bit product keeps large unit counts from overflowing; 100 units give 135 pixels across
// and 175 down.
int DialogX(int units) { return (int)((int64_t)units * 27 / 20); }
int DialogY(int units) { return (int)((int64_t)units * 7 / 4); }

intptr_t RunDialog(const DialogTemplate& t, Window* owner, DialogHandler handler) {
    // The client area is clipped to what fits below the top bar. The window is then centred across
    // the screen and within the space under the bar.
    int clientWidth = std::min(SCREEN_WIDTH - 2 * POPUP_FRAME, DialogX(t.width));
    int clientHeight = std::min(SCREEN_HEIGHT - TOP_BAR_HEIGHT - 2 * POPUP_FRAME - POPUP_CAPTION_HEIGHT, DialogY(t.height));
    int width = clientWidth + 2 * POPUP_FRAME;
    int height = clientHeight + 2 * POPUP_FRAME + POPUP_CAPTION_HEIGHT;
    int left = (SCREEN_WIDTH - width) / 2;
    int top = TOP_BAR_HEIGHT + (SCREEN_HEIGHT - TOP_BAR_HEIGHT - height) / 2;
    DialogState* st = new DialogState{handler, &t};
    Window* w = CreateAppWindow("Dialog", t.title, StylePopup, PixelRect{left, top, left + width, top + height},
                                IsLiveWindow(owner) ? owner : nullptr, DialogWindowHandler, st);
    if (!w) {
        delete st;
        return 0;
    }
    // Controls exist before EventInitDialog so the handler can reach them through DialogItem.
    for (int i = 0; i < t.itemCount; ++i) CreateControl(w, t.items[i]);
    running.push_back(w);
    Event init{};
    init.type = EventInitDialog;
    SendEvent(w, init);
    intptr_t result = 0;
    // The init handler may already have ended or destroyed the dialog; then no loop runs and the
    // result stays 0.
    if (IsLiveWindow(w)) {
        ShowAppWindow(w, true);
        result = RunModalLoop(w);
    }
    running.erase(std::remove(running.begin(), running.end(), w), running.end());
    if (IsLiveWindow(w)) {
        // Clearing userData first stops events during destruction from reaching st, which is
        // deleted right after.
        w->userData = nullptr;
        DestroyAppWindow(w);
    }
    delete st;
    return result;
}

void EndDialog(Window* dialog, intptr_t result) {
    // Does nothing unless dialog is a live dialog window.
    if (StateOf(dialog)) EndModal(dialog, result);
}

Window* DialogItem(const Window* dialog, int id) {
    if (!IsLiveWindow(dialog)) return nullptr;
    for (Window* w : WindowsOwnedBy(dialog))
        if ((w->style & StyleChild) && w->userValue == id) return w;
    return nullptr;
}

int DialogItemId(const Window* control) { return IsLiveWindow(control) ? (int)control->userValue : -1; }

void SetDialogItemText(Window* dialog, int id, const char* text) {
    Window* control = DialogItem(dialog, id);
    if (!control) return;
    Event e{};
    e.type = EventSetText;
    // A null text is sent as an empty string, so controls never receive a null pointer.
    e.data = (intptr_t)(text ? text : "");
    SendEvent(control, e);
}

void FullScreenDialog(Window* dialog, uint32_t flags) {
    if (!IsLiveWindow(dialog)) return;
    uint32_t style = dialog->style;
    // FullScreenSize swaps the popup style for the full-screen one; FullScreenLowerInputPanel
    // changes nothing.
    if (flags & FullScreenSize) style = (style & ~(uint32_t)StylePopup) | StyleFullScreen;
    if (flags & FullScreenDoneButton) style |= StyleOkButton;
    SetWindowStyle(dialog, style);
}

Window* OpenDialog() {
    while (!running.empty() && !StateOf(running.back())) running.pop_back();
    return running.empty() ? nullptr : running.back();
}

const char* OpenDialogTitle() {
    Window* w = OpenDialog();
    // The title comes from the template RunDialog was given, which stays referenced until
    // RunDialog returns.
    return w ? StateOf(w)->dialogTemplate->title : nullptr;
}
