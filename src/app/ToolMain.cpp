// mervanto-tool: the headless front door to the core, for scripts and regression tests.
// Its output is an interface; keep it stable.
#include "app/Version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", mervanto::kProgramFileVersion);
        return 0;
    }
    std::fprintf(stderr, "usage: mervanto-tool --version\n");
    return 2;
}
