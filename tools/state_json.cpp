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

std::string GameStateJson() {
    std::string out = "{";
    char buffer[256];
    snprintf(buffer, sizeof(buffer),
             "\"state\":%d,\"groupIndex\":%d,\"figureIndex\":%d,\"selected\":%d,\"dragMode\":%d,"
             "\"hintVisible\":%s,\"hintPiece\":%d,\"solvedShown\":%s,",
             game.state, game.groupIndex, game.figureIndex, game.selected, game.dragMode,
             game.hintVisible ? "true" : "false", game.hintPiece, game.solvedShown ? "true" : "false");
    out += buffer;
    bool live = shell.mainWindow && IsLiveWindow(shell.mainWindow);
    out += "\"title\":" + JsonEscape(live ? shell.mainWindow->title : "") + ",";
    out += "\"stackOrder\":[";
    for (int i = 0; i < 7; i++) out += (i ? "," : "") + std::to_string(game.stackOrder[i]);
    out += "],\"pieces\":" + FigureJson(game.pieces) + ",\"target\":" + FigureJson(game.target);
    snprintf(buffer, sizeof(buffer), ",\"timerRunning\":%s,\"previousEnabled\":%s,\"nextEnabled\":%s,\"quit\":%s",
             live && TimerRunning(shell.mainWindow, TITLE_TIMER) ? "true" : "false",
             shell.previousEnabled ? "true" : "false", shell.nextEnabled ? "true" : "false",
             QuitRequested() ? "true" : "false");
    out += buffer;
    out += ",\"messages\":[";
    const std::vector<RecordedMessage>& messages = HeadlessMessages();
    for (size_t i = 0; i < messages.size(); i++) {
        out += (i ? "," : "") + std::string("{\"caption\":") + JsonEscape(messages[i].caption) +
               ",\"text\":" + JsonEscape(messages[i].text) + "}";
    }
    return out + "]}";
}
