#!/usr/bin/env bash
# Builds the libFuzzer targets (the stage, match and "Ranges.dat" readers, the save round trip, the
# reports and checks over any readable file, the kind sniffing of a named file and the settings file)
# with clang under AddressSanitizer and UBSan in their own build folder, and runs each for a bounded
# time with the file keys as a dictionary. Any finding ends it with status 1.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SECONDS_PER_TARGET=${1:-20}
source "$MERVANTO_ROOT/scripts/sanitized-build.sh"
mervanto_sanitized_build StageFileFuzz MatchFileFuzz RangesFuzz RoundTripFuzz ReportsFuzz SniffFuzz SettingsFuzz
FUZZ_BUILD=$MERVANTO_SANITIZED_BUILD

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$MERVANTO_ROOT/scripts/lsan.supp:print_suppressions=0
status=0
CORPUS=$MERVANTO_ROOT/fuzz/corpus
for run in StageFileFuzz:stage:stage MatchFileFuzz:match:match RangesFuzz:ranges:ranges \
    RoundTripFuzz:roundtrip:stage,match ReportsFuzz:reports:stage,match SniffFuzz:sniff:stage,match \
    SettingsFuzz:settings:settings; do
    IFS=: read -r target name seedDirs <<<"$run"
    seeds=()
    for d in ${seedDirs//,/ }; do seeds+=("$CORPUS/$d"); done
    # New inputs go to a scratch corpus so the seeds in the repository stay as they are.
    work=$FUZZ_BUILD/corpus-$name
    mkdir -p "$work"
    echo "== $target for ${SECONDS_PER_TARGET}s"
    (cd "$FUZZ_BUILD" && "./fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="$MERVANTO_ROOT/fuzz/files.dict" \
        "$work" "${seeds[@]}") || status=1
done
exit $status
