#!/usr/bin/env bash
# Draws the reference pictures anew into tests/render/data/reference, for a change to the drawing
# that is meant. Look at each picture git shows as changed before committing it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
mervanto_install_packages
mervanto_build offscreen_tests
env -u DISPLAY -u WAYLAND_DISPLAY MERVANTO_WRITE_REFERENCES=1 \
    "$MERVANTO_BUILD/tests/offscreen_tests" --gtest_filter='Stages/ReferencePictures.*'
git -C "$MERVANTO_ROOT" status --short -- tests/render/data/reference
