/*
 * Starts the game as a single instance, runs the event loop, and sends the main window's events on
 * according to game.state. During the title animation, timer events advance it and lifting the
 * stylus ends it. In Playing, stylus events go to the piece drag code and commands go to
 * RunCommand; in other states, commands are ignored. ResetApplication undoes what a start builds,
 * so one process can start the game many times.
 */
#include "core/game.h"


#include "core/figures.h"
#include "interaction/drag.h"
#include "interaction/hit_test.h"
#include "render/play_field.h"
#include "render/title_animation.h"
#include "resources/resources.h"
#include "resources/string_table.h"
#include "shell/shell.h"

// Where the main window sits on the hand-held's screen: below the top bar,
// down to the bottom edge.
static const PixelRect DefaultMainWindowRect = {0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT};

bool StartInstance() {
    const char* className = LoadStringText(IDS_WINDOW_CLASS);
    const char* title = LoadStringText(IDS_APP_TITLE);
    // If another instance is already running, it is brought forward and this start fails, so
    // RunApplication exits with code 0.
    if (ActivateRunningInstance(className)) return false;
    FindAppDirectory();
    ResetDecorationRadii();
    // The library is built before the window exists, so the LoadCurrentFigure that runs when the
    // title ends always finds its groups.
    BuildFigureLibrary();
    RegisterMainWindowClass();
    Window* window = CreateAppWindow(className, title, StyleVisible, DefaultMainWindowRect, nullptr);
    if (!window) return false;
    shell.mainWindow = window;
    // The menu bar is built while the window is being created. When one was built, the main window
    // is made MENU_BAR_HEIGHT shorter.
    if (shell.menuBar) {
        PixelRect rect = GetWindowRect(window);
        MoveAppWindow(window, rect.left, rect.top, rect.right, rect.bottom - MENU_BAR_HEIGHT, false);
    }
    // The animation starts before the first show and paint, so the first frame is the title.
    StartTitleAnimation();
    ShowAppWindow(window, true);
    UpdateAppWindow(window);
    ReadInfoFile();
    return true;
}

void ResetApplication() {
    ResetWindowSystem();
    ResetGame();
    // The order is windows first, then the Game record, then the shell's state.
    FreeShellState();
}

void LoadAcceleratorTable() {
    SetAccelerators(shell.mainWindow, AcceleratorTable, AcceleratorCount);
}

int RunApplication() {
    if (!StartInstance()) return 0;
    LoadAcceleratorTable();
    return RunEventLoop();
}

static void ShowHowTo(Window* window, int caption, int text) {
    ShowMessageBox(window, LoadStringText(text), LoadStringText(caption), MessageBoxIconInformation);
}

static intptr_t RunCommand(Window* window, const Event& event) {
    // Only the low 16 bits hold the command number. For example, code 0x10009C45 becomes 0x9C45,
    // which is 40005, CmdNextFigure.
    switch (event.code & 0xFFFF) {
    case CmdClose: {
        // The window is told it is deactivated before it is asked to close.
        Event deactivate{};
        deactivate.type = EventActivate;
        deactivate.code = 0;
        SendEvent(window, deactivate);
        Event close{};
        close.type = EventClose;
        SendEvent(window, close);
        return 0;
    }
    case CmdToolsMenu:
        return 0;
    case CmdAbout:
        ShowAboutBox(window);
        return 0;
    case CmdExit: {
        // Destroy is posted, not sent, so it is handled after this command returns; that handler
        // removes the menu bar and posts the quit.
        Event destroy{};
        destroy.type = EventDestroy;
        PostEvent(window, destroy);
        return 0;
    }
    case CmdNextFigure:
        NextFigure();
        // At either end of the library the indices do not move, so the same figure is reloaded and
        // its pieces go back to the start layout.
        LoadCurrentFigure();
        return 0;
    case CmdPreviousFigure:
        PreviousFigure();
        LoadCurrentFigure();
        return 0;
    case CmdHowToFlip:
        ShowHowTo(window, IDS_HOWTO_FLIP_CAPTION, IDS_HOWTO_FLIP_TEXT);
        return 0;
    case CmdHowToRotate:
        ShowHowTo(window, IDS_HOWTO_ROTATE_CAPTION, IDS_HOWTO_ROTATE_TEXT);
        return 0;
    case CmdShowHint:
        ShowHint(window);
        return 0;
    case CmdSelectFigure:
        ShowChooseFigure(window);
        return 0;
    case CmdHelp:
        OpenHelp();
        return 0;
    default:
        return DefaultHandling(window, event);
    }
}

intptr_t DispatchEvent(Window* window, const Event& event) {
    switch (event.type) {
    case EventCreate:
        // The window is made even when the menu bar cannot be.
        BuildMenuBar(window);
        return 0;
    case EventDestroy:
        if (shell.menuBar) {
            // shell.menuBar is cleared before destroying the bar, so UpdateNavigationButtons and a
            // repeated destroy both treat the bar as gone.
            Window* menuBar = shell.menuBar;
            shell.menuBar = nullptr;
            DestroyAppWindow(menuBar);
        }
        PostQuit(0);
        return 0;
    case EventActivate:
    case EventSettingChange:
        return 0;
    case EventPaint:
        PaintPlayField(window);
        return 0;
    case EventEraseBackground:
        // Returning 1 reports the background as erased, leaving all drawing to the paint.
        return 1;
    case EventCommand:
        // Every command, Exit and About included, is dropped until play has begun.
        if (game.state != Playing) return 0;
        return RunCommand(window, event);
    case EventTimer:
        TitleAnimationStep();
        return 0;
    case EventStylusMove:
        // Moves count only while the stylus is held down; hovering does nothing.
        if (game.state == Playing && (event.flags & StylusHeld)) PieceDrag(window, event.x, event.y, PLAY_SCALE);
        return 0;
    case EventStylusDown:
        if (game.state == Playing) PieceDown(window, event.x, event.y, PLAY_SCALE);
        return 0;
    case EventStylusUp:
        // Lifting the stylus during the animation stops its timer and starts play. From the still
        // title it starts play directly. During play it drops the held piece.
        if (game.state == TitleAnimating) {
            StopTimer(window, TITLE_TIMER);
            game.state = Playing;
            LoadCurrentFigure();
        } else if (game.state == TitleShown) {
            game.state = Playing;
            LoadCurrentFigure();
        } else if (game.state == Playing) {
            PieceDrop(window);
        }
        return 0;
    default:
        return DefaultHandling(window, event);
    }
}
