// The modal message box: a popup centred below the top bar with the caption,
// the wrapped text, an optional information icon and an OK button. OK, the
// top bar's ok, Return and Escape all answer it with 1.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/window.h"

namespace {

// Layout constants in pixels, shared by ShowMessageBox and Paint.
constexpr int BOX_MARGIN = 10;      // screen edge to box
constexpr int PADDING = 10;         // inside the client area
constexpr int ICON_SIZE = 24;
constexpr int ICON_GAP = 10;
constexpr int BUTTON_WIDTH = 64;
constexpr int BUTTON_HEIGHT = 22;
constexpr int TEXT_FONT_HEIGHT = 13;
const Colour WHITE = MakeColour(255, 255, 255);
const Colour BLACK = MakeColour(0, 0, 0);
const Colour ICON_BLUE = MakeColour(24, 88, 200);
const Colour BUTTON_FACE = MakeColour(232, 232, 232);

// Lives on ShowMessageBox's stack for the length of the modal loop; lines holds text after
// wrapping and trimming.
struct MessageBoxState {
    std::string text;
    bool icon;
    std::vector<std::string> lines;
    PixelRect button;
    bool pressed;     // stylus went down on the button
    bool pressedIn;   // and is still over it
};

// Steps over one UTF-8 character by skipping continuation bytes (top bits 10): in "é", stored as
// two bytes, it goes from 0 to 2.
size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && ((unsigned char)s[i] & 0xC0) == 0x80) ++i;
    return i;
}

