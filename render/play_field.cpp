/*
 * Paints the play field into an off-screen surface the size of the client area, then copies it to
 * the window in one step. The tiled background comes first. On the title screens it is followed by
 * the prompt, the target silhouette, the pieces and, once the title is shown, the logo. During
 * play it is followed by the silhouette, the pieces, the hint and the selected piece's move arrows
 * or rotate guide. The surface, its bitmap and the background bitmap persist across paints until
 * ReleasePlayFieldResources, and the rotate guide's radii stay cached until ResetDecorationRadii.
 */
#include "render/play_field.h"

#include <cmath>

#include "core/game.h"
#include "render/piece_painter.h"
#include "resources/string_table.h"
#include "shell/shell.h"

// Four arrows around the centre of a moved piece: 10-pixel shafts starting
// 4 pixels out, each with a two-stroke head.
const ArrowSegment MoveArrowTable[12] = {
    {4, 0, 14, 0},   {14, 0, 10, -4},   {14, 0, 10, 4},     // right
    {-4, 0, -14, 0}, {-14, 0, -10, -4}, {-14, 0, -10, 4},   // left
    {0, 4, 0, 14},   {0, 14, -4, 10},   {0, 14, 4, 10},     // down
    {0, -4, 0, -14}, {0, -14, -4, -10}, {0, -14, 4, -10},   // up
};

// Per-piece radius of the rotate guide circle, with -1 meaning not yet computed; DecorationRadius
// fills the entries.
int decorationRadii[7] = {-1, -1, -1, -1, -1, -1, -1};

constexpr int TILE_WIDTH = 80;
constexpr int TILE_HEIGHT = 60;
constexpr int LOGO_WIDTH = 160;
constexpr int LOGO_HEIGHT = 72;
constexpr int LOGO_TOP = 2;
constexpr Colour DECORATION_COLOUR = MakeColour(255, 255, 255);
// Shown where the background tile is missing: the tile's own mean colour,
// so a lost file looks calm instead of showing stale pixels.
constexpr Colour BACKGROUND_FALLBACK = MakeColour(233, 224, 204);

static Surface* playSurface;
static DrawObject* playBitmap;
static DrawObject* backgroundBitmap;

static int ClientWidth(const PixelRect& r) { return r.right - r.left; }
static int ClientHeight(const PixelRect& r) { return r.bottom - r.top; }

// Made at the first paint and remade only if the client area changes size.
static void PreparePlaySurface(int width, int height) {
    if (playSurface && playBitmap && playBitmap->width == width && playBitmap->height == height) return;
    if (!playSurface) playSurface = CreateMemorySurface();
    // The new bitmap is selected before the old one is deleted, so the surface never holds a freed
    // bitmap. If creation fails, the old bitmap stays in place.
    DrawObject* bitmap = CreateBitmap(width, height);
    if (!bitmap) return;
    SelectObject(playSurface, bitmap);
    DeleteObject(playBitmap);
    playBitmap = bitmap;
}

static void PaintTitleText(Surface* surface, int width, int height) {
    // The prompt sits in a 20-pixel band starting 80 pixels above the client bottom: rows 240 to
    // 260 for a 320-high client. Text transparency is put back afterwards.
    PixelRect band = {0, height - 80, width, height - 60};
    bool wasTransparent = surface->transparentText;
    SetTransparentText(surface, true);
    const char* text = LoadStringText(game.state == TitleShown ? IDS_TAP_TO_START : IDS_TAP_TO_START_ANIMATING);
    DrawTextInRect(surface, text, band, TextCentre | TextTop);
    SetTransparentText(surface, wasTransparent);
}

