#!/usr/bin/env bash
# Starts the real program with a match file on its command line, as a file manager's double click
# does, on the suite's X display: the match's stage picker comes up with no file dialog, and once
# it is accepted the main window's title names the match.
# usage: StartWithFile.sh PROGRAM DATA WORK
set -u
program=$1 data=$2 work=$3
# Both come with the suite (xdotool is in scripts/lib.sh, the display from xvfb-run): a missing one
# is a broken set-up, not a reason to pass.
command -v xdotool >/dev/null || { echo "FAIL: xdotool missing (scripts/lib.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display (run the suite under xvfb-run)"; exit 1; }

rm -rf "$work" && mkdir -p "$work/cfg" && cp -r "$data" "$work/data" || exit 1
cd "$work/data" || exit 1
# A settings folder of its own: a first start, which takes the build tree's data/ as its install folder.
XDG_CONFIG_HOME="$work/cfg" "$program" WinterLeague.mvm >"$work/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; sleep 0.3; kill -9 $pid 2>/dev/null' EXIT

fail() { echo "FAIL: $*"; xdotool search --name . getwindowname %@ 2>/dev/null | sed 's/^/window: /'; cat "$work/out.log"; exit 1; }
# Windows whose name is exactly $1, by their X ids.
named() { xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null; }
wait_for() { # name seconds
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 $pid 2>/dev/null || fail "the program ended while waiting for \"$1\""
        found=$(named "$1" | head -1)
        [ -n "$found" ] && return 0
        sleep 0.1
    done
    return 1
}

wait_for "Open Match" 60 || fail "no stage picker came up"
picker=$found
# A file dialog would carry the same title, but Return there opens nothing, so the title check
# below tells them apart. Return needs the keyboard focus, which no window manager hands out here.
# Polled, not slept for: the key goes once the picker holds the focus, however loaded the machine.
for ((i = 0; i < 300; i++)); do
    xdotool windowfocus "$picker" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$picker" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$picker" ] || fail "the stage picker never took the focus"
xdotool key --clearmodifiers Return
wait_for "Winter League Round 1 - Mervanto" 30 || fail "the main window's title does not name the match"
echo "the match opened from the command line: $(xdotool getwindowname "$found")"
exit 0
