#include "app/Modules.h"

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

} // namespace mervanto
