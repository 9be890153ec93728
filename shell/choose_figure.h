// The Choose Figure dialog: a sheet of thumbnails of one group, a combo box
// and a spin control to change the group, a scroll bar for the rows.
#pragma once

#include "platform/window.h"

constexpr int THUMB_CELL = 40;
constexpr uint32_t PICK_PAUSE_MS = 500;

struct ChooseState {
    int savedGroup, savedFigure;
    PixelRect thumbArea;  // dialog client pixels
    int columnCount, rowCount;
    int firstRow;
    int pickedFigure;  // -1 for none
    Window* groupList;
    Window* groupSpin;
    Window* sheetScroll;
    Surface* thumbSurface;  // kept from the first paint until the program ends
    DrawObject* thumbBitmap;
    bool open;
};

extern ChooseState chooseState;

intptr_t ChooseFigureDialog(Window* dialog, const Event& event);
void InitChooseDialog(Window* dialog);
void SelectGroup(Window* dialog, int group);
void MeasureThumbArea(Window* dialog);
void LayoutThumbs();
void ThumbCell(int figure, int* column, int* row);
void PaintThumbs(Surface* surface, Window* dialog);
void ScrollThumbs(Window* dialog, int request, int position);