void PaintPlayField(Window* window) {
    PixelRect dirty;
    Surface* screen = BeginPaint(window, &dirty);
    PixelRect client = GetClientRect(window);
    int width = ClientWidth(client);
    int height = ClientHeight(client);
    // EndPaint still pairs with BeginPaint when there is nothing to draw.
    if (!screen || width <= 0 || height <= 0) {
        EndPaint(window);
        return;
    }
    PreparePlaySurface(width, height);

    PaintBackground(playSurface, window);
    if (game.state == TitleAnimating || game.state == TitleShown) {
        PaintTitleText(playSurface, width, height);
        PaintFigure(playSurface, game.target, PLAY_SCALE, true);
        PaintFigure(playSurface, game.pieces, PLAY_SCALE, false);
        if (game.state == TitleShown) PaintLogo(playSurface, window);
    } else {
        PaintFigure(playSurface, game.target, PLAY_SCALE, true);
        PaintFigure(playSurface, game.pieces, PLAY_SCALE, false);
        PaintHint(playSurface, game.target, PLAY_SCALE);
        PaintDecoration(playSurface, PLAY_SCALE);
    }

    // The whole client area is copied, whatever the dirty rect says.
    CopySurface(screen, 0, 0, width, height, playSurface, 0, 0);
    EndPaint(window);
}

static bool LoadAppBitmap(const char* fileName, DrawObject** bitmap) {
    char path[4096 + 64];
    if (!AppFilePath(fileName, path, (int)sizeof path)) return false;
    *bitmap = LoadBitmapFile(path);
    return *bitmap != nullptr;
}

void PaintBackground(Surface* surface, Window* window) {
    PixelRect client = GetClientRect(window);
    int width = ClientWidth(client);
    int height = ClientHeight(client);
    // Counts round up so a partial tile covers the edge. A 240 by 250 client gives 3 columns
    // (240/80 with nothing left) and 5 rows (250/60 is 4, remainder 10).
    int columns = width / TILE_WIDTH + (width % TILE_WIDTH ? 1 : 0);
    int rows = height / TILE_HEIGHT + (height % TILE_HEIGHT ? 1 : 0);

    // A failed load is tried again at the next paint.
    if (!backgroundBitmap || backgroundBitmap->empty) {
        DeleteObject(backgroundBitmap);
        backgroundBitmap = nullptr;
        LoadAppBitmap("Background.bmp", &backgroundBitmap);
    }
    bool whole = backgroundBitmap && !backgroundBitmap->empty && backgroundBitmap->width >= TILE_WIDTH &&
                 backgroundBitmap->height >= TILE_HEIGHT;
    // The fallback colour fills the area when there is no bitmap or it is smaller than one tile. A
    // small bitmap is still tiled over the fill afterwards.
    if (!whole) FillSolidRect(surface, PixelRect{0, 0, width, height}, BACKGROUND_FALLBACK);
    if (!backgroundBitmap || backgroundBitmap->empty) return;

    // A temporary surface holds the cached bitmap for copying. It is deleted after its previous
    // selection is restored, while the bitmap itself stays cached.
    Surface* tiles = CreateMemorySurface();
    DrawObject* previous = SelectObject(tiles, backgroundBitmap);
    for (int i = 0; i < columns; i++) {
        for (int j = 0; j < rows; j++) {
            CopySurface(surface, TILE_WIDTH * i, TILE_HEIGHT * j, TILE_WIDTH, TILE_HEIGHT, tiles, 0, 0);
        }
    }
    SelectObject(tiles, previous);
    DeleteSurface(tiles);
}

void PaintLogo(Surface* surface, Window* window) {
    int width = ClientWidth(GetClientRect(window));
    DrawObject* logo = nullptr;
    // The logo is loaded and freed on every paint that shows it; if loading fails, nothing is
    // drawn.
    if (!LoadAppBitmap("VelquinLogo.bmp", &logo)) return;
    Surface* source = CreateMemorySurface();
    DrawObject* previous = SelectObject(source, logo);
    // Centred horizontally: in a 240-wide client it lands at x=40.
    CopySurface(surface, (width - LOGO_WIDTH) / 2, LOGO_TOP, LOGO_WIDTH, LOGO_HEIGHT, source, 0, 0);
    SelectObject(source, previous);
    DeleteSurface(source);
    DeleteObject(logo);
}

