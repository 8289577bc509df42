// The setting-out table of a stage: where the crew puts every prop, measured from the bay's
// front-left corner, with its height, turn and sizes in the user's units. A plain table of texts,
// so the construction booklet and any other printed sheet lay it out their own way.
#pragma once

#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <string>
#include <vector>

namespace mervanto {

struct SettingOutTable {
    std::string Datum;              // the sentence saying where distances are measured from, and in what
    std::vector<std::string> Heads; // one per column
    std::vector<std::vector<std::string>> Rows; // one per prop in use, in slot order
};

// Every prop in use of the stage, construction items included (the crew builds those too): its
// label ("T3", "P1") or number ("#12"), type, distances from the left and front edges, height,
// rotation and sizes (a wall's ports with their places).
SettingOutTable BuildSettingOut(const Stage& stage, const PropCatalogue& catalogue, bool imperial);

// One prop's sizes as the table gives them: "Wall Width 2.00 m; Wall Height 1.80 m; ...", angles in
// degrees and only when not 0, a wall's ports one by one ("Port 1: 0.60 m from left, ...").
std::string PropSizes(const Prop& prop, const PropType& type, bool imperial);

} // namespace mervanto
