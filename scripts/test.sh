#!/usr/bin/env bash
# Builds everything and runs the whole suite; GL tests get a private X server from xvfb-run. No test
# may hang the suite: one without a timeout of its own is stopped after 120 s.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages
mervanto_build
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$MERVANTO_BUILD" --output-on-failure --timeout 120 --parallel "$(nproc)" "$@"