// Breaks one paragraph into lines no wider than width: at blanks where it
// can, inside a word only when the word alone is too wide.
void WrapParagraph(const Surface* surface, const std::string& paragraph, int width,
                   std::vector<std::string>* lines) {
    std::string line;
    size_t i = 0;
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (paragraph.empty()) {
        lines->push_back("");
        return;
    }
    while (i < paragraph.size()) {
        // Words split at single spaces; two spaces in a row give an empty word, which puts a space
        // in the line.
        size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        std::string word = paragraph.substr(i, wordEnd - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (MeasureTextWidth(surface, candidate.c_str()) <= width) {
            line = candidate;
        } else {
            // The line so far is flushed and the word starts a new one.
            if (!line.empty()) lines->push_back(line);
            line.clear();
            // The word alone may still be too wide: cut it by characters.
            size_t start = 0;
            // Each piece takes at least one character even if that character alone is too wide, so
            // the loop always moves on. Pieces before the last become lines; the last starts the
            // next line so following words can join it.
            while (start < word.size()) {
                size_t end = Utf8Next(word, start);
                while (end < word.size() &&
                       MeasureTextWidth(surface, word.substr(start, Utf8Next(word, end) - start).c_str()) <= width)
                    end = Utf8Next(word, end);
                std::string piece = word.substr(start, end - start);
                if (end < word.size()) lines->push_back(piece);
                else line = piece;
                start = end;
            }
        }
        // Skips the space; past the end of the paragraph this ends the loop.
        i = wordEnd + 1;
    }
    lines->push_back(line);
}

// Splits at '\n' and drops a trailing '\r', so CRLF text wraps like LF text; a final newline adds
// one empty line.
std::vector<std::string> WrapText(const Surface* surface, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        WrapParagraph(surface, paragraph, width, &lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Draws the filled circle with a pen and brush of the same blue, restores the surface's own
// objects before deleting them, then draws a white "i" over it.
void DrawInformationIcon(Surface* s, int left, int top) {
    DrawObject* pen = CreateSolidPen(ICON_BLUE);
    DrawObject* brush = CreateSolidBrush(ICON_BLUE);
    DrawObject* oldPen = SelectObject(s, pen);
    DrawObject* oldBrush = SelectObject(s, brush);
    DrawEllipse(s, left, top, left + ICON_SIZE, top + ICON_SIZE);
    SelectObject(s, oldPen);
    SelectObject(s, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    int centre = left + ICON_SIZE / 2;
    FillSolidRect(s, PixelRect{centre - 2, top + 4, centre + 2, top + 8}, WHITE);   // the dot
    FillSolidRect(s, PixelRect{centre - 2, top + 10, centre + 2, top + 19}, WHITE);  // the stem
    FillSolidRect(s, PixelRect{centre - 4, top + 10, centre - 2, top + 12}, WHITE);  // its serifs
    FillSolidRect(s, PixelRect{centre - 4, top + 17, centre + 4, top + 19}, WHITE);
}

void Paint(Window* w, MessageBoxState* box) {
    PixelRect dirty;
    Surface* s = BeginPaint(w, &dirty);
    PixelRect client = GetClientRect(w);
    FillSolidRect(s, client, WHITE);
    // Must match the text left used in ShowMessageBox, where the lines were wrapped.
    int textLeft = PADDING;
    if (box->icon) {
        DrawInformationIcon(s, PADDING, PADDING);
        textLeft += ICON_SIZE + ICON_GAP;
    }
    s->fontPixelHeight = TEXT_FONT_HEIGHT;
    SetTextColour(s, BLACK);
    SetTransparentText(s, true);
    int lineHeight = TextLineHeight(s);
    int y = PADDING;
    for (const std::string& line : box->lines) {
        DrawTextInRect(s, line.c_str(), PixelRect{textLeft, y, client.right - PADDING, y + lineHeight},
                       TextLeft | TextTop);
        y += lineHeight;
    }
    // While pressed with the stylus on it, the button turns black with white text.
    bool down = box->pressed && box->pressedIn;
    DrawObject* brush = CreateSolidBrush(down ? BLACK : BUTTON_FACE);
    DrawObject* oldBrush = SelectObject(s, brush);
    DrawObject* oldPen = SelectObject(s, GetStockObject(StockBlackPen));
    DrawRectangle(s, box->button.left, box->button.top, box->button.right, box->button.bottom);
    SelectObject(s, oldPen);
    SelectObject(s, oldBrush);
    DeleteObject(brush);
    SetTextColour(s, down ? WHITE : BLACK);
    DrawTextInRect(s, "OK", box->button, TextCentre | TextMiddle);
    EndPaint(w);
}

// Right and bottom edges are excluded.
bool InButton(const MessageBoxState* box, int x, int y) {
    return x >= box->button.left && x < box->button.right && y >= box->button.top && y < box->button.bottom;
}

intptr_t MessageBoxHandler(Window* w, const Event& e) {
    MessageBoxState* box = (MessageBoxState*)w->userData;
    if (!box) return DefaultHandling(w, e);
    switch (e.type) {
    case EventPaint:
        Paint(w, box);
        return 0;
    case EventStylusDown:
        box->pressed = InButton(box, e.x, e.y);
        box->pressedIn = box->pressed;
        // Only the button's rectangle is repainted.
        if (box->pressed) InvalidateWindow(w, &box->button, false);
        return 0;
    case EventStylusMove:
        // Repaints only when the stylus crosses the button's edge.
        if (box->pressed && InButton(box, e.x, e.y) != box->pressedIn) {
            box->pressedIn = !box->pressedIn;
            InvalidateWindow(w, &box->button, false);
        }
        return 0;
    case EventStylusUp: {
        // Answers only when the stylus went down on the button and lets go on it.
        bool answered = box->pressed && InButton(box, e.x, e.y);
        box->pressed = box->pressedIn = false;
        InvalidateWindow(w, &box->button, false);
        if (answered) EndModal(w, 1);
        return 0;
    }
    case EventKeyDown:
        if (e.code == KeyReturn || e.code == KeyEscape) EndModal(w, 1);
        return 0;
    case EventCommand:
        // Command 1 answers like OK; other commands are ignored.
        if (e.code == 1) EndModal(w, 1);
        return 0;
    case EventClose:
        EndModal(w, 1);  // the box is taken down by its caller
        return 0;
    default:
        return DefaultHandling(w, e);
    }
}

}  // namespace

// Always returns 1. A host messageBox that returns true answers without any window here; a dead
// owner becomes null.
int ShowMessageBox(Window* owner, const char* text, const char* caption, uint32_t flags) {
    if (!text) text = "";
    if (!caption) caption = "";
    const Host* host = CurrentHost();
    if (host->messageBox && host->messageBox(caption, text)) return 1;
    if (!IsLiveWindow(owner)) owner = nullptr;

    MessageBoxState box{};
    box.text = text;
    box.icon = (flags & MessageBoxIconInformation) != 0;

    // Lay out with a throwaway surface in the box's font.
    int boxWidth = SCREEN_WIDTH - 2 * BOX_MARGIN;
    // With the icon, the text width is clientWidth minus 44 on the left and 10 on the right.
    int clientWidth = boxWidth - 2 * POPUP_FRAME;
    int textLeft = PADDING + (box.icon ? ICON_SIZE + ICON_GAP : 0);
    Surface* measure = CreateMemorySurface();
    measure->fontPixelHeight = TEXT_FONT_HEIGHT;
    box.lines = WrapText(measure, box.text, clientWidth - textLeft - PADDING);
    // At least 1, so the division for maxLines cannot be by zero.
    int lineHeight = std::max(1, TextLineHeight(measure));
    DeleteSurface(measure);

    int maxClientHeight = SCREEN_HEIGHT - TOP_BAR_HEIGHT - 2 * BOX_MARGIN - POPUP_CAPTION_HEIGHT - 2 * POPUP_FRAME;
    int fixed = PADDING + PADDING + BUTTON_HEIGHT + PADDING;
    // Lines that would push the box past the screen are dropped, keeping at least one: 130 pixels
    // for text at 16 per line keeps 8 lines.
    int maxLines = std::max(1, (maxClientHeight - fixed) / lineHeight);
    if ((int)box.lines.size() > maxLines) box.lines.resize((size_t)maxLines);  // the rest would not show
    // The text area is at least as tall as the icon.
    int textHeight = std::max((int)box.lines.size() * lineHeight, box.icon ? ICON_SIZE : 0);
    int clientHeight = PADDING + textHeight + PADDING + BUTTON_HEIGHT + PADDING;
    int boxHeight = clientHeight + POPUP_CAPTION_HEIGHT + 2 * POPUP_FRAME;
    // Centres the box vertically in the area below the top bar.
    int top = TOP_BAR_HEIGHT + (SCREEN_HEIGHT - TOP_BAR_HEIGHT - boxHeight) / 2;
    int buttonTop = PADDING + textHeight + PADDING;
    box.button = PixelRect{(clientWidth - BUTTON_WIDTH) / 2, buttonTop, (clientWidth + BUTTON_WIDTH) / 2,
                           buttonTop + BUTTON_HEIGHT};

    Window* w = CreateAppWindow("MessageBox", caption, StylePopup | StyleVisible | StyleOkButton,
                                PixelRect{BOX_MARGIN, top, BOX_MARGIN + boxWidth, top + boxHeight}, owner,
                                MessageBoxHandler, &box);
    // Without a window the box still counts as answered.
    if (!w) return 1;
    RunModalLoop(w);
    if (IsLiveWindow(w)) {
        // Clears userData before destroying so the handler stops using the stack state that is
        // about to go away.
        w->userData = nullptr;
        DestroyAppWindow(w);
    }
    return 1;
}
