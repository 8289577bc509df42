#!/usr/bin/env bash
# Builds the libFuzzer targets of the stage, match and "Ranges.dat" readers with clang under
# AddressSanitizer and UBSan in their own build folder, and runs each for a bounded time.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages clang libclang-rt-dev

SECONDS_PER_TARGET=${1:-20}
FUZZ_BUILD=${MERVANTO_FUZZ_BUILD:-$MERVANTO_ROOT/build-fuzz}
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$MERVANTO_ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$SANITIZE -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE" \
    -DMERVANTO_UI=OFF -DMERVANTO_TESTS=OFF -DMERVANTO_BENCH=OFF -DMERVANTO_FUZZ=ON >/dev/null
cmake --build "$FUZZ_BUILD" --parallel "$(nproc)" --target StageFileFuzz MatchFileFuzz RangesFuzz

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for pair in StageFileFuzz:stage MatchFileFuzz:match RangesFuzz:ranges; do
    target=${pair%%:*}
    seeds=$MERVANTO_ROOT/fuzz/corpus/${pair##*:}
    # New inputs go to a scratch corpus so the seeds in the repository stay as they are.
    work=$FUZZ_BUILD/corpus-${pair##*:}
    mkdir -p "$work"
    echo "== $target for ${SECONDS_PER_TARGET}s"
    (cd "$FUZZ_BUILD" && "./fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" "$seeds") || status=1
done
exit $status
