// velquin-sheet: contact sheets of the figure library drawn by the game's own
// painter, so what an author reviews is what a player sees: each figure as
// its grey silhouette on the play field's background at play size, with its
// number, its name and the thumbnail the Choose Figure sheet shows.
//
//   velquin-sheet DIR                      six PNGs, one a group, into DIR
//   velquin-sheet [options] --group G OUT  one group (name or 1..6) into OUT.png
//     --from N --to N    only figures N..N of the group (1-based)
//     --columns C        cells in a row (default 6)
//     --pieces           the pieces in their colours instead of the silhouette
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/game.h"
#include "platform/surface.h"
#include "render/piece_painter.h"
#include "tools/figure_names.h"

namespace {

constexpr int FIELD_WIDTH = 240;
constexpr int FIELD_HEIGHT = 268;  // the client area above the menu bar
constexpr int CAPTION_HEIGHT = 18;
constexpr int GUTTER = 6;
constexpr int THUMB = 40;  // one cell of the Choose Figure sheet
constexpr Colour SHEET_COLOUR = MakeColour(72, 72, 72);
constexpr Colour CAPTION_COLOUR = MakeColour(255, 255, 255);

struct Options {
    int group = -1;
    int from = 1;
    int to = 1000000;
    int columns = 6;
    bool pieces = false;
    std::string out;
};

std::string ExecutableDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "";
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (!slash) return "";
    slash[1] = 0;
    return path;
}

void PaintCell(Surface* sheet, DrawObject* tile, int left, int top, const LibraryFigure& f, bool pieces) {
    // The play field: the background tiled from its top-left corner.
    Surface* field = CreateMemorySurface();
    DrawObject* fieldBitmap = CreateBitmap(FIELD_WIDTH, FIELD_HEIGHT);
    SelectObject(field, fieldBitmap);
    FillSolidRect(field, {0, 0, FIELD_WIDTH, FIELD_HEIGHT}, MakeColour(233, 224, 204));
    if (tile && !tile->empty) {
        Surface* tiles = CreateMemorySurface();
        DrawObject* previous = SelectObject(tiles, tile);
        for (int y = 0; y < FIELD_HEIGHT; y += tile->height) {
            for (int x = 0; x < FIELD_WIDTH; x += tile->width) CopySurface(field, x, y, tile->width, tile->height, tiles, 0, 0);
        }
        SelectObject(tiles, previous);
        DeleteSurface(tiles);
    }
    Figure placed = FitFigure(*f.figure, PLAY_SCALE, FIELD_WIDTH, FIELD_HEIGHT);
    PaintFigure(field, placed, PLAY_SCALE, !pieces);

    // The thumbnail as the Choose Figure sheet draws it, in the corner.
    SelectObject(field, GetStockObject(StockWhiteBrush));
    SelectObject(field, GetStockObject(StockBlackPen));
    DrawRectangle(field, 2, 2, 2 + THUMB + 1, 2 + THUMB + 1);
    Figure thumb = FitFigure(*f.figure, THUMB_SCALE, THUMB, THUMB);
    for (Piece& piece : thumb.pieces) {
        piece.x += 2.0 / THUMB_SCALE;
        piece.y += 2.0 / THUMB_SCALE;
    }
    PaintFigure(field, thumb, THUMB_SCALE, true);
    CopySurface(sheet, left, top, FIELD_WIDTH, FIELD_HEIGHT, field, 0, 0);
    DeleteSurface(field);
    DeleteObject(fieldBitmap);

    char caption[200];
    snprintf(caption, sizeof caption, "%d  %s", f.number, f.name);
    SetTextColour(sheet, CAPTION_COLOUR);
    DrawTextInRect(sheet, caption, {left + 2, top + FIELD_HEIGHT + 1, left + FIELD_WIDTH, top + FIELD_HEIGHT + CAPTION_HEIGHT},
                   TextLeft | TextMiddle);
}

