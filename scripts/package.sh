#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) and checks it in a clean Debian 12 root: it installs with
# its dependencies, and the installed mervanto-tool reads the sample match. A check to run by hand
# (root or sudo; downloads a minimal Debian with debootstrap), not part of scripts/test.sh.
# usage: scripts/package.sh [root-folder]   (default: build-package/root, kept for the next run)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mervanto_install_packages dpkg-dev debootstrap desktop-file-utils shared-mime-info
mervanto_build

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
desktop-file-validate "$MERVANTO_ROOT/data/desktop/mervanto.desktop"
(cd "$MERVANTO_BUILD" && cpack -G DEB)
deb=$(ls -t "$MERVANTO_BUILD"/mervanto_*.deb | head -1)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends

root=${1:-$MERVANTO_ROOT/build-package/root}
if [ ! -x "$root/usr/bin/apt-get" ]; then
    "${sudo[@]}" mkdir -p "$root"
    "${sudo[@]}" debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
"${sudo[@]}" cp "$deb" "$root/tmp/mervanto.deb"
# The installed programs find their data through /proc/self/exe, as on a running system.
"${sudo[@]}" mount -t proc proc "$root/proc"
trap '"${sudo[@]}" umount "$root/proc"' EXIT
# A root left by an earlier run may hold the package already.
"${sudo[@]}" chroot "$root" sh -c 'dpkg -r mervanto >/dev/null 2>&1 || true'
"${sudo[@]}" chroot "$root" sh -c 'apt-get update -q && apt-get install -y -q /tmp/mervanto.deb'
"${sudo[@]}" chroot "$root" sh -c 'cd /tmp && mervanto-tool dump /usr/share/mervanto/WinterLeague.mvm > /tmp/dump.json'
"${sudo[@]}" chroot "$root" sh -c 'grep -q "\"MatchName\": \"Winter League Round 1\"" /tmp/dump.json && grep -q "\"messages\": \[\]" /tmp/dump.json'
"${sudo[@]}" chroot "$root" sh -c 'test -x /usr/bin/mervanto && ls /usr/share/applications/mervanto.desktop /usr/share/mime/packages/mervanto.xml'
echo "The package installs and its mervanto-tool reads the sample match in $root."