void PaintDecoration(Surface* surface, int scale) {
    if (game.selected < 0 || game.selected >= 7) return;
    if (game.dragMode == Move) PaintMoveArrows(surface, scale);
    else if (game.dragMode == Rotate) PaintRotateGuide(surface, scale);
}

void PaintMoveArrows(Surface* surface, int scale) {
    const Piece& piece = game.pieces.pieces[game.selected];
    DrawObject* pen = CreateSolidPen(DECORATION_COLOUR);
    DrawObject* previousPen = SelectObject(surface, pen);
    // Only the centre is scaled; the arrow offsets in the table are plain pixels.
    double x = piece.x * scale;
    double y = piece.y * scale;
    for (const ArrowSegment& s : MoveArrowTable) {
        DrawLine(surface, TruncateCoordinate(x + s.fromX), TruncateCoordinate(y + s.fromY), TruncateCoordinate(x + s.toX),
                 TruncateCoordinate(y + s.toY));
    }
    // The pen is freed now, so the surface must not keep pointing at it.
    SelectObject(surface, previousPen);
    DeleteObject(pen);
}

void PaintRotateGuide(Surface* surface, int scale) {
    const Piece& piece = game.pieces.pieces[game.selected];
    DrawObject* pen = CreateSolidPen(DECORATION_COLOUR);
    DrawObject* previousPen = SelectObject(surface, pen);
    // The stock hollow brush makes the ellipse an outline only.
    SelectObject(surface, GetStockObject(StockHollowBrush));

    PixelPoint centre = PieceCentrePixel(piece, scale);
    int cx = centre.x, cy = centre.y;
    // With a grabbed vertex, a radius line points towards it. For example, a corner 30 pixels
    // right of centre with r=32 gives d=30 and an end 32 pixels right of centre.
    int r = DecorationRadius(game.selected, scale);
    DrawEllipse(surface, cx - r, cy - r, cx + r, cy + r);

    PixelPoint points[4];
    int count = PiecePolygon(piece, scale, false, points);
    if (game.grabbedVertex >= 0 && game.grabbedVertex < count) {
        PixelPoint v = points[game.grabbedVertex];
        double d = std::sqrt((double)(cx - v.x) * (cx - v.x) + (double)(cy - v.y) * (cy - v.y));
        // A corner this close to the centre gives no direction to point in.
        if (d >= 2.0) {
            int ex = TruncateCoordinate((v.x - cx) * (r / d) + cx);
            int ey = TruncateCoordinate((v.y - cy) * (r / d) + cy);
            DrawLine(surface, cx, cy, ex, ey);
        }
    }
    SelectObject(surface, previousPen);
    DeleteObject(pen);
}

// Radius is the largest truncated distance from the piece's position to a corner, plus 2 so the
// circle clears the corners. Corners 5 pixels out give 7. The value is cached per index from the
// pose at first use and kept until ResetDecorationRadii.
int DecorationRadius(int index, int scale) {
    if (index < 0 || index >= 7) return 0;
    if (decorationRadii[index] != -1) return decorationRadii[index];
    const Piece& piece = game.pieces.pieces[index];
    PixelPoint points[4];
    int count = PiecePolygon(piece, scale, false, points);
    int m = 0;
    for (int i = 0; i < count; i++) {
        int dx = TruncateCoordinate(points[i].x - piece.x * scale);
        int dy = TruncateCoordinate(points[i].y - piece.y * scale);
        double distance = std::sqrt((double)dx * dx + (double)dy * dy);
        if (distance >= m) m = (int)distance;
    }
    decorationRadii[index] = m + 2;
    return m + 2;
}

void ResetDecorationRadii() {
    for (int& radius : decorationRadii) radius = -1;
}

// Every pointer is set to null so the next paint creates the surface and bitmaps anew.
void ReleasePlayFieldResources() {
    if (playSurface) DeleteSurface(playSurface);
    DeleteObject(playBitmap);
    DeleteObject(backgroundBitmap);
    playSurface = nullptr;
    playBitmap = nullptr;
    backgroundBitmap = nullptr;
}
