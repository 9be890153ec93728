// The Choose Figure dialog. While it is open the group it shows is the
// game's current group; OK puts back the group and figure of its opening,
// a pick loads the picked figure of the shown group.
#include "shell/choose_figure.h"

#include <algorithm>
#include <cstdio>

#include "core/figures.h"
#include "core/game.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/scroll_bar.h"
#include "platform/up_down.h"
#include "render/piece_painter.h"
#include "resources/resources.h"
#include "resources/string_table.h"
#include "shell/shell.h"

// Starts with no picked figure (-1), no controls, no off-screen surface and the dialog closed.
ChooseState chooseState = {0, 0, {0, 0, 0, 0}, 0, 0, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, false};

// The shown group is game.groupIndex itself, so browsing groups changes the game's state until OK
// puts it back.
static const FigureGroup& ShownGroup() { return figureLibrary.groups[game.groupIndex]; }

// Row-major order; with columnCount 3, figure 7 is column 1, row 2. Needs LayoutThumbs to have set
// columnCount.
void ThumbCell(int figure, int* column, int* row) {
    *column = figure % chooseState.columnCount;
    *row = figure / chooseState.columnCount;
}

// The area runs from the combo box's left edge to one pixel short of the scroll bar's right edge,
// and from the scroll bar's top to its bottom, in dialog client pixels. Needs groupList and
// sheetScroll fetched first.
void MeasureThumbArea(Window* dialog) {
    PixelRect combo = GetWindowRect(chooseState.groupList);
    PixelRect scroll = GetWindowRect(chooseState.sheetScroll);
    PixelPoint comboTopLeft = ScreenToClient(dialog, PixelPoint{combo.left, combo.top});
    PixelPoint scrollTopLeft = ScreenToClient(dialog, PixelPoint{scroll.left, scroll.top});
    PixelPoint scrollBottomRight = ScreenToClient(dialog, PixelPoint{scroll.right, scroll.bottom});
    chooseState.thumbArea = PixelRect{comboTopLeft.x, scrollTopLeft.y, scrollBottomRight.x - 1, scrollBottomRight.y};
}

// Example: an area 120 pixels wide gives 3 columns; a group of 7 figures gives 2 full rows plus 1,
// so 3 rows and a scroll range of 0 to 2. Each layout shows the top row and clears the pick.
void LayoutThumbs() {
    ChooseState& c = chooseState;
    c.columnCount = (c.thumbArea.right - c.thumbArea.left) / THUMB_CELL;
    int count = ShownGroup().count;
    c.rowCount = count / c.columnCount + (count % c.columnCount ? 1 : 0);
    ScrollBarSetRange(c.sheetScroll, 0, c.rowCount - 1, true);
    c.firstRow = 0;
    ScrollBarSetPosition(c.sheetScroll, 0, true);
    c.pickedFigure = -1;
}

// Setting both controls keeps the combo box and the spin control showing the same group, whichever
// of them sent the change.
void SelectGroup(Window* dialog, int group) {
    // Both controls keep it in range; held here too, whatever sends it.
    game.groupIndex = std::clamp(group, 0, figureLibrary.groupCount - 1);
    ComboSetSelection(chooseState.groupList, game.groupIndex);
    UpDownSetPosition(chooseState.groupSpin, game.groupIndex);
    LayoutThumbs();
    InvalidateWindow(dialog, &chooseState.thumbArea, true);
}

// A line moves one row and a page two; a thumb drag takes the position as a signed 16-bit value.
void ScrollThumbs(Window* dialog, int request, int position) {
    ChooseState& c = chooseState;
    int row = c.firstRow;
    switch (request) {
    case ScrollLineUp: row = c.firstRow - 1; break;
    case ScrollLineDown: row = c.firstRow + 1; break;
    case ScrollPageUp: row = c.firstRow - 2; break;
    case ScrollPageDown: row = c.firstRow + 2; break;
    case ScrollThumbTrack: row = (int16_t)position; break;
    default: break;
    }
    // Example: with 3 rows at first row 2, a line down asks for row 3 and is held at 2.
    if (row < 0) row = 0;
    else if (row >= c.rowCount) row = c.rowCount - 1;
    // A group that kept no figure has no rows: its sheet stays at the top.
    c.firstRow = std::max(row, 0);
    ScrollBarSetPosition(c.sheetScroll, c.firstRow, true);
    InvalidateWindow(dialog, &c.thumbArea, true);
}

