// Static text. Without StaticNoPrefix a single '&' is dropped (it marked
// the next letter as a mnemonic on the old device; there is no keyboard
// navigation here) and "&&" shows one '&'. Line ends at the end of the
// text are not drawn, so a line read from a file shows as it reads.
#include "platform/static_text.h"

#include <string>

#include "platform/controls_look.h"

namespace {

struct StaticState {
    std::string text;
    uint32_t style;
};

intptr_t StaticHandler(Window* w, const Event& e);

StaticState* StateOf(const Window* w) {
    if (!IsLiveWindow(w) || w->handler != StaticHandler) return nullptr;
    return (StaticState*)w->userData;
}

std::string Shown(const StaticState* st) {
    std::string out;
    const std::string& t = st->text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '&' && !(st->style & StaticNoPrefix)) {
            if (i + 1 < t.size() && t[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += t[i];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

intptr_t StaticHandler(Window* w, const Event& e) {
    StaticState* st = (StaticState*)w->userData;
    if (!st) return DefaultHandling(w, e);
    switch (e.type) {
    case EventSetText:
        st->text = e.data ? (const char*)e.data : "";
        InvalidateWindow(w, nullptr, true);
        return 1;
    case EventEraseBackground:
        FillSolidRect(e.surface, GetClientRect(w), CONTROL_WHITE);
        return 1;
    case EventPaint: {
        PixelRect dirty;
        Surface* s = BeginPaint(w, &dirty);
        FillSolidRect(s, GetClientRect(w), CONTROL_WHITE);
        s->fontPixelHeight = CONTROL_FONT_HEIGHT;
        SetTextColour(s, CONTROL_BLACK);
        SetTransparentText(s, true);
        std::string text = Shown(st);
        DrawTextInRect(s, text.c_str(), GetClientRect(w),
                       TextWrap | TextTop | ((st->style & StaticCentre) ? TextCentre : TextLeft));
        EndPaint(w);
        return 0;
    }
    default:
        return DefaultHandling(w, e);
    }
}

void Release(Window* w) {
    delete (StaticState*)w->userData;
    w->userData = nullptr;
}

}  // namespace

Window* CreateStaticText(Window* parent, int id, PixelRect rect, const char* text, uint32_t style) {
    StaticState* st = new StaticState{text ? text : "", style};
    Window* w = CreateAppWindow("Static", "", StyleChild | StyleVisible, rect, parent, StaticHandler, st);
    if (!w) {
        delete st;
        return nullptr;
    }
    w->userValue = id;
    w->release = Release;
    return w;
}

const char* StaticTextOf(const Window* w) {
    StaticState* st = StateOf(w);
    return st ? st->text.c_str() : "";
}
