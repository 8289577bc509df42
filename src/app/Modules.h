// Where the modules are found: the parts of the programs that link heavy libraries (the video
// encoder, the tool's drawing commands), opened with dlopen only when they are needed.
#pragma once

#include <string>

namespace mervanto {

// The path to open the module `file` from: an installed program's folder of modules under
// <prefix>/lib beside bin/, else beside the program (the build tree), else the bare name for the
// run path (the tests and benchmarks).
std::string ModulePath(const std::string& file);

// The module `file` opened from ModulePath, loaded for the process's life, and its export symbol.
struct OpenedModule {
    std::string Path;
    bool Loaded = false;
    std::string LoadError;  // the loader's reason when the module or its libraries could not load
    void* Symbol = nullptr; // null when loaded but without the export: a module of another build
};
OpenedModule OpenModule(const std::string& file, const char* symbol);

} // namespace mervanto
