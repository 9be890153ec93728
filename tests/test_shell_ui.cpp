// The shell as a player meets it: the menu bar and its Tools menu, the
// toolbar with its tooltips, the menu bar's failure, the About box and the
// Choose Figure dialog, all driven with stylus, keys and hovers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/figures.h"
#include "core/game.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/host_headless.h"
#include "platform/menu_bar.h"
#include "platform/popup_menu.h"
#include "platform/scroll_bar.h"
#include "platform/static_text.h"
#include "platform/tooltip.h"
#include "platform/up_down.h"
#include "resources/resources.h"
#include "shell/choose_figure.h"
#include "shell/shell.h"
#include "tests/game_fixture.h"

namespace {

std::string Centre(const PixelRect& r) {
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

std::vector<OpenMenuItem> MenuItems() {
    OpenMenuItem items[16];
    int count = InnermostMenuItems(items, 16);
    return count < 0 ? std::vector<OpenMenuItem>{} : std::vector<OpenMenuItem>(items, items + count);
}

// Taps the item with this text in the innermost open menu.
void TapItem(const std::string& text) {
    for (const OpenMenuItem& item : MenuItems()) {
        if (text == item.text) {
            Play({"tap " + Centre(item.rect)});
            return;
        }
    }
    ADD_FAILURE() << "no item " << text;
}

ToolbarButtonInfo Button(int command) {
    for (int i = 0; i < MenuBarButtonCount(shell.menuBar); i++) {
        ToolbarButtonInfo info;
        MenuBarButton(shell.menuBar, i, &info);
        if (info.command == command) return info;
    }
    ADD_FAILURE() << "no button " << command;
    return ToolbarButtonInfo{};
}

// Commands that reach the main window, recorded instead of run.
std::vector<int> commands;
intptr_t RecordCommands(Window* window, const Event& event) {
    if (event.type == EventCommand) {
        commands.push_back(event.code);
        return 0;
    }
    return DispatchEvent(window, event);
}

void GoTo(int group, int figure) {
    game.groupIndex = group;
    game.figureIndex = figure;
    LoadCurrentFigure();
}

std::string ItemText(int id) { return StaticTextOf(DialogItem(OpenDialog(), id)); }

}  // namespace

TEST(MenuBar, ToolsMenuAndToolbarSendTheirCommands) {
    StartPlaying();
    GoTo(0, 1);  // Previous and Next both lead somewhere
    shell.mainWindow->handler = RecordCommands;
    Play({"tap " + Centre(MenuBarDropDownRect(shell.menuBar))});
    std::vector<std::string> texts;
    for (const OpenMenuItem& item : MenuItems()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Exit", "Hint", "Figures", "Help", "About", "How to "}));
    Play({"key escape"});
    struct {
        std::vector<std::string> path;
        int command;
    } menu[] = {
        {{"Exit"}, CmdExit},           {{"Hint"}, CmdShowHint},           {{"Figures", "Previous"}, CmdPreviousFigure},
        {{"Figures", "Next"}, CmdNextFigure}, {{"Figures", "Select ..."}, CmdSelectFigure}, {{"Help"}, CmdHelp},
        {{"About"}, CmdAbout},         {{"How to ", "Rotate"}, CmdHowToRotate}, {{"How to ", "Flip"}, CmdHowToFlip},
    };
    for (const auto& c : menu) {
        commands.clear();
        Play({"tap " + Centre(MenuBarDropDownRect(shell.menuBar))});
        for (const std::string& text : c.path) TapItem(text);
        EXPECT_EQ(commands, std::vector<int>{c.command}) << c.path.back();
        EXPECT_EQ(OpenPopupMenuRoot(), nullptr) << "a chosen item closes the menu";
    }
    // The toolbar, left to right, with the tooltips of its buttons.
    const char* tips[] = {"How to flip parallelogram", "How to rotate piece", "Show hint", "Previous figure",
                          "Next figure", "Select figure", "Help"};
    const int order[] = {CmdHowToFlip, CmdHowToRotate, CmdShowHint, CmdPreviousFigure, CmdNextFigure,
                         CmdSelectFigure, CmdHelp};
    ASSERT_EQ(MenuBarButtonCount(shell.menuBar), 7);
    for (int i = 0; i < 7; i++) {
        ToolbarButtonInfo info;
        ASSERT_TRUE(MenuBarButton(shell.menuBar, i, &info));
        EXPECT_EQ(info.command, order[i]);
        EXPECT_STREQ(info.tooltip, tips[i]);
        commands.clear();
        Play({"tap " + Centre(info.rect)});
        EXPECT_EQ(commands, std::vector<int>{order[i]}) << tips[i];
    }
    shell.mainWindow->handler = DispatchEvent;
}

TEST(MenuBar, PreviousAndNextAreGreyedAtBothEndsOfTheLibrary) {
    StartPlaying();
    int last = figureLibrary.groupCount - 1;
    struct {
        int group, figure;
        bool previous, next;
    } cases[] = {{0, 0, false, true}, {0, 1, true, true}, {last, figureLibrary.groups[last].count - 1, true, false}};
    for (const auto& c : cases) {
        GoTo(c.group, c.figure);
        EXPECT_EQ(Button(CmdPreviousFigure).enabled, c.previous);
        EXPECT_EQ(Button(CmdNextFigure).enabled, c.next);
        Menu* menu = MenuBarMenu(shell.menuBar);
        EXPECT_EQ(MenuCommandEnabled(menu, CmdPreviousFigure), c.previous);
        EXPECT_EQ(MenuCommandEnabled(menu, CmdNextFigure), c.next);
    }
    // At the end neither the greyed button nor the greyed item does anything:
    // no end message, the menu stays open on the greyed item.
    Play({"tap " + Centre(Button(CmdNextFigure).rect), "tap " + Centre(MenuBarDropDownRect(shell.menuBar))});
    TapItem("Figures");
    TapItem("Next");
    EXPECT_NE(OpenPopupMenuRoot(), nullptr);
    EXPECT_TRUE(HeadlessMessages().empty());
    EXPECT_EQ(game.groupIndex, last);
    // Page Down and Page Up are Next and Previous; Page Up leaves the end.
    Play({"key escape", "key escape", "key pageup"});
    EXPECT_EQ(OpenPopupMenuRoot(), nullptr);
    EXPECT_EQ(game.figureIndex, figureLibrary.groups[last].count - 2);
    EXPECT_TRUE(Button(CmdNextFigure).enabled);
    Play({"key pagedown"});
    EXPECT_FALSE(Button(CmdNextFigure).enabled);
}

TEST(MenuBar, MenusWorkByKeysAndATapOutsideOnlyClosesThem) {
    StartPlaying();
    std::string tools = "tap " + Centre(MenuBarDropDownRect(shell.menuBar));
    // Down to Figures, into its submenu, down to Next, Return: the next figure.
    Play({tools, "key down", "key down", "key down", "key right", "key down", "key return"});
    EXPECT_EQ(OpenPopupMenuRoot(), nullptr);
    EXPECT_EQ(game.figureIndex, 1);
    // Escape closes one level at a time.
    Play({tools, "key up", "key right"});
    EXPECT_EQ(MenuItems().size(), 2u) << "How to's submenu";
    Play({"key escape"});
    EXPECT_EQ(MenuItems().size(), 6u);
    Play({"key escape"});
    EXPECT_EQ(OpenPopupMenuRoot(), nullptr);
    // A press on a piece while the menu is open closes the menu and nothing
    // else; the next drag moves the piece. (The green triangle lies in the
    // top left corner.)
    auto sum = [] {
        double total = 0;
        for (const Piece& p : game.pieces.pieces) total += p.x + p.y;
        return total;
    };
    double before = sum();
    Play({tools, "drag 20 40 60 100"});
    EXPECT_EQ(OpenPopupMenuRoot(), nullptr);
    EXPECT_EQ(sum(), before);
    EXPECT_EQ(game.selected, -1);
    Play({"drag 20 40 60 100"});
    EXPECT_NE(sum(), before);
    // A mouse opens the submenu by hovering, and a press on Tools closes it.
    Play({tools});
    ASSERT_EQ(MenuItems().size(), 6u);
    Play({"hover " + Centre(MenuItems()[2].rect)});
    EXPECT_STREQ(MenuItems()[0].text, "Previous");
    Play({tools});
    EXPECT_EQ(OpenPopupMenuRoot(), nullptr);
}

TEST(MenuBar, TooltipsShowOnHoldAndOnHover) {
    StartPlaying();
    ToolbarButtonInfo next = Button(CmdNextFigure), hint = Button(CmdShowHint);
    Play({"down " + Centre(next.rect), "wait 499"});
    EXPECT_EQ(TooltipText(), nullptr);
    Play({"wait 1"});
    ASSERT_NE(TooltipText(), nullptr);
    EXPECT_STREQ(TooltipText(), "Next figure");
    Play({"up " + Centre(next.rect)});
    EXPECT_EQ(TooltipText(), nullptr);
    EXPECT_EQ(game.figureIndex, 1) << "lifting on the button still runs it";
    // Moving off the held button hides it and lifting there runs nothing.
    Play({"down " + Centre(hint.rect), "wait 600", "move 120 200", "up 120 200"});
    EXPECT_EQ(TooltipText(), nullptr);
    EXPECT_FALSE(game.hintVisible);

    Play({"hover " + Centre(hint.rect), "wait 499"});
    EXPECT_EQ(TooltipText(), nullptr);
    Play({"wait 1"});
    ASSERT_NE(TooltipText(), nullptr);
    EXPECT_STREQ(TooltipText(), "Show hint");
    Play({"hover " + Centre(next.rect)});
    EXPECT_EQ(TooltipText(), nullptr) << "another button starts its own wait";
    Play({"wait 500"});
    EXPECT_STREQ(TooltipText(), "Next figure");
    Play({"hover 120 150"});
    EXPECT_EQ(TooltipText(), nullptr);
}

TEST(MenuBar, WithoutAMenuBarTheGameRunsOnItsKeys) {
    FailNextMenuBar();
    StartGame();
    ASSERT_EQ(HeadlessMessages().size(), 1u);
    EXPECT_EQ(HeadlessMessages()[0].caption, "Error");
    EXPECT_EQ(HeadlessMessages()[0].text, "SHCreateMenuBar Failed");
    EXPECT_EQ(shell.menuBar, nullptr);
    PixelRect client = GetClientRect(shell.mainWindow);
    EXPECT_EQ(client.bottom, 294) << "the window keeps its full height";
    Play({"tap 120 300"});
    EXPECT_EQ(game.state, Playing) << "the bottom rows are play field";
    Play({"key pagedown"});
    EXPECT_EQ(game.figureIndex, 1);
    PlaySteps({"key ctrl+a", [] { EXPECT_STREQ(OpenDialogTitle(), "About Velquin"); }, "key escape"});
    Play({"key ctrl+q"});
    EXPECT_TRUE(QuitRequested());
}

TEST(About, ShowsVersionDateAndTheFirstLineOfInfoDat) {
    char pattern[] = "/tmp/velquin-about-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string info = std::string(pattern) + "/Info.dat";
    struct {
        const char* name;
        std::string bytes;  // "<none>": no file
        std::string shown;
    } cases[] = {
        {"no file", "<none>", "www.velquin.example"},
        {"utf-8", "https://velquin.example/?a=1&b=2\nsecond line\n", "https://velquin.example/?a=1&b=2\n"},
        {"utf-16 with mark", std::string("\xFF\xFEw\0e\0b\0\r\0\n\0", 12), "web\r\n"},
        {"empty first line", "\nsecond\n", "\n"},
        {"empty file", "", "www.velquin.example"},
        {"garbage", std::string("\x80\xFF\0\x01z", 5), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x01z"},
        {"10 MB line", std::string(10 << 20, 'w'), std::string(2047, 'w')},
    };
    for (const auto& c : cases) {
        remove(info.c_str());
        if (c.bytes != "<none>") {
            FILE* file = fopen(info.c_str(), "wb");
            fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            fclose(file);
        }
        StartPlaying();
        snprintf(shell.appDirectory, sizeof shell.appDirectory, "%s/", pattern);
        ReadInfoFile();
        PlaySteps({"key ctrl+a",
                   [&] {
                       ASSERT_STREQ(OpenDialogTitle(), "About Velquin");
                       EXPECT_EQ(ItemText(IDC_WEB_ADDRESS), c.shown) << c.name;
                       EXPECT_EQ(ItemText(IDC_VERSION), "1.5");
                       EXPECT_EQ(ItemText(IDC_BUILD_DATE), "Jul 30 2005");
                       EXPECT_STREQ(TopBarTitle(), "About Velquin") << "full screen: the title is in the top bar";
                   },
                   "shot /dev/null", "tap " + Centre(TopBarOkButtonRect())});
        EXPECT_EQ(OpenDialog(), nullptr) << c.name << ": Done closes it";
        EXPECT_STREQ(TopBarTitle(), "Free 1");
    }
    remove(info.c_str());
    rmdir(pattern);
}

TEST(ChooseFigure, SheetLayoutFollowsTheGroupSize) {
    StartPlaying();
    for (int g = 0; g < figureLibrary.groupCount; g++) {
        GoTo(g, 0);
        PlaySteps({"command 40009",
                   [&] {
                       const ChooseState& c = chooseState;
                       EXPECT_EQ(c.thumbArea.right - c.thumbArea.left, 170);
                       EXPECT_EQ(c.columnCount, 4);
                       int count = figureLibrary.groups[g].count;
                       EXPECT_EQ(c.rowCount, (count + 3) / 4) << g;
                       int low, high;
                       ScrollBarRange(c.sheetScroll, &low, &high);
                       EXPECT_EQ(low, 0);
                       EXPECT_EQ(high, c.rowCount - 1);
                       EXPECT_EQ(ComboSelection(c.groupList), g);
                       char entry[128];
                       snprintf(entry, sizeof entry, "%s (%d Puzzles)", figureLibrary.groups[g].name, count);
                       EXPECT_STREQ(ComboText(c.groupList, g), entry);
                       EXPECT_EQ(UpDownPosition(c.groupSpin), g);
                   },
                   "key escape"});
    }
}

TEST(ChooseFigure, PicksScrollingAndTheControlsKeptInStep) {
    StartPlaying();
    // A group of at least five figures, so the sheet has two rows or more.
    int g = 0;
    while (g < figureLibrary.groupCount && figureLibrary.groups[g].count < 5) g++;
    ASSERT_LT(g, figureLibrary.groupCount);
    GoTo(g, 0);
    const ChooseState& c = chooseState;
    // Where the sheet lies in the full-screen dialog (client pixels); the
    // lines below are written before the dialog opens.
    const PixelRect sheet{8, 40, 178, 241};
    auto screen = [&](int x, int y) { return std::to_string(x) + " " + std::to_string(y + TOP_BAR_HEIGHT); };
    int count = figureLibrary.groups[g].count;
    PlaySteps({
        "command 40009",
        [&] {
            ASSERT_EQ(c.thumbArea.left, sheet.left);
            ASSERT_EQ(c.thumbArea.top, sheet.top);
            ASSERT_EQ(c.thumbArea.right, sheet.right);
            ASSERT_EQ(c.thumbArea.bottom, sheet.bottom);
            Window* dialog = OpenDialog();
            Event down{};
            down.type = EventStylusDown;
            // The strip right of the fourth column (under the scroll bar on
            // the screen) and points off the sheet pick nothing.
            for (PixelPoint p : {PixelPoint{c.thumbArea.left + 165, c.thumbArea.top + 5},
                                 PixelPoint{c.thumbArea.left - 1, c.thumbArea.top + 5},
                                 PixelPoint{c.thumbArea.left + 5, c.thumbArea.top - 1},
                                 PixelPoint{c.thumbArea.left + 5, c.thumbArea.bottom}}) {
                down.x = p.x;
                down.y = p.y;
                SendEvent(dialog, down);
                EXPECT_EQ(c.pickedFigure, -1) << p.x << "," << p.y;
            }
            // Past the last figure in the last row: nothing, nothing lit.
            int lastRow = (count - 1) / 4, lastColumn = (count - 1) % 4;
            if (lastColumn < 3) {
                down.x = c.thumbArea.left + (lastColumn + 1) * 40 + 5;
                down.y = c.thumbArea.top + lastRow * 40 + 5;
                SendEvent(dialog, down);
                EXPECT_EQ(c.pickedFigure, -1);
            }
        },
        // Line up from 0 stays at 0; a page down from rowCount - 2 stops at the last row.
        "tap " + screen(sheet.right - 8, sheet.top + 5),
        [&] { EXPECT_EQ(c.firstRow, 0); },
        [&] { ScrollThumbs(OpenDialog(), ScrollThumbTrack, c.rowCount - 2); },
        "key pagedown",
        [&] {
            EXPECT_EQ(c.firstRow, c.rowCount - 1);
            EXPECT_EQ(ScrollBarPosition(c.sheetScroll), c.rowCount - 1);
            ScrollThumbs(OpenDialog(), ScrollThumbTrack, 0xFFFF);  // -1 as a signed 16-bit number
            EXPECT_EQ(c.firstRow, 0);
        },
        // A pick is lit on the way down; the spin moves the combo box along,
        // clears the pick and goes back to the first row.
        "down " + screen(sheet.left + 45, sheet.top + 5),
        [&] { EXPECT_EQ(c.pickedFigure, 1); },
        [&] {
            ChooseFigureDialog(OpenDialog(), Event{EventStylusDown, -5, -5, 0, 0, 0, nullptr, nullptr});
            ScrollThumbs(OpenDialog(), ScrollLineDown, 0);
        },
        "key right",
        [&] {
            int expected = std::min(g + 1, figureLibrary.groupCount - 1);
            EXPECT_EQ(game.groupIndex, expected);
            EXPECT_EQ(ComboSelection(c.groupList), expected);
            EXPECT_EQ(UpDownPosition(c.groupSpin), expected);
            EXPECT_EQ(c.firstRow, 0);
            EXPECT_EQ(c.pickedFigure, -1);
            // Whatever a spin notice carries, the group stays a group.
            Event spin{};
            spin.type = EventHScroll;
            spin.code = ScrollThumbPosition;
            spin.data = 0xFFFF;
            spin.source = c.groupSpin;
            ChooseFigureDialog(OpenDialog(), spin);
            EXPECT_EQ(game.groupIndex, figureLibrary.groupCount - 1);
        },
        // The combo box: open it and take the shown group's entry.
        "tap " + screen(sheet.left + 20, 15),
        [&] { EXPECT_TRUE(ComboListOpen(c.groupList)); },
        "key up",
        "key return",
        [&] {
            EXPECT_EQ(game.groupIndex, figureLibrary.groupCount - 2);
            EXPECT_EQ(UpDownPosition(c.groupSpin), figureLibrary.groupCount - 2);
        },
        // OK after browsing: back where the dialog opened, nothing reloaded.
        "tap " + Centre(TopBarOkButtonRect()),
    });
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(game.groupIndex, g);
    EXPECT_EQ(game.figureIndex, 0);

    // A pick: the cell is lit, 500 ms later the dialog closes and the
    // figure of the shown group is loaded.
    uint32_t before = 0;
    PlaySteps({"command 40009", "key right", "down " + screen(sheet.left + 5, sheet.top + 5),
               [&] { before = HeadlessNow(); }, "up 5 5"});
    EXPECT_EQ(HeadlessNow() - before, 500u);
    EXPECT_EQ(OpenDialog(), nullptr);
    int shown = std::min(g + 1, figureLibrary.groupCount - 1);
    EXPECT_EQ(game.groupIndex, shown);
    EXPECT_EQ(game.figureIndex, 0);
    char title[128];
    snprintf(title, sizeof title, "%s 1", figureLibrary.groups[shown].name);
    EXPECT_STREQ(shell.mainWindow->title, title);
}

TEST(ChooseFigure, AGroupWithoutFiguresHasAnEmptySheet) {
    // Were the filter to drop every figure of a group, its sheet has no row:
    // scrolling keeps it at the top (not at row -1) and nothing is picked.
    StartPlaying();
    int g = figureLibrary.groupCount - 1;
    int kept = figureLibrary.groups[g].count;
    figureLibrary.groups[g].count = 0;
    const ChooseState& c = chooseState;
    PlaySteps({"command 40009",
               [&] { SelectGroup(OpenDialog(), g); },
               "key down",
               "key pagedown",
               "tap 20 70",
               [&] {
                   EXPECT_EQ(c.rowCount, 0);
                   EXPECT_EQ(c.firstRow, 0);
                   EXPECT_EQ(c.pickedFigure, -1);
               },
               "shot /dev/null",
               "key escape"});
    figureLibrary.groups[g].count = kept;
    EXPECT_EQ(game.groupIndex, 0);
    EXPECT_EQ(game.figureIndex, 0);
}