bool WriteSheet(const std::vector<LibraryFigure>& figures, int columns, bool pieces, const std::string& path) {
    int count = (int)figures.size();
    if (count == 0) {
        fprintf(stderr, "velquin-sheet: no figures to draw for %s\n", path.c_str());
        return false;
    }
    if (columns > count) columns = count;
    int rows = (count + columns - 1) / columns;
    int cellWidth = FIELD_WIDTH + GUTTER;
    int cellHeight = FIELD_HEIGHT + CAPTION_HEIGHT + GUTTER;
    Surface* sheet = CreateMemorySurface();
    DrawObject* bitmap = CreateBitmap(GUTTER + columns * cellWidth, GUTTER + rows * cellHeight);
    if (!bitmap) return false;
    SelectObject(sheet, bitmap);
    FillSolidRect(sheet, {0, 0, bitmap->width, bitmap->height}, SHEET_COLOUR);
    sheet->fontPixelHeight = 13;
    DrawObject* tile = LoadBitmapFile((ExecutableDirectory() + "Background.bmp").c_str());
    for (int i = 0; i < count; i++) {
        PaintCell(sheet, tile, GUTTER + (i % columns) * cellWidth, GUTTER + (i / columns) * cellHeight, figures[i], pieces);
    }
    bool saved = SaveSurfacePng(sheet, path.c_str());
    if (!saved) fprintf(stderr, "velquin-sheet: cannot write %s\n", path.c_str());
    DeleteObject(tile);
    DeleteSurface(sheet);
    DeleteObject(bitmap);
    return saved;
}

int ParseGroup(const char* text) {
    for (int g = 0; g < 6; g++) {
        if (strcasecmp(text, GroupTitle(g)) == 0) return g;
    }
    int n = atoi(text);
    return n >= 1 && n <= 6 ? n - 1 : -1;
}

std::string FileNameOf(int group) {
    std::string name = GroupTitle(group);
    for (char& c : name) c = c == ' ' ? '-' : (char)tolower((unsigned char)c);
    return name + ".png";
}

int Usage() {
    fprintf(stderr,
            "usage: velquin-sheet DIR\n"
            "       velquin-sheet [--from N] [--to N] [--columns C] [--pieces] --group GROUP OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--group" && hasValue) {
            options.group = ParseGroup(argv[++i]);
            if (options.group < 0) return Usage();
        } else if (arg == "--from" && hasValue) {
            options.from = atoi(argv[++i]);
        } else if (arg == "--to" && hasValue) {
            options.to = atoi(argv[++i]);
        } else if (arg == "--columns" && hasValue) {
            options.columns = atoi(argv[++i]);
        } else if (arg == "--pieces") {
            options.pieces = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else if (options.out.empty()) {
            options.out = arg;
        } else {
            return Usage();
        }
    }
    if (options.out.empty() || options.columns < 1) return Usage();
    ResetGame();  // the stacking order the piece painter reads

    static LibraryFigure all[4096];
    int total = ListLibraryFigures(all, 4096);
    if (options.group >= 0) {
        std::vector<LibraryFigure> chosen;
        for (int i = 0; i < total; i++) {
            if (all[i].group == options.group && all[i].number >= options.from && all[i].number <= options.to)
                chosen.push_back(all[i]);
        }
        return WriteSheet(chosen, options.columns, options.pieces, options.out) ? 0 : 1;
    }
    if (mkdir(options.out.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "velquin-sheet: cannot make %s: %s\n", options.out.c_str(), strerror(errno));
        return 1;
    }
    bool ok = true;
    for (int g = 0; g < 6; g++) {
        std::vector<LibraryFigure> chosen;
        for (int i = 0; i < total; i++) {
            if (all[i].group == g) chosen.push_back(all[i]);
        }
        std::string path = options.out + "/" + FileNameOf(g);
        if (WriteSheet(chosen, options.columns, options.pieces, path)) {
            printf("%s: %d figures\n", path.c_str(), (int)chosen.size());
        } else {
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
