#!/usr/bin/env bash
# Builds everything (the program, the tool and every test binary, the GUI and GL ones too) with
# AddressSanitizer and UBSan and runs the whole suite there under a private X server, the
# comma-locale run included. The cases that load Mesa, Qt's GUI platforms or D-Bus (label
# "display") run without leak checks and without strict string checks: those libraries keep memory
# to the end and read strings in ways that are theirs, not ours. Any finding stops with status 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$MERVANTO_ROOT/scripts/sanitized-build.sh"
mervanto_install_packages
mervanto_sanitized_build all

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The system libraries' own leaks (scripts/lsan.supp) are no finding; ours are.
export LSAN_OPTIONS=suppressions=$MERVANTO_ROOT/scripts/lsan.supp:print_suppressions=0
suite() {
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$MERVANTO_SANITIZED_BUILD" --output-on-failure --timeout 300 --parallel "$(nproc)" "$@"
}
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 suite -LE display
ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1 suite -L display
