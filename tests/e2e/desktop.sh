#!/usr/bin/env bash
# The real desktop program on a private Xvfb display, driven with xdotool:
# it opens its window, a tap starts play ("Free 1"), a second start hands
# over to the first and ends with 0, Ctrl+Q ends the first.
#   desktop.sh VELQUIN BUILD_DIR [sanitize]
# Screenshots go to BUILD_DIR/e2e_desktop_*.png. Exit 77 (skip) only when
# Xvfb is not installed.
set -u

velquin=${1:?velquin executable}
out=${2:?build directory}
sanitized=${3:-}

here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_session.sh"

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok:   $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

VELQUIN_TRACE_STARTUP=$(date +%s%N) "$velquin" 2>"$work/first.log" &
first_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Velquin$' 2>/dev/null | head -n1)
check "the window appears with the title Velquin" test -n "$window"
if [ -z "$window" ]; then
    cat "$work/first.log"
    exit 1
fi
sleep 0.3
cat "$work/first.log"
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$first_pid/status")
echo "resident size after start: ${rss} kB"
import -window "$window" "$out/e2e_desktop_title.png" && echo "screenshot: $out/e2e_desktop_title.png"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
wait_for_title "$window" "Free 1"
check "a tap starts play: the title becomes \"Free 1\" (is \"$name\")" test "$name" = "Free 1"
sleep 0.2
import -window "$window" "$out/e2e_desktop_playing.png" && echo "screenshot: $out/e2e_desktop_playing.png"
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$first_pid/status")
echo "resident size while playing: ${rss} kB"
if [ "$sanitized" != sanitize ]; then
    check "resident size under 30 MB" test "${rss:-999999}" -lt 30000
fi

started=$(date +%s%N)
timeout 20 "$velquin" >"$work/second.log" 2>&1
second_rc=$?
elapsed=$(ms_since "$started")
echo "second start ended after ${elapsed} ms with $second_rc"
check "the second start exits 0" test "$second_rc" = 0
check "the first instance keeps running" kill -0 "$first_pid"
activated=no
for _ in $(seq 50); do
    grep -q "activated by another start" "$work/first.log" && activated=yes && break
    sleep 0.1
done
check "the first instance was asked to come forward" test "$activated" = yes
check "the first instance kept its state" test "$(xdotool getwindowname "$window" 2>/dev/null)" = "Free 1"

# The window is gone before the key release arrives: xdotool complains.
xdotool key --window "$window" ctrl+q 2>/dev/null
ended=no
for _ in $(seq 100); do
    kill -0 "$first_pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.1
done
check "Ctrl+Q ends the first instance" test "$ended" = yes
if [ "$ended" = yes ]; then
    wait "$first_pid"
    first_rc=$?
    first_pid=
    check "it exits with 0 (got $first_rc)" test "$first_rc" = 0
    check "its channel is removed" test -z "$(find "$XDG_RUNTIME_DIR" -name '*.socket')"
fi

# A crashed instance leaves its socket behind: the next start must not take
# it for a running game.
"$velquin" 2>/dev/null &
first_pid=$!
crashed=$(timeout 20 xdotool search --sync --name '^Velquin$' 2>/dev/null | head -n1)
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null
# The server closes the dead client's window (a new one may get its id).
for _ in $(seq 100); do
    xdotool getwindowname "$crashed" >/dev/null 2>&1 || break
    sleep 0.1
done
"$velquin" 2>/dev/null &
first_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Velquin$' 2>/dev/null | head -n1)
check "after a crash the next start opens its window" test -n "$crashed" -a -n "$window"
check "and keeps running" kill -0 "$first_pid"
stop "$first_pid"
first_pid=

no_display=$(env -u DISPLAY -u WAYLAND_DISPLAY "$velquin" 2>&1)
no_display_rc=$?
echo "without a display: $no_display"
no_display_lines=$(printf '%s\n' "$no_display" | wc -l)
check "without a display it says so in one line and fails" \
    test "$no_display_rc" != 0 -a "$no_display_lines" = 1 -a -n "$(printf '%s' "$no_display" | grep 'no display')"

if [ "$failures" != 0 ]; then
    echo "first instance's output:"
    cat "$work/first.log"
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