// Draws the whole client off screen and copies it in one transfer. The bitmap is sized by the
// client area at the first paint and reused afterwards.
void PaintThumbs(Surface* surface, Window* dialog) {
    ChooseState& c = chooseState;
    PixelRect client = GetClientRect(dialog);
    int width = client.right, height = client.bottom;
    if (!c.thumbSurface) {
        c.thumbSurface = CreateMemorySurface();
        c.thumbBitmap = CreateBitmap(std::max(1, width), std::max(1, height));
        SelectObject(c.thumbSurface, c.thumbBitmap);
    }
    Surface* s = c.thumbSurface;
    ClearClip(s);
    SelectObject(s, GetStockObject(StockWhiteBrush));
    // The white fill covers the whole client before the clip is set, because this paint also
    // stands in for erasing the background.
    DrawRectangle(s, 0, 0, width, height);
    SetClipRect(s, c.thumbArea);
    const FigureGroup& group = ShownGroup();
    for (int i = 0; i < group.count; ++i) {
        int column, row;
        ThumbCell(i, &column, &row);
        int l = column * THUMB_CELL + c.thumbArea.left;
        // Rows above firstRow get a negative top and are skipped by the visibility test below.
        int t = (row - c.firstRow) * THUMB_CELL + c.thumbArea.top;
        // A cell partly inside the area is drawn and cut by the clip; with the area's top at 30
        // and firstRow 1, row 0 has t = -10, and -10 + 40 = 30 still passes.
        if (!(t + THUMB_CELL >= c.thumbArea.top && t <= c.thumbArea.bottom)) continue;
        // The figure is fitted to one cell, then moved by the cell's pixel origin divided by
        // THUMB_SCALE, the units its pieces use.
        Figure copy = FitFigure(group.figures[i], THUMB_SCALE, THUMB_CELL, THUMB_CELL);
        for (Piece& p : copy.pieces) {
            p.x += l / THUMB_SCALE;
            p.y += t / THUMB_SCALE;
        }
        SelectObject(s, GetStockObject(StockHollowBrush));
        // The frame is one pixel larger than the cell, so neighbouring cells share a border line.
        DrawRectangle(s, l, t, l + THUMB_CELL + 1, t + THUMB_CELL + 1);
        // The grey highlight goes down before the figure, so the figure is painted over it.
        if (i == c.pickedFigure) {
            SelectObject(s, GetStockObject(StockLightGreyBrush));
            DrawRectangle(s, l, t, l + THUMB_CELL, t + THUMB_CELL);
        }
        PaintFigure(s, copy, THUMB_SCALE, true);
    }
    ClearClip(s);
    CopySurface(surface, 0, 0, width, height, s, 0, 0);
}

void InitChooseDialog(Window* dialog) {
    ChooseState& c = chooseState;
    FullScreenDialog(dialog, FullScreenDoneButton | FullScreenSize | FullScreenLowerInputPanel);
    c.groupList = DialogItem(dialog, IDC_GROUP_LIST);
    char word[10];
    // The ten-byte buffer keeps at most nine characters of the word; any longer text is cut.
    snprintf(word, sizeof word, "%s", LoadStringText(IDS_PUZZLES));
    for (int g = 0; g < figureLibrary.groupCount; ++g) {
        char entry[160];
        // Each entry reads as the group name, then its figure count and the word in brackets.
        snprintf(entry, sizeof entry, "%s (%d %s)", figureLibrary.groups[g].name, figureLibrary.groups[g].count, word);
        ComboAddString(c.groupList, entry);
    }
    ComboSetSelection(c.groupList, game.groupIndex);
    c.groupSpin = DialogItem(dialog, IDC_GROUP_SPIN);
    UpDownSetRange(c.groupSpin, 0, figureLibrary.groupCount - 1);
    UpDownSetPosition(c.groupSpin, game.groupIndex);
    c.sheetScroll = DialogItem(dialog, IDC_SHEET_SCROLL);
    MeasureThumbArea(dialog);
    // Layout comes after measuring, since the column count depends on the area's width.
    LayoutThumbs();
}

