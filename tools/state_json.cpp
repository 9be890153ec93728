#include "tools/state_json.h"

#include <cstdio>

#include "core/game.h"
#include "platform/host_headless.h"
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
    for (int i = 0; i < 7; i++) {
        const Piece& p = figure.pieces[i];
        char buffer[160];
        snprintf(buffer, sizeof(buffer), "%s{\"kind\":%d,\"flipped\":%d,\"x\":%.17g,\"y\":%.17g,\"angle\":%d}",
                 i ? "," : "", (int)p.kind, (int)p.flipped, p.x, p.y, (int)p.angle);
        out += buffer;
    }
    return out + "]";
}

// Keys in the order a reader looks for them: where the game is, what the
// player holds, the pieces, then what the program showed.
std::string GameStateJson() {
    char buffer[256];
    bool live = shell.mainWindow && IsLiveWindow(shell.mainWindow);
    snprintf(buffer, sizeof(buffer), "{\"state\":%d,\"groupIndex\":%d,\"figureIndex\":%d,", game.state,
             game.groupIndex, game.figureIndex);
    std::string out = buffer;
    out += "\"title\":" + JsonEscape(live ? shell.mainWindow->title : "") + ",";
    snprintf(buffer, sizeof(buffer), "\"selected\":%d,\"dragMode\":%d,\"stackOrder\":[", game.selected,
             game.dragMode);
    out += buffer;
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
    const std::vector<RecordedMessage>& messages = HeadlessMessages();
    for (size_t i = 0; i < messages.size(); i++) {
        if (i) out += ",";
        out += "{\"caption\":" + JsonEscape(messages[i].caption) + ",\"text\":" + JsonEscape(messages[i].text) + "}";
    }
    return out + "]}";
}
