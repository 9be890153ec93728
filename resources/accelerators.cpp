// Accelerator table 3 (Ctrl+A, Ctrl+Q) and the keys a desktop player
// expects besides: Page Down / Page Up step through the figures, F1 opens
// the help. Like every command they do nothing before play starts.
#include "core/game.h"
#include "resources/resources.h"

const Accelerator AcceleratorTable[] = {
    {'A', CmdAbout, false},
    {'Q', CmdClose, false},
    {KeyPageDown, CmdNextFigure, true},
    {KeyPageUp, CmdPreviousFigure, true},
    {KeyF1, CmdHelp, true},
};
const int AcceleratorCount = 5;