// A tap outside the area, in the slack to the right of the last column, or past the group's last
// figure clears the pick. Example: 3 columns, firstRow 1, a tap in column 2 of the first visible
// row picks figure 5.
static void StylusDown(Window* dialog, int x, int y) {
    ChooseState& c = chooseState;
    const PixelRect& a = c.thumbArea;
    if (!(x >= a.left && x < a.right && y >= a.top && y < a.bottom)) {
        c.pickedFigure = -1;
        return;
    }
    int column = (x - c.thumbArea.left) / THUMB_CELL;
    int row = (y - c.thumbArea.top) / THUMB_CELL;
    if (column >= c.columnCount) {
        c.pickedFigure = -1;
        return;
    }
    int index = (c.firstRow + row) * c.columnCount + column;
    if (index >= ShownGroup().count) {
        c.pickedFigure = -1;
        return;
    }
    c.pickedFigure = index;
    InvalidateWindow(dialog, &c.thumbArea, true);
}

// Loads the picked figure when the stylus comes up; the shown group stays the game's group, unlike
// OK, which restores the saved one.
static void StylusUp(Window* dialog) {
    ChooseState& c = chooseState;
    if (c.pickedFigure == -1) return;
    // The highlighted cell is on the screen during the pause, however
    // quickly the stylus came up.
    UpdateAppWindow(dialog);
    Pause(PICK_PAUSE_MS);
    EndDialog(dialog, 1);
    game.figureIndex = c.pickedFigure;
    LoadCurrentFigure();
    c.pickedFigure = -1;
}

intptr_t ChooseFigureDialog(Window* dialog, const Event& event) {
    ChooseState& c = chooseState;
    switch (event.type) {
    case EventInitDialog:
        // Saved before InitChooseDialog, because browsing writes game.groupIndex directly.
        c.savedGroup = game.groupIndex;
        c.savedFigure = game.figureIndex;
        InitChooseDialog(dialog);
        return 1;
    case EventCommand:
        // Command 1 is the Done button: it restores the group and figure saved at opening.
        if (event.code == 1) {
            game.groupIndex = c.savedGroup;
            game.figureIndex = c.savedFigure;
            EndDialog(dialog, 1);
            return 1;
        }
        if (event.code == IDC_GROUP_LIST && event.data == ComboListClosed) {
            int selection = ComboSelection(c.groupList);
            // The list always has a selection here; without one the group stays.
            SelectGroup(dialog, selection >= 0 ? selection : game.groupIndex);
        }
        return 0;
    case EventHScroll:
        // The spin control's position arrives in the low 16 bits of the data.
        if (event.source == c.groupSpin) SelectGroup(dialog, (int)((uint32_t)event.data & 0xFFFF));
        return 0;
    case EventVScroll:
        // The event's code carries the scroll request, and its data the thumb position.
        ScrollThumbs(dialog, event.code, (int)event.data);
        return 0;
    // The whole client, thumbnails included, is painted during the erase step.
    case EventEraseBackground:
        PaintThumbs(event.surface, dialog);
        return 1;
    case EventStylusDown:
        StylusDown(dialog, event.x, event.y);
        return 0;
    case EventStylusUp:
        StylusUp(dialog);
        return 0;
    default:
        return 0;
    }
}

void ShowChooseFigure(Window* owner) {
    if (chooseState.open) return;  // one at a time
    chooseState.open = true;
    RunDialog(ChooseFigureTemplate, owner, ChooseFigureDialog);
    chooseState.open = false;
    // The controls go with the dialog, so their pointers are cleared; the off-screen surface is
    // kept.
    chooseState.groupList = chooseState.groupSpin = chooseState.sheetScroll = nullptr;
}
