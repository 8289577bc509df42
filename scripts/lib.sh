# Shared by run.sh and test.sh: install missing Debian packages, configure once, build.
# Sourced, not run.

MERVANTO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
MERVANTO_BUILD=${MERVANTO_BUILD:-$MERVANTO_ROOT/build}

# fonts-liberation2: the booklets name Arial and Times New Roman; without fonts of the same widths
# LibreOffice lays their tables out with wider faces and headings wrap. abiword: the second word
# processor the booklets are converted with. The plans are drawn with cairo in Liberation Sans; their
# tests read the PDFs back with poppler and qpdf, the SVGs with xmllint.
# Liberation Sans is also the pictures' own font, read with FreeType (libfreetype-dev, libfontconfig-dev).
# scdoc builds the manual pages; man-db, bash-completion, desktop-file-utils and appstream check
# them, the completion and the desktop metadata in the suite.
# Stages leave as glTF written with libtinygltf-dev (header-only); published matches carry three.js
# from libjs-three, and their pages are opened in headless chromium by python3 in the suite.
# clang-format and clang-tidy hold the sources' layout and checks (scripts/lint.sh).
MERVANTO_PACKAGES=(
    cmake ninja-build g++ pkg-config git scdoc
    qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0 libdeflate-dev libpng-dev
    libfreetype-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    xvfb xauth locales xdotool
    libreoffice-writer-nogui abiword fonts-liberation2 poppler-utils
    libcairo2-dev qpdf libxml2-utils
    libavcodec-dev libavformat-dev libswscale-dev ffmpeg
    man-db bash-completion desktop-file-utils appstream
    libtinygltf-dev libjs-three chromium python3
    clang-format clang-tidy
)

mervanto_install_packages() {
    local missing=()
    for p in "${MERVANTO_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Builds the given targets (all when none are given).
mervanto_build() {
    # MERVANTO_CMAKE_ARGS: more cache settings, given again to a configured build (CI: warnings as
    # errors).
    if [ ! -f "$MERVANTO_BUILD/build.ninja" ] || [ -n "${MERVANTO_CMAKE_ARGS:-}" ]; then
        # shellcheck disable=SC2086 # several arguments, split on blanks
        cmake -S "$MERVANTO_ROOT" -B "$MERVANTO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            ${MERVANTO_CMAKE_ARGS:-}
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$MERVANTO_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
