// Saves write a temporary file beside the target and rename it over, so a save that fails
// half-way leaves the old file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace mervanto {

// Runs write into a temporary beside path, then replaces path. False when the file could not be
// created, written or renamed; path is then untouched and the temporary removed.
bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write);

} // namespace mervanto
