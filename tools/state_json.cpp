/*
 * Builds the one-line JSON snapshot that the replay "state" instruction prints. GameStateJson
 * writes the game's fields, the current and target figures, the timer, button and quit flags, and
 * the message boxes the headless host recorded. It then appends ShellJson's menu bar, innermost
 * open menu and open dialog before closing the object. Strings go through JsonEscape, figures
 * through FigureJson and rectangles through RectJson.
 */
#include "tools/state_json.h"

#include <cstdio>

#include "core/game.h"
#include "platform/dialog.h"
#include "platform/host_headless.h"
#include "platform/menu_bar.h"
#include "platform/popup_menu.h"
#include "shell/shell.h"

std::string JsonEscape(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                out += buffer;
            } else {
                out += (char)c;
            }
        }
    }
    return out + "\"";
}

static std::string FigureJson(const Figure& figure) {
    std::string out = "[";
    // Exactly seven pieces are written per figure. %.17g prints each double with enough digits to
    // read back the same value.
    for (int i = 0; i < 7; i++) {
        const Piece& p = figure.pieces[i];
        char buffer[160];
        snprintf(buffer, sizeof(buffer), "%s{\"kind\":%d,\"flipped\":%d,\"x\":%.17g,\"y\":%.17g,\"angle\":%d}",
                 i ? "," : "", (int)p.kind, (int)p.flipped, p.x, p.y, (int)p.angle);
        out += buffer;
    }
    return out + "]";
}

static std::string RectJson(const PixelRect& r) {
    char buffer[96];
    // Written as [left,top,right,bottom].
    snprintf(buffer, sizeof(buffer), "[%d,%d,%d,%d]", r.left, r.top, r.right, r.bottom);
    return buffer;
}

// The menu bar, the open menu and the open dialog, as a script checks them.
static std::string ShellJson() {
    // A missing or dead menu bar gives "toolsButton":null and an empty toolbar array.
    Window* bar = shell.menuBar && IsLiveWindow(shell.menuBar) ? shell.menuBar : nullptr;
    std::string out = ",\"toolsButton\":" + (bar ? RectJson(MenuBarDropDownRect(bar)) : std::string("null"));
    out += ",\"toolbar\":[";
    for (int i = 0; bar && i < MenuBarButtonCount(bar); i++) {
        ToolbarButtonInfo info;
        // Stops at the first button MenuBarButton cannot report.
        if (!MenuBarButton(bar, i, &info)) break;
        out += std::string(i ? "," : "") + "{\"command\":" + std::to_string(info.command) +
               ",\"enabled\":" + (info.enabled ? "true" : "false") + ",\"tooltip\":" + JsonEscape(info.tooltip) +
               ",\"rect\":" + RectJson(info.rect) + "}";
    }
    out += "],\"menu\":";
    OpenMenuItem items[64];
    // A negative count means no menu is open, which is written as null; otherwise at most 64 items
    // of the innermost menu are listed.
    int count = InnermostMenuItems(items, 64);
    if (count < 0) {
        out += "null";
    } else {
        out += "[";
        for (int i = 0; i < count; i++) {
            out += std::string(i ? "," : "") + "{\"text\":" + JsonEscape(items[i].text) +
                   ",\"command\":" + std::to_string(items[i].command) +
                   ",\"enabled\":" + (items[i].enabled ? "true" : "false") + ",\"rect\":" + RectJson(items[i].rect) +
                   "}";
        }
        out += "]";
    }
    const char* dialog = OpenDialogTitle();
    // Only the dialog's title is written, or null when no dialog is open.
    out += ",\"dialog\":" + (dialog ? "{\"title\":" + JsonEscape(dialog) + "}" : std::string("null"));
    return out;
}

// Keys in the order a reader looks for them: where the game is, what the
// player holds, the pieces, then what the program showed.
std::string GameStateJson() {
    char buffer[256];
    // Without a live main window, the title is written as "" and timerRunning as false.
    bool live = shell.mainWindow && IsLiveWindow(shell.mainWindow);
    snprintf(buffer, sizeof(buffer), "{\"state\":%d,\"groupIndex\":%d,\"figureIndex\":%d,", game.state,
             game.groupIndex, game.figureIndex);
    std::string out = buffer;
    out += "\"title\":" + JsonEscape(live ? shell.mainWindow->title : "") + ",";
    snprintf(buffer, sizeof(buffer), "\"selected\":%d,\"dragMode\":%d,\"stackOrder\":[", game.selected,
             game.dragMode);
    out += buffer;
    // All seven entries of stackOrder are written, in array order.
    for (int i = 0; i < 7; i++) {
        if (i) out += ",";
        out += std::to_string(game.stackOrder[i]);
    }
    snprintf(buffer, sizeof(buffer), "],\"hintVisible\":%s,\"hintPiece\":%d,\"solvedShown\":%s,",
             game.hintVisible ? "true" : "false", game.hintPiece, game.solvedShown ? "true" : "false");
    out += buffer;
    out += "\"pieces\":" + FigureJson(game.pieces) + ",\"target\":" + FigureJson(game.target);
    snprintf(buffer, sizeof(buffer), ",\"timerRunning\":%s,\"previousEnabled\":%s,\"nextEnabled\":%s,\"quit\":%s",
             live && TimerRunning(shell.mainWindow, TITLE_TIMER) ? "true" : "false",
             shell.previousEnabled ? "true" : "false", shell.nextEnabled ? "true" : "false",
             QuitRequested() ? "true" : "false");
    out += buffer;
    out += ",\"messages\":[";
    // Every message the headless host recorded, oldest first.
    const std::vector<RecordedMessage>& messages = HeadlessMessages();
    for (size_t i = 0; i < messages.size(); i++) {
        if (i) out += ",";
        out += "{\"caption\":" + JsonEscape(messages[i].caption) + ",\"text\":" + JsonEscape(messages[i].text) + "}";
    }
    // ShellJson's text starts with a comma, so it follows the messages array directly, and the
    // final brace closes the object.
    return out + "]" + ShellJson() + "}";
}
