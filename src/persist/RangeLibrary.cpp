// Placeholder until the range library lands.
#include "persist/RangeLibrary.h"

namespace mervanto {
int RangeLibrary::FindByName(const std::string&) const { return -1; }
void RangeLibrary::Clear() { *this = RangeLibrary{}; }
bool LoadRangeLibrary(RangeLibrary&, const std::filesystem::path&) { return false; }
float ViewDepthFor(const RangeLibrary&) { return 12500; }
} // namespace mervanto
