#!/usr/bin/env bash
# Builds Mervanto and starts it. On the first run the program takes data/ (sample ranges, stages,
# help) as its install folder, because that is the folder it starts in.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages
mervanto_build mervanto
cd "$MERVANTO_ROOT/data"
exec "$MERVANTO_BUILD/src/mervanto" "$@"
