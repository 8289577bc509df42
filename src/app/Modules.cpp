/*
 * Finds a module's file and opens it at run time: OpenModule takes the path from ModulePath, loads
 * the library, looks up one symbol and hands back the outcome, failures included, in an
 * OpenedModule.
 */
#include "app/Modules.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace mervanto {

std::string ModulePath(const std::string& file) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return file;
    const std::filesystem::path installed = exe.parent_path().parent_path() / MERVANTO_MODULE_DIR / file;
    const std::filesystem::path beside = exe.parent_path() / file;
    if (std::filesystem::exists(installed, error)) return installed.string();
    if (std::filesystem::exists(beside, error)) return beside.string();
    return file;
}

OpenedModule OpenModule(const std::string& file, const char* symbol) {
    OpenedModule m;
    m.Path = ModulePath(file);
    // RTLD_NOW binds the functions at once, so an unresolved one fails here and not at a later
    // call.
    void* handle = ::dlopen(m.Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        m.LoadError = why ? why : m.Path;
        return m;
    }
    m.Loaded = true;
    m.Symbol = ::dlsym(handle, symbol);
    return m;
}

} // namespace mervanto
