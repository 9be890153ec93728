#!/usr/bin/env bash
# Solves "Free 1" in the real desktop program with the mouse: the replay
# script's stylus instructions become xdotool presses, moves and releases on
# the scaled window, and the game must announce the solved puzzle.
#   solve_free1.sh VELQUIN SCRIPT BUILD_DIR
# Screenshots go to BUILD_DIR/e2e_solve_*.png. Exit 77 (skip) only when Xvfb
# is not installed.
set -u

velquin=${1:?velquin executable}
script=${2:?replay script}
out=${3:?build directory}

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

# One xdotool run for the whole script; waits become its own sleeps, twice as
# long: xdotool does not wait for the game, and a slow machine (or a sanitizer
# build) must not let two releases of the parallelogram come closer than the
# half second that makes a double tap. Screen pixel (x, y) is the middle of
# its block of factor x factor window pixels.
awk -v w="$window" -v f="$factor" -v l="$left" -v t="$top" '
    function at(x, y) { return sprintf("mousemove --window %s %d %d", w, l + x * f + int(f / 2), t + y * f + int(f / 2)) }
    { sub(/#.*/, "") }
    $1 == "tap"  { print at($2, $3), "mousedown 1 mouseup 1" }
    $1 == "down" { print at($2, $3), "mousedown 1" }
    $1 == "move" { print at($2, $3) }
    $1 == "up"   { print at($2, $3), "mouseup 1" }
    $1 == "wait" { printf "sleep %.3f\n", 2 * $2 / 1000 }
    $1 == "drag" {
        steps = $6 == "" ? 10 : $6
        print at($2, $3), "mousedown 1"
        for (i = 1; i <= steps; i++) print at($2 + int(($4 - $2) * i / steps), $3 + int(($5 - $3) * i / steps))
        print "mouseup 1"
    }
    $1 == "key" || $1 == "command" { print "unsupported: " $0 > "/dev/stderr"; exit 1 }
' "$script" >"$work/actions" || exit 1
# The first tap of the script must find the title already drawn.
xdotool $(tr '\n' ' ' <"$work/actions")

# The completion message is the active window now: the title shows its caption.
wait_for_title "$window" "Completed" 100
import -window "$window" "$out/e2e_solve_completed.png" && echo "screenshot: $out/e2e_solve_completed.png"
if [ "$name" != "Completed" ]; then
    echo "FAIL: the game did not announce the solved puzzle (title \"$name\")"
    cat "$work/game.log"
    exit 1
fi
echo "ok:   the solved puzzle is announced"
xdotool key --window "$window" Return
wait_for_title "$window" "Free 1"
import -window "$window" "$out/e2e_solve_solved.png" && echo "screenshot: $out/e2e_solve_solved.png"
[ "$name" = "Free 1" ] || { echo "FAIL: the message did not close (title \"$name\")"; exit 1; }
echo "ok:   the message closes and the solved figure stays"
