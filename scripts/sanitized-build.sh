# Shared by sanitize.sh and fuzz.sh: one build folder with clang, AddressSanitizer and UBSan (and the
# fuzzer's coverage hooks), holding the program, the tool, every test binary and the fuzz targets, so
# the sources are compiled once for both. Sourced after lib.sh, not run.

MERVANTO_SANITIZED_BUILD=${MERVANTO_FUZZ_BUILD:-$MERVANTO_ROOT/build-fuzz}

# Builds the given targets in the sanitized folder, configuring it on first use.
mervanto_sanitized_build() {
    mervanto_install_packages clang libclang-rt-dev
    local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    # Configured every time (quick once done), so a folder made with other options follows these.
    # -O1: a quick build and readable reports, still fast enough to fuzz.
    cmake -S "$MERVANTO_ROOT" -B "$MERVANTO_SANITIZED_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
        -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
        -DMERVANTO_UI=ON -DMERVANTO_TESTS=ON -DMERVANTO_BENCH=OFF -DMERVANTO_FUZZ=ON >/dev/null
    cmake --build "$MERVANTO_SANITIZED_BUILD" --parallel "$(nproc)" --target "$@"
}
