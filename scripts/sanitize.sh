#!/usr/bin/env bash
# Builds the core, the tool and the core tests with AddressSanitizer and UBSan and runs them: the
# file readers and commands, and the tool on the sample files. Any finding stops with status 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$MERVANTO_ROOT/scripts/sanitized-build.sh"
mervanto_sanitized_build core_tests mervanto-tool

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$MERVANTO_SANITIZED_BUILD/tests/core_tests" --gtest_brief=1
# The tool's cases, but the one that installs the whole build, which is not built here. The cases
# that draw through Mesa run without leak checks: its rendering threads can crash LeakSanitizer's
# tracer, and what Mesa keeps is not ours to free.
gl_cases='^tool\.(render|booklet|booklet_pdf)$'
ctest --test-dir "$MERVANTO_SANITIZED_BUILD" --output-on-failure --timeout 120 --parallel "$(nproc)" \
    -R '^tool\.' -E "^tool\.installed\$|$gl_cases"
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
    ctest --test-dir "$MERVANTO_SANITIZED_BUILD" --output-on-failure --timeout 120 --parallel "$(nproc)" \
    -R "$gl_cases"
