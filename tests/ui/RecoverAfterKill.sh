#!/usr/bin/env bash
# The autosave as a crash meets it: the real program, its autosave set to one second, opens a
# match, loses the props of a stage by an edit in the 3D view and is killed with SIGKILL two seconds
# later. The recovery copy holds the edit; the next start offers it, and taking it gives the edited
# match back, marked unsaved. Every wait polls for the windows, none is a fixed sleep but the two
# seconds the autosave is given.
# usage: RecoverAfterKill.sh PROGRAM DATA WORK
set -u
program=$1 data=$2 work=$3
# Both come with the suite (xdotool is in scripts/lib.sh, the display from xvfb-run).
command -v xdotool >/dev/null || { echo "FAIL: xdotool missing (scripts/lib.sh installs it)"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display (run the suite under xvfb-run)"; exit 1; }

rm -rf "$work" && mkdir -p "$work/cfg/Mervanto" "$work/share" && cp -r "$data" "$work/data" || exit 1
printf '[Mervanto]\nAutosaveMinutes=0.0166667\n' >"$work/cfg/Mervanto/Mervanto.ini"
export XDG_CONFIG_HOME="$work/cfg" XDG_DATA_HOME="$work/share"
recovery="$work/share/mervanto/recovery"
cd "$work/data" || exit 1
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null' EXIT

fail() { echo "FAIL: $*"; xdotool search --name . getwindowname %@ 2>/dev/null | sed 's/^/window: /'; cat "$work"/out*.log; exit 1; }
named() { xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null; }
wait_for() { # name seconds [count]
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 $pid 2>/dev/null || fail "the program ended while waiting for \"$1\""
        found=$(named "$1" | tail -1)
        [ "$(named "$1" | wc -l)" -ge "${3:-1}" ] && return 0
        sleep 0.1
    done
    return 1
}
press() { # window keys...
    local w=$1 i
    shift
    # Polled: the keys go once the window holds the focus, however loaded the machine is.
    for ((i = 0; i < 300; i++)); do
        xdotool windowfocus "$w" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] && break
        sleep 0.1
    done
    xdotool key --clearmodifiers "$@"
}

# Answers a box with keys until the window it leads to comes up: on a loaded machine a window shown
# just after the box may take the focus between the poll and the keys, so the box keeps waiting.
answer() { # box-name keys outcome-name [windows of the box's name while it is up]
    local box=$1 keys=$2 outcome=$3 attempt
    for attempt in 1 2 3 4; do
        press "$found" $keys
        wait_for "$outcome" 15 && return 0
        [ "$(named "$box" | wc -l)" -ge "${4:-1}" ] || return 1
        found=$(named "$box" | tail -1)
    done
    return 1
}

"$program" WinterLeague.mvm >"$work/out1.log" 2>&1 &
pid=$!
wait_for "Open Match" 60 || fail "no stage picker came up"
answer "Open Match" Return "Winter League Round 1 - Mervanto" || fail "the match did not open"
ls "$recovery"/*.mvm >/dev/null 2>&1 && fail "a recovery copy of a match with nothing to lose"
# Select All and Delete in the 3D view: the first stage loses its props.
wait_for "Real View" 10 || fail "no 3D view"
press "$found" ctrl+a Delete
wait_for "\*Winter League Round 1 - Mervanto" 10 || fail "the edit did not mark the match changed"
sleep 2
kill -9 $pid
wait $pid 2>/dev/null
copy=$(ls "$recovery"/match-*.mvm 2>/dev/null | head -1)
[ -n "$copy" ] || fail "no recovery copy two seconds after the edit"
first=$(awk '/^Stage:/{n++} n==1' "$copy")
[ -n "$first" ] || fail "the copy holds no stage"
grep -q '^ObjectName=' <<<"$first" && fail "the copy does not hold the edit: its first stage has props"
grep -q '^ObjectName=' "$work/data/WinterLeague.mvm" || fail "the sample's stages have no props to lose"

# The next start offers the copy: a question box beside the main window, both named Mervanto.
"$program" >"$work/out2.log" 2>&1 &
pid=$!
wait_for "Mervanto" 60 2 || fail "no recovery question came up"
answer "Mervanto" alt+y "\*Winter League Round 1 - Mervanto" 2 ||
    fail "taking the copy did not give the edited match back"
echo "recovered: $(xdotool getwindowname "$found")"
exit 0
