/*
 * Produces random replay lines and checks the game's invariants between them. RandomReplayLine
 * picks a generator by what is on screen: an open popup menu goes to MenuLine, an open dialog to
 * DialogLine, and anything else to FieldLine. Each line is a text command such as tap, drag, key,
 * command or wait, and Point clamps every coordinate onto the screen. CheckInvariants reads the
 * global game, shell and chooseState, and returns an empty string when all checks hold or a
 * message naming the first one that fails.
 */
#include "tools/random_play.h"

#include <algorithm>

#include "core/figures.h"
#include "core/figure_data.h"
#include "core/game.h"
#include "platform/dialog.h"
#include "platform/menu_bar.h"
#include "platform/popup_menu.h"
#include "platform/window.h"
#include "shell/choose_figure.h"
#include "shell/shell.h"

namespace {

// Point(-5, 9999) becomes "0" and SCREEN_HEIGHT-1, so offset or rect arithmetic can never produce
// an off-screen coordinate.
std::string Point(int x, int y) {
    return std::to_string(std::clamp(x, 0, SCREEN_WIDTH - 1)) + " " + std::to_string(std::clamp(y, 0, SCREEN_HEIGHT - 1));
}

// Gives a value in [0, limit). limit must be positive, which is why callers floor computed widths
// with std::max(1, ...).
int Below(std::mt19937& random, int limit) { return (int)(random() % (unsigned)limit); }

std::string Inside(std::mt19937& random, const PixelRect& r) {
    // An empty or inverted rect still yields its left/top corner, because each span is floored at
    // 1.
    return Point(r.left + Below(random, std::max(1, r.right - r.left)), r.top + Below(random, std::max(1, r.bottom - r.top)));
}

// Exit and Close are left out, so that the runs go on.
const int commands[] = {40001, 40003, 40005, 40006, 40007, 40009, 40010, 40012, 40015, 0, 2, 65535};
// DialogLine draws only from the first six keys (escape to down); FieldLine may pick any of the
// eleven.
const char* keys[] = {"escape", "return", "left", "right", "up", "down", "pageup", "pagedown", "f1", "ctrl+a", "x"};

std::string MenuLine(std::mt19937& random) {
    OpenMenuItem items[32];
    int count = InnermostMenuItems(items, 32);
    // With no open items, or one time in five, the tap lands anywhere on screen, so taps outside
    // the menu are also exercised.
    if (count <= 0 || Below(random, 5) == 0) return "tap " + Point(Below(random, SCREEN_WIDTH), Below(random, SCREEN_HEIGHT));
    const OpenMenuItem& item = items[Below(random, count)];
    if (item.command == CmdExit) return "key escape";  // the runs go on
    // Three picks in four tap the item; the rest only hover over it.
    return (Below(random, 4) ? "tap " : "hover ") + Inside(random, item.rect);
}

std::string DialogLine(std::mt19937& random) {
    // Cases 0 to 4 each come one time in eight; the default takes the remaining three eighths.
    switch (Below(random, 8)) {
    case 0: return "tap 228 12";  // the top bar's ok
    case 1: return std::string("key ") + keys[Below(random, 6)];
    case 2: {
        // The sheet's scroll bar: arrows, track and thumb drags.
        int x = DialogX(126), top = TOP_BAR_HEIGHT + DialogY(23), bottom = TOP_BAR_HEIGHT + DialogY(138);
        int y = top + Below(random, bottom - top);
        // Half the time this taps a point on the bar; otherwise it drags along the bar's column
        // from that point to another point on it.
        return Below(random, 2) ? "tap " + Point(x, y) : "drag " + Point(x, y) + " " + Point(x, top + Below(random, bottom - top)) + " 5";
    }
    case 3: return "tap " + Point(DialogX(100) + Below(random, DialogX(32)), TOP_BAR_HEIGHT + DialogY(9));  // spin
    // Taps fall in a band that lies left of the scroll bar column at DialogX(126).
    case 4: return "tap " + Point(DialogX(6) + Below(random, DialogX(91)), TOP_BAR_HEIGHT + DialogY(7) + Below(random, 130));
    default: return "tap " + Point(Below(random, SCREEN_WIDTH), TOP_BAR_HEIGHT + Below(random, SCREEN_HEIGHT - TOP_BAR_HEIGHT));
    }
}

std::string FieldLine(std::mt19937& random) {
    // x and y are drawn before the switch and shared by the cases that need one point; a drag
    // draws its end point separately.
    int x = Below(random, SCREEN_WIDTH), y = Below(random, SCREEN_HEIGHT);
    // Of the fourteen outcomes, drag and menu bar each get two and the double tap gets three (12
    // and 13).
    switch (Below(random, 14)) {
    case 0: return "tap " + Point(x, y);
    case 1:
    case 2: return "drag " + Point(x, y) + " " + Point(Below(random, SCREEN_WIDTH), Below(random, SCREEN_HEIGHT)) + " " +
                   std::to_string(1 + Below(random, 30));
    case 3: return "down " + Point(x, y);
    case 4: return "move " + Point(x, y);
    case 5: return "up " + Point(x, y);
    case 6: return "wait " + std::to_string(Below(random, 700));
    // Below(random, 12) can reach every entry of commands.
    case 7: return "command " + std::to_string(commands[Below(random, 12)]);
    case 8: return Below(random, 4) ? "tap 120 150" : std::string("key ") + keys[Below(random, 11)];
    // Below yields 0 to MENU_BAR_HEIGHT-1, so y spans the bottom MENU_BAR_HEIGHT rows of the
    // screen.
    case 9: return "hover " + Point(x, SCREEN_HEIGHT - 1 - Below(random, MENU_BAR_HEIGHT));
    case 10:
    case 11: {
        // The menu bar: the Tools button or a toolbar button.
        if (!shell.menuBar) return "tap " + Point(x, y);
        int count = MenuBarButtonCount(shell.menuBar);
        ToolbarButtonInfo info{};
        // One time in three, or when the button lookup fails, the drop-down rect is tapped.
        // std::max keeps Below's limit positive when there are no buttons.
        if (Below(random, 3) == 0 || !MenuBarButton(shell.menuBar, Below(random, std::max(1, count)), &info))
            return "tap " + Inside(random, MenuBarDropDownRect(shell.menuBar));
        // Never Exit: the toolbar has none.
        return "tap " + Inside(random, info.rect);
    }
    default: {
        // A double tap on the parallelogram's centre: flips, nested paints and pauses.
        const Piece& p = game.pieces[6];
        // Piece coordinates are scaled by PLAY_SCALE and shifted below the top bar to give screen
        // pixels. The newline makes one returned string carry two lines.
        std::string at = Point((int)(p.x * PLAY_SCALE), (int)(p.y * PLAY_SCALE) + TOP_BAR_HEIGHT);
        return "tap " + at + "\ntap " + at;
    }
    }
}

}  // namespace

