# Shared by sanitize.sh and fuzz.sh: one build folder with clang, AddressSanitizer and UBSan (and the
# fuzzer's coverage hooks), holding the core, the tool, the core tests and the fuzz targets, so the
# core is compiled once for both. Sourced after lib.sh, not run.

MERVANTO_SANITIZED_BUILD=${MERVANTO_FUZZ_BUILD:-$MERVANTO_ROOT/build-fuzz}

# Builds the given targets in the sanitized folder, configuring it on first use.
mervanto_sanitized_build() {
    mervanto_install_packages clang libclang-rt-dev
    local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    if [ ! -f "$MERVANTO_SANITIZED_BUILD/build.ninja" ]; then
        # -O1: a quick build and readable reports, still fast enough to fuzz.
        cmake -S "$MERVANTO_ROOT" -B "$MERVANTO_SANITIZED_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
            -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
            -DMERVANTO_UI=OFF -DMERVANTO_TESTS=ON -DMERVANTO_BENCH=OFF -DMERVANTO_FUZZ=ON >/dev/null
    fi
    cmake --build "$MERVANTO_SANITIZED_BUILD" --parallel "$(nproc)" --target "$@"
}
