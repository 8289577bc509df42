// The built-in catalogue of the 46 prop types: names, flags, parameters, limits, hot spots, presets,
// plus the fixed data some draw routines need (chain sag table, soil-pile mesh).
#pragma once

#include "model/Kit.h"
#include "model/Limits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mervanto {

struct PropType {
    std::uint8_t InUse = 0;
    std::string Name;
    std::string Category;
    std::uint8_t GroundLabel = 0;
    std::uint8_t Scored = 0;
    std::uint8_t Steel = 0;
    std::uint8_t HeightTag = 0;
    std::uint8_t Constructible = 0;
    std::string ShortName;
    std::int32_t ParamCount = 0;
    std::array<std::uint8_t, kParamSlots> ParamIsLength{};
    std::array<float, kParamSlots> ParamMin{};
    std::array<float, kParamSlots> ParamMax{};
    float DefaultY = 0;
    std::array<float, kParamSlots> ParamDefault{};
    std::array<std::string, kParamSlots> ParamName{};
    std::array<std::int32_t, kParamSlots> ParamHotX{};
    std::array<std::int32_t, kParamSlots> ParamHotY{};
    std::int32_t PresetCount = 0;
    std::array<std::array<float, kParamSlots>, kPresetSlots> PresetValues{};
    std::array<std::string, kPresetSlots> PresetLabel{}; // the caption beside the preset's hot spot
    std::array<std::int32_t, kPresetSlots> PresetHotX{};
    std::array<std::int32_t, kPresetSlots> PresetHotY{};
    std::int32_t PresetSelectParam = 0;
    std::string Picture; // name of the cartoon picture, e.g. "OeClassic"
};

inline constexpr int kCartoonWidth = 240;
inline constexpr int kCartoonHeight = 200;
inline constexpr int kChainSagEntries = 200;
inline constexpr int kSoilGrid = 21;

struct SoilPoint {
    float Height = 0;
    std::int32_t Shade = 0;
    std::uint8_t Visible = 0;
    Vec3 Normal{};
};

struct SoilMesh {
    std::array<std::array<SoilPoint, kSoilGrid>, kSoilGrid> Points{}; // [row i][column j]
};

struct PropCatalogue {
    std::array<PropType, kTypeSlots> Types{};
    int Count = 0; // every loop over types stops here
    std::array<float, kChainSagEntries> ChainSag{};

    // The type whose Name equals name exactly, or -1.
    int FindByName(const std::string& name) const;
};

// Clears the type slots and fills the 46 built-in types and the chain sag table.
void BuildCatalogue(PropCatalogue& catalogue);

// The mound the soil-pile routine draws; seed picks the noise.
void BuildSoilMesh(SoilMesh& mesh, unsigned seed = 1);

// The catalogue's chooser categories in sorted order, each with its sorted type names.
struct ChooserCategory {
    std::string Name;
    std::vector<std::string> Types;
};
std::vector<ChooserCategory> ChooserTree(const PropCatalogue& catalogue);

} // namespace mervanto
