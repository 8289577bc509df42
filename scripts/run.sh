#!/usr/bin/env bash
# Builds Mervanto and starts it, on the sample match unless files are given, in data/ (sample
# ranges, stages, help), which the file dialogs then offer first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages
mervanto_build mervanto
# Files given are taken from where the command was typed, before the move into data/.
files=()
for f in "$@"; do
    case $f in -*) files+=("$f") ;; *) files+=("$(realpath -m -- "$f")") ;; esac
done
cd "$MERVANTO_ROOT/data"
[ ${#files[@]} -gt 0 ] || files=(WinterLeague.mvm)
exec "$MERVANTO_BUILD/src/mervanto" "${files[@]}"
