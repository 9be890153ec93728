# Sourced by the end-to-end scripts: a private Xvfb display, a private runtime
# directory (the single-instance channel of a test must not meet a game the
# user is playing) and clean-up of everything started.
#   needs: $here (the e2e directory); gives: $work, $xvfb_pid, stop PID,
#   and kills $first_pid / $game_pid on exit when they are set.
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
for tool in xdotool import; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d /tmp/velquin-e2e-XXXXXX)
xvfb_pid=
first_pid=
game_pid=
stop() {  # stop PID: asks it to end, then forces it
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$first_pid" ] && stop "$first_pid"
    [ -n "$game_pid" ] && stop "$game_pid"
    [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for_title WINDOW TITLE [TENTHS]: sets $name to the window's title once it
# is TITLE, or to what it is after TENTHS tenths of a second (default 50).
wait_for_title() {
    for _ in $(seq "${3:-50}"); do
        name=$(xdotool getwindowname "$1" 2>/dev/null)
        [ "$name" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# -displayfd picks a free display number and reports it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# In a sanitizer build: what the system libraries under SDL keep is not ours.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
echo "display $DISPLAY"
