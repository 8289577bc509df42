#!/usr/bin/env bash
# Builds the Debian package and its debug symbols (cpack -G DEB), checks the .deb with lintian (no
# error, no warning), and tries it in a clean Debian 12 root: it installs with its dependencies,
# both programs answer --help and --version with no display, `man mervanto-tool` shows its page,
# the completion is set in a login shell, the desktop entry and AppStream metadata pass their
# validators, the debug symbols match the stripped programs, and mervanto-tool reads the sample match.
# A check to run by hand (root or sudo; downloads a minimal Debian with debootstrap), not part of
# scripts/test.sh.
# usage: scripts/package.sh [root-folder]   (default: build-package/root, kept for the next run)
# The maintainer comes from -DMERVANTO_MAINTAINER="Name <address>" (or DEBFULLNAME and DEBEMAIL, or
# git's identity, at the first configure).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# file, objcopy and readelf split the debug symbols; dpkg-shlibdeps (dpkg-dev) finds the dependencies.
mervanto_install_packages dpkg-dev debootstrap lintian file binutils shared-mime-info
mervanto_build

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
rm -f "$MERVANTO_BUILD"/mervanto_*.deb "$MERVANTO_BUILD"/mervanto-dbgsym_*.ddeb
(cd "$MERVANTO_BUILD" && cpack -G DEB)
deb=$(ls "$MERVANTO_BUILD"/mervanto_*.deb)
ddeb=$(ls "$MERVANTO_BUILD"/mervanto-dbgsym_*.ddeb)
echo "Packages: $deb $ddeb"
dpkg-deb --field "$deb" Package Version Maintainer Installed-Size Depends

# lintian refuses nothing as root, but says so; its --fail-on makes a warning fail the script.
echo "lintian:"
lintian --fail-on error,warning --tag-display-limit 0 "$deb" "$ddeb"
echo "lintian: no error or warning"

root=${1:-$MERVANTO_ROOT/build-package/root}
if [ ! -x "$root/usr/bin/apt-get" ]; then
    "${sudo[@]}" mkdir -p "$root"
    "${sudo[@]}" debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
"${sudo[@]}" cp "$deb" "$root/tmp/mervanto.deb"
"${sudo[@]}" cp "$ddeb" "$root/tmp/mervanto-dbgsym.deb"
# The installed programs find their data through /proc/self/exe, as on a running system.
"${sudo[@]}" mount -t proc proc "$root/proc"
trap '"${sudo[@]}" umount "$root/proc"' EXIT
in_root() { "${sudo[@]}" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
# A root left by an earlier run may hold the package already.
in_root sh -c 'dpkg -r mervanto-dbgsym mervanto >/dev/null 2>&1 || true'
# man-db, bash-completion and appstream for the checks below; the package brings the rest.
in_root sh -c 'apt-get update -q && apt-get install -y -q man-db bash-completion appstream /tmp/mervanto.deb'
in_root dpkg -i /tmp/mervanto-dbgsym.deb

expect() { # what, then a command whose output must match the pattern $1
    local pattern=$1
    shift
    local out
    out=$(in_root "$@" 2>&1) || { echo "FAIL: $*: exit $?"; echo "$out"; exit 1; }
    grep -qE "$pattern" <<<"$out" || { echo "FAIL: $*: no '$pattern' in"; echo "$out"; exit 1; }
    echo "ok: $*"
}
expect '^mervanto-tool 1\.5\.3\.[0-9]+$' mervanto-tool --version
expect '^usage: mervanto-tool COMMAND' mervanto-tool --help
expect '^mervanto 1\.5\.3\.[0-9]+$' mervanto --version
expect '^usage: mervanto ' mervanto --help
expect 'mervanto-tool - read, check and print' sh -c 'MANPAGER=cat MANWIDTH=80 man mervanto-tool'
expect 'EXIT STATUS' sh -c 'MANPAGER=cat man mervanto-tool'
expect 'mervanto - design practical-shooting' sh -c 'MANPAGER=cat man mervanto'
# bash-completion loads a command's completion at its first Tab, through _completion_loader.
expect '^complete -F _mervanto_tool mervanto-tool$' bash -lic '_completion_loader mervanto-tool; complete -p mervanto-tool'
said=$(in_root desktop-file-validate /usr/share/applications/mervanto.desktop 2>&1) && [ -z "$said" ] ||
    { echo "FAIL: desktop-file-validate: $said"; exit 1; }
echo "ok: desktop-file-validate"
expect 'Validation was successful' sh -c 'appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml'
expect 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' cat /usr/share/doc/mervanto/copyright
# The stripped programs and their symbols, matched by build id.
for program in mervanto mervanto-tool; do
    id=$(readelf -n "$root/usr/bin/$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
    test -s "$root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" || { echo "FAIL: no symbols for $program"; exit 1; }
    ! readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' || { echo "FAIL: $program is not stripped"; exit 1; }
    echo "ok: $program stripped, its symbols in mervanto-dbgsym"
done
in_root sh -c 'cd /tmp && mervanto-tool dump /usr/share/mervanto/WinterLeague.mvm > /tmp/dump.json'
# The first stage's plan and picture, drawn with no display in the root.
expect '"StageName": "Box Drill"' mervanto-tool plan --stage 1 /usr/share/mervanto/WinterLeague.mvm /tmp/box.pdf
in_root mervanto-tool render --stage 1 /usr/share/mervanto/WinterLeague.mvm /tmp/box.png
echo "ok: mervanto-tool render"
# The video encoder module, from its folder beside the programs, with the libraries it depends on.
expect 'frame 5 of 5' mervanto-tool video --size 32x18 --fps 5 --seconds 1 /usr/share/mervanto/WinterLeague.mvm /tmp/fly.mp4
in_root sh -c 'grep -q "\"MatchName\": \"Winter League Round 1\"" /tmp/dump.json && grep -q "\"messages\": \[\]" /tmp/dump.json'
in_root sh -c 'test -x /usr/bin/mervanto && ls /usr/share/applications/mervanto.desktop /usr/share/mime/packages/mervanto.xml >/dev/null'
echo "The package passes lintian, installs and answers in $root."