std::string RandomReplayLine(std::mt19937& random) {
    // A menu is tested first, so it takes precedence over a dialog beneath it.
    if (OpenPopupMenuRoot()) return MenuLine(random);
    if (OpenDialog()) return DialogLine(random);
    return FieldLine(random);
}

std::string CheckInvariants() {
    if (QuitRequested()) return "";  // windows are going: nothing more to hold
    bool seen[7] = {};
    for (int i = 0; i < 7; i++) {
        int index = game.stackOrder[i];
        // Seven in-range indices with no repeat make the order a permutation.
        if (index < 0 || index >= 7 || seen[index]) return "the stacking order is not a permutation";
        seen[index] = true;
        if (game.pieces.pieces[i].kind != StartLayout.pieces[i].kind) return "a piece changed its kind";
        if (game.pieces.pieces[i].flipped > 1) return "a piece's flip is neither 0 nor 1";
    }
    if (game.groupIndex < 0 || game.groupIndex >= figureLibrary.groupCount) return "group index out of range";
    // While Choose Figure is open the shown group is the current group and
    // the figure index may lie beyond it: the saved pair names the figure.
    bool choosing = OpenDialog() && chooseState.open;
    int group = choosing ? chooseState.savedGroup : game.groupIndex;
    int figure = choosing ? chooseState.savedFigure : game.figureIndex;
    if (group < 0 || group >= figureLibrary.groupCount || figure < 0 || figure >= figureLibrary.groups[group].count)
        return "the current figure is not a figure of the library";
    if (game.selected < -1 || game.selected >= 7) return "selected out of range";
    if (game.hintPiece < -1 || game.hintPiece >= 7) return "hint piece out of range";
    // The range check treats TitleAnimating and Playing as the lowest and highest states.
    if (game.state < TitleAnimating || game.state > Playing) return "no such state";
    if (game.flipAnimating) return "a flip was left running";
    if (!shell.menuBar || !IsLiveWindow(shell.menuBar)) return "the menu bar is gone";
    if (OpenPopupMenuRoot() && OpenDialog()) return "a menu is open over a dialog";
    if (!OpenDialog() && chooseState.open) return "the Choose Figure dialog thinks it is open";
    if (OpenDialog() && chooseState.open) {
        const ChooseState& c = chooseState;
        // firstRow 0 is accepted while rowCount is 0.
        if (c.firstRow < 0 || (c.rowCount > 0 && c.firstRow >= c.rowCount)) return "the sheet is scrolled out of its rows";
        if (c.pickedFigure < -1 || c.pickedFigure >= figureLibrary.groups[game.groupIndex].count)
            return "the pick is not a figure of the shown group";
    } else if (game.state == Playing) {
        // Outside the dialog the buttons tell where Previous and Next lead.
        for (int i = 0; i < MenuBarButtonCount(shell.menuBar); i++) {
            ToolbarButtonInfo info;
            MenuBarButton(shell.menuBar, i, &info);
            // Each Previous or Next toolbar button must be enabled exactly when the game reports
            // that step as available.
            if (info.command == CmdPreviousFigure && info.enabled != PreviousAvailable()) return "Previous greyed wrongly";
            if (info.command == CmdNextFigure && info.enabled != NextAvailable()) return "Next greyed wrongly";
        }
        if (MenuCommandEnabled(MenuBarMenu(shell.menuBar), CmdNextFigure) != NextAvailable()) return "menu Next greyed wrongly";
    }
    // An empty string means every check passed, which is also what the quit case returns.
    return "";
}
