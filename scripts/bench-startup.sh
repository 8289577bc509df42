#!/usr/bin/env bash
# Times Mervanto from its start to the first frame of every window it shows, beside the program's
# own window set empty (bench_bare_window: a main window and the two views' GL windows in
# containers), in turns under one private X server, to the time each prints at its last first frame
# (what its exit then tears down is not start-up); prints the medians and "startup/bare ratio: R"
# (the median of the runs' ratios). Each round also opens a full 32 x 256 match in the program
# (File, Open Match, from the stage picker's OK to both views' first frames after it) and prints
# "open-first-frame/startup ratio: R" against the same round's start-up with no file. RUNS=N sets
# the number of rounds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_build mervanto bench_bare_window bench_files
RUNS=${RUNS:-15}
WORK=$(mktemp -d /tmp/bench-startup-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# A copy of the sample data and a private settings folder, so no shared file is read or changed.
cp -r "$MERVANTO_ROOT/data" "$WORK/data"
mkdir -p "$WORK/config"
"$MERVANTO_BUILD/bench/bench_files" --write "$WORK/match.mvm"
export MERVANTO_ROOT MERVANTO_BUILD WORK RUNS
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    export MERVANTO_EXIT_AFTER_FIRST_FRAMES=1 XDG_CONFIG_HOME="$WORK/config"
    cd "$WORK/data"
    run() { # nanoseconds from start to the last first frame, and to the exit
        local t0 t1 t2
        t0=$(date +%s%N)
        t1=$("$@" 2>/dev/null | sed -n "s/^first frames at \([0-9]*\) ns$/\1/p")
        t2=$(date +%s%N)
        echo $((${t1:-0} - t0)) $((t2 - t0))
    }
    open() { # ms from the stage picker OK to both views first frames, and their paints
        MERVANTO_OPEN_AFTER_FIRST_FRAMES="$WORK/match.mvm" timeout 60 "$MERVANTO_BUILD/src/mervanto" 2>/dev/null |
            sed -n "s/^open to first frames: \([0-9.]*\) ms, 3D view painted \([0-9]*\) times, plan view \([0-9]*\)$/\1 \2 \3/p"
    }
    "$MERVANTO_BUILD/bench/bench_bare_window" >/dev/null 2>&1 # warm the caches once
    "$MERVANTO_BUILD/src/mervanto" >/dev/null 2>&1
    open >/dev/null
    for i in $(seq "$RUNS"); do
        if [ $((i % 2)) -eq 0 ]; then
            b=$(run "$MERVANTO_BUILD/bench/bench_bare_window"); p=$(run "$MERVANTO_BUILD/src/mervanto"); o=$(open)
        else
            o=$(open); p=$(run "$MERVANTO_BUILD/src/mervanto"); b=$(run "$MERVANTO_BUILD/bench/bench_bare_window")
        fi
        echo "$p $b $o"
    done
' | awk '
    NF != 7 { print "bench-startup: the timed open printed nothing" > "/dev/stderr"; bad = 1; exit 1 }
    $1 <= 0 || $3 <= 0 { print "bench-startup: a start printed no first-frame time" > "/dev/stderr"; bad = 1; exit 1 }
    { p[NR] = $1; b[NR] = $3; r[NR] = $1 / $3; x[NR] = $2 / $4; o[NR] = $5; q[NR] = $5 * 1e6 / $1; pr = $6; pp = $7 }
    function median(a, n,   i, j, t, s) {
        for (i = 1; i <= n; i++) s[i] = a[i]
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
        return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
    }
    END {
        if (bad) exit 1
        printf "mervanto to first frames: %.1f ms (median of %d)\n", median(p, NR) / 1e6, NR
        printf "bare window to first frame: %.1f ms\n", median(b, NR) / 1e6
        printf "startup/bare ratio: %.2f\n", median(r, NR)
        printf "(to the exit, which tears down more: %.2f)\n", median(x, NR)
        printf "open of a 32 x 256 match to first frames: %.1f ms (3D view painted %d times, plan view %d)\n", median(o, NR), pr, pp
        printf "open-first-frame/startup ratio: %.2f\n", median(q, NR)
    }'
