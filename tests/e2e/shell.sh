#!/usr/bin/env bash
# The shell in the real desktop program, with the mouse and keys under Xvfb:
# a click starts play, Tools > Figures > Next, the toolbar's Next, a figure
# picked in Choose Figure, Ctrl+A opens About and its ok (Done) closes it,
# Ctrl+Q quits with 0.
#   shell.sh VELQUIN BUILD_DIR
# Screenshots go to BUILD_DIR/e2e_shell_*.png. Exit 77 (skip) only when Xvfb
# is not installed.
set -u

velquin=${1:?velquin executable}
out=${2:?build directory}

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"

"$velquin" 2>"$work/game.log" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Velquin$' 2>/dev/null | head -n1)
[ -n "$window" ] || { echo "FAIL: no window"; cat "$work/game.log"; exit 1; }
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
factor=$((WIDTH / 240 < HEIGHT / 320 ? WIDTH / 240 : HEIGHT / 320))
left=$(((WIDTH - 240 * factor) / 2))
top=$(((HEIGHT - 320 * factor) / 2))
echo "window ${WIDTH}x${HEIGHT}, scale $factor"

failures=0
# click X Y: a click on screen pixel (X, Y) of the hand-held.
click() {
    xdotool mousemove --window "$window" $((left + $1 * factor + factor / 2)) $((top + $2 * factor + factor / 2)) \
        mousedown 1 sleep 0.05 mouseup 1
}
# step NAME TITLE: waits for the title, saves a screenshot, reports.
step() {
    wait_for_title "$window" "$2" 100
    sleep 0.3  # the frame after the title
    import -window "$window" "$out/e2e_shell_$1.png" && echo "screenshot: $out/e2e_shell_$1.png"
    if [ "$name" = "$2" ]; then
        echo "ok:   $1: the title is \"$2\""
    else
        echo "FAIL: $1: the title is \"$name\", not \"$2\""
        failures=$((failures + 1))
    fi
}

click 120 150
step start "Free 1"
# Tools (the menu opens upwards), Figures (its submenu opens to the right), Next.
click 20 307
sleep 0.3
import -window "$window" "$out/e2e_shell_menu.png" && echo "screenshot: $out/e2e_shell_menu.png"
click 30 223
sleep 0.3
import -window "$window" "$out/e2e_shell_submenu.png" && echo "screenshot: $out/e2e_shell_submenu.png"
click 100 243
step menu_next "Free 2"
# The toolbar's Next (the fifth picture).
click 163 307
step toolbar_next "Free 3"
# Select figure on the toolbar, then the fourth thumbnail of the first row.
click 187 307
step choose "Choose Figure"
click 140 86
step picked "Free 4"
xdotool key --window "$window" ctrl+a
step about "About Velquin"
click 223 13
step about_done "Free 4"

xdotool key --window "$window" ctrl+q 2>/dev/null
ended=no
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
done
if [ "$ended" = yes ]; then
    wait "$game_pid"
    rc=$?
    game_pid=
    if [ "$rc" = 0 ]; then echo "ok:   Ctrl+Q quits with 0"; else echo "FAIL: Ctrl+Q quit with $rc"; failures=$((failures + 1)); fi
else
    echo "FAIL: Ctrl+Q did not end the game"
    failures=$((failures + 1))
fi
if [ "$failures" != 0 ]; then
    cat "$work/game.log"
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
