// Placeholder until the catalogue tables land.
#include "model/PropCatalogue.h"

namespace mervanto {
int PropCatalogue::FindByName(const std::string&) const { return -1; }
void BuildCatalogue(PropCatalogue& c) { c = PropCatalogue{}; }
void BuildSoilMesh(SoilMesh& mesh, unsigned) { mesh = SoilMesh{}; }
std::vector<ChooserCategory> ChooserTree(const PropCatalogue&) { return {}; }
} // namespace mervanto
