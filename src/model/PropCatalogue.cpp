// The 46 built-in prop types as tables (one row per type, one per parameter, one per preset),
// the chooser tree built from them, and the fixed chain and soil-pile data.
#include "model/PropCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>

namespace mervanto {

namespace {

// Type flags, combined in the type table.
enum : unsigned { G = 1u, S = 2u, St = 4u, H = 8u, C = 16u };

// One row of kTypes. The row's position is the type number, and kParams, kPresets and
// kFirstPortWall all refer to types by that number, so inserting or moving a row here shifts every
// later type away from its parameters and presets.
struct TypeRow {
    const char* Name;
    const char* Category;
    const char* ShortName;
    // An OR of the flag values above. FillType splits it into separate bytes: S | H is 2 + 8 = 10,
    // which sets Scored and HeightTag and leaves the other three at 0.
    unsigned Flags;
    float DefaultY;
    // Typed by hand and not derived from kParams: it must equal the number of parameter rows the
    // type has there. For walls with ports it is 4 + 4 per port, so 8, 12, 16 and 20.
    int ParamCount;
    const char* Picture;
};

// Indexed by type number; the order is the catalogue order the files and the add buttons rely on.
constexpr TypeRow kTypes[] = {
    {"Classic Target", "Paper Targets", "T", S | H, 159.5f, 2, "OeClassic"},
    {"Drum; 44Gal", "Construction Material", "", C, 0, 2, "OeDrum"},
    {"Classic No Shoot", "Paper Targets", "", H, 159.5f, 2, "OeClassicNoShoot"},
    {"Popper Full Size", "Steel Targets", "P", S | St, 0, 0, "OePepperPopper"},
    {"Popper Mini Size", "Steel Targets", "P", S | St, 0, 0, "OeMiniPopper"},
    {"IPSC Plate", "Steel Targets", "P", S | St, 100, 1, "OeIpscPlate"},
    {"Charge Line", "Lines & Boxes", "Charge Line", G, 0, 1, "OeChargeLine"},
    {"Fault Line", "Lines & Boxes", "Fault Line", G, 0, 1, "OeFaultLine"},
    {"Shooting Box", "Lines & Boxes", "Box", G, 0, 1, "OeShootingBox"},
    {"Wall; Simple", "Walls", "", C, 0, 3, "OeSimpleWall"},
    {"Wall; Doorway", "Walls", "", C, 0, 6, "OeWallDoorway"},
    {"Classic; One Hardcover", "Paper Targets", "T", S | H, 160, 2, "OeClassicHardOne"},
    {"Wall; One Port", "Walls", "", C, 0, 8, "OeWallOnePort"},
    {"Wall; Two Ports", "Walls", "", C, 0, 12, "OeWallTwoPorts"},
    {"Wall; Three Ports", "Walls", "", C, 0, 16, "OeWallThreePorts"},
    {"Wall; Four Ports", "Walls", "", C, 0, 20, "OeWallFourPorts"},
    {"Classic; Double Hardcover", "Paper Targets", "T", S | H, 160, 1, "OeClassicHardTwo"},
    {"Table", "Miscellaneous", "", C, 0, 3, "OeTable"},
    {"Chair", "Miscellaneous", "", C, 0, 3, "OeChair"},
    {"Swinger", "Paper Targets", "T", S, 0, 1, "OeSwinger"},
    {"Twister", "Paper Targets", "T", S, 0, 1, "OeTwister"},
    {"Chain", "Construction Material", "", C, 40, 1, "OeChain"},
    {"NRA Barricade", "Miscellaneous", "", 0, 0, 0, "OeNRA"},
    {"NRA Barricade with Port", "Miscellaneous", "", 0, 0, 0, "OeNRAPort"},
    {"Cooper Tunnel", "Miscellaneous", "", C, 0, 3, "OeCooper"},
    {"Hay Bale", "Construction Material", "", C, 0, 3, "OeBale"},
    {"Small Gun", "Miscellaneous", "", 0, 85, 0, "OeGun"},
    {"IPSC Plate; Square", "Steel Targets", "P", S | St, 60, 2, "OeSquarePlate"},
    {"Tyres; Stack", "Construction Material", "", C, 0, 1, "OeTyre"},
    {"Metric Target", "Paper Targets", "T", S | H, 159.5f, 2, "OeMetric"},
    {"Metric No Shoot", "Paper Targets", "", H, 159.5f, 2, "OeMetricNoShoot"},
    {"Metric; One Hardcover", "Paper Targets", "T", S | H, 160, 2, "OeMetricHardOne"},
    {"Timber; Generic Sheet", "Construction Material", "", C, 0, 4, "OeTimberSheet"},
    {"Timber; Generic 4x2", "Construction Material", "", C, 0, 4, "OeTimberStick"},
    {"Popper; Classic", "Steel Targets", "P", S | St, 0, 0, "OeClassicPopper"},
    {"Popper; Classic Mini", "Steel Targets", "P", S | St, 0, 0, "OeClassicMiniPopper"},
    {"Tyres; Stack on Side", "Construction Material", "", C, 0, 1, "OeTyreSide"},
    {"Bowling Pin", "Miscellaneous", "", 0, 0, 0, "OeBowlingPin"},
    {"Car; Sedan", "Vehicles", "", 0, 0, 0, "OeCarSedan"},
    {"Wall; Portable", "Walls", "", 0, 0, 3, "OePortableWall"},
    {"Tent", "Miscellaneous", "", 0, 0, 6, "OeTent"},
    {"Car; Station Wagon", "Vehicles", "", 0, 0, 0, "OeCarWagon"},
    {"Truck; Light", "Vehicles", "", 0, 0, 0, "OeLightTruck"},
    {"Barrel; 200 Litre", "Construction Material", "", C, 0, 0, "OeBarrel"},
    {"Soil; Pile", "Construction Material", "", C, 0, 3, "OeSoil"},
    {"Pipe; Horizontal", "Construction Material", "", C, 0, 2, "OePipeH"},
};
constexpr int kBuiltInTypes = static_cast<int>(std::size(kTypes));
// BuildCatalogue writes Types[i] for every row without a bounds check, so the table must fit the
// slots. A new row also needs the 46 here changed.
static_assert(kBuiltInTypes == 46 && kBuiltInTypes <= kTypeSlots);

constexpr bool kYes = true, kNo = false; // the "is a length" column; No = stored times 100

// One parameter of one type. Type and K address the target slot directly, so the order of the rows
// does not matter, but both must stay in range because FillParam does not check them. Types 12 to
// 15 have no rows in this table; FillPortWall supplies theirs.
struct ParamRow {
    int Type;
    int K;
    const char* Name;
    // The default is copied as it stands and is not clamped to Min and Max.
    float Min, Max, Def;
    bool IsLength;
    int HotX, HotY;
};

// Pitch and Roll keep their length flag although they hold hundredths of a degree: the parameter
// panel has always shown them that way. Tilt Angle is not a length, so feet mode leaves it alone.
constexpr ParamRow kParams[] = {
    {0, 0, "Pitch", -9000, 9000, 0, kYes, 107, 48},
    {0, 1, "Roll", -9000, 9000, 0, kYes, 159, 111},
    {1, 0, "Drum Diameter", 10, 100, 29.25f, kYes, 72, 47},
    {1, 1, "Drum Height", 10, 300, 88.5f, kYes, 130, 120},
    {2, 0, "Pitch", -9000, 9000, 0, kYes, 130, 34},
    {2, 1, "Roll", -9000, 9000, 0, kYes, 171, 91},
    {5, 0, "Plate Diameter", 5, 50, 20, kYes, 54, 138},
    {6, 0, "Line Length", 5, 1000, 100, kYes, 112, 99},
    {7, 0, "Line Length", 5, 1000, 100, kYes, 112, 99},
    {8, 0, "Box Side Length", 50, 200, 100, kYes, 119, 91},
    {9, 0, "Wall Width", 50, 500, 200, kYes, 73, 154},
    {9, 1, "Wall Height", 50, 300, 180, kYes, 108, 97},
    {9, 2, "Wall Thickness", 5, 50, 5, kYes, 113, 52},
    {10, 0, "Wall Width", 50, 500, 200, kYes, 67, 72},
    {10, 1, "Wall Height", 50, 300, 180, kYes, 121, 96},
    {10, 2, "Wall Thickness", 5, 50, 5, kYes, 114, 53},
    {10, 3, "Left of Door", 50, 450, 60, kYes, 53, 185},
    {10, 4, "Door Width", 50, 200, 90, kYes, 84, 165},
    {10, 5, "Door Height", 50, 300, 170, kYes, 66, 148},
    {11, 0, "Hardcover Angle", 0, 36000, 0, kNo, 65, 56},
    {11, 1, "Hardcover Offset", 0, 4000, 10, kYes, 59, 93},
    {16, 0, "Hardcover Width", 0, 1500, 800, kYes, 83, 94},
    {17, 0, "Table Width", 50, 200, 100, kYes, 53, 117},
    {17, 1, "Table Length", 50, 200, 100, kYes, 53, 96},
    {17, 2, "Table Height", 10, 100, 80, kYes, 21, 136},
    {18, 0, "Chair Length", 50, 200, 60, kYes, 77, 133},
    {18, 1, "Chair Width", 50, 200, 60, kYes, 79, 113},
    {18, 2, "Chair Height", 10, 170, 90, kYes, 34, 106},
    {19, 0, "Target Angle", -4500, 4500, 0, kNo, 63, 49},
    {20, 0, "Target Rotation", -9000, 9000, 0, kNo, 42, 52},
    {21, 0, "Chain Length", 100, 1000, 200, kYes, 97, 170},
    {24, 0, "Tunnel Width", 50, 200, 80, kYes, 123, 73},
    {24, 1, "Tunnel Length", 50, 500, 200, kYes, 118, 133},
    {24, 2, "Tunnel Height", 50, 200, 80, kYes, 27, 150},
    {25, 0, "Bale Width", 50, 200, 100, kYes, 49, 173},
    {25, 1, "Bale Length", 50, 500, 240, kYes, 58, 110},
    {25, 2, "Bale Height", 50, 200, 100, kYes, 136, 109},
    {27, 0, "Plate Width", 5, 100, 40, kYes, 73, 153},
    {27, 1, "Plate Height", 5, 100, 60, kYes, 107, 97},
    {28, 0, "Stack Height", 100, 1000, 300, kNo, 131, 121},
    {29, 0, "Pitch", -9000, 9000, 0, kYes, 120, 43},
    {29, 1, "Roll", -9000, 9000, 0, kYes, 157, 101},
    {30, 0, "Pitch", -9000, 9000, 0, kYes, 118, 45},
    {30, 1, "Roll", -9000, 9000, 0, kYes, 156, 95},
    {31, 0, "Hardcover Angle", 0, 36000, 0, kNo, 63, 86},
    {31, 1, "Hardcover Offset", 0, 4000, 10, kYes, 57, 123},
    // A new sheet is 2 cm thick, below the slider's minimum, until the slider is moved.
    {32, 0, "Sheet Width", 50, 500, 120, kYes, 75, 169},
    {32, 1, "Sheet Length", 50, 500, 240, kYes, 183, 102},
    {32, 2, "Sheet Thickness", 5, 50, 2, kYes, 14, 153},
    {32, 3, "Tilt Angle", 0, 9000, 0, kNo, 199, 133},
    {33, 0, "Timber Width", 5, 50, 10, kYes, 35, 169},
    {33, 1, "Timber Thickness", 5, 50, 5, kYes, 13, 153},
    {33, 2, "Timber Length", 20, 600, 240, kYes, 112, 99},
    {33, 3, "Tilt Angle", 0, 9000, 0, kNo, 125, 128},
    {36, 0, "Stack Length", 100, 1000, 300, kNo, 97, 68},
    {39, 0, "Wall Width", 30, 500, 185, kYes, 83, 82},
    {39, 1, "Height Under Wall", 0, 200, 70, kYes, 142, 118},
    {39, 2, "Height at Top", 30, 200, 190, kYes, 156, 80},
    {40, 0, "Wall Height", 0, 300, 50, kYes, 193, 111},
    {40, 1, "Roof Height", 0, 300, 75, kYes, 33, 119},
    {40, 2, "Side Length", 30, 500, 200, kYes, 155, 148},
    {40, 3, "Front Width", 30, 500, 120, kYes, 69, 183},
    {40, 4, "Front Door Opening", 0, 500, 80, kYes, 80, 174},
    {40, 5, "Rear Door Opening", 0, 500, 0, kYes, 205, 72},
    {44, 0, "Pile Width", 10, 500, 200, kYes, 81, 158},
    {44, 1, "Pile Length", 10, 500, 100, kYes, 170, 117},
    {44, 2, "Pile Height", 10, 500, 100, kYes, 195, 61},
    {45, 0, "Pipe Diameter", 10, 500, 10, kYes, 30, 138},
    {45, 1, "Pipe Length", 10, 500, 100, kYes, 123, 132},
};

// One parameter of the walls with ports. There is no slot column: the row's position is the
// parameter number, so rows 0 to 3 describe the wall and each following group of four describes
// one port.
struct PortParamRow {
    const char* Name;
    float Min, Max;
    float DefOne;   // one port
    // With these defaults the ports start out on a two by two grid: ports 1 and 2 at left 10,
    // ports 3 and 4 at left 100, each pair at 50 and 150 from the ground.
    float DefMulti; // two to four ports
    int HotX, HotY;
    int HotX4, HotY4; // four ports
};

// The kTypes index of "Wall; One Port". The four walls must stay consecutive and in order of port
// count, since BuildCatalogue derives the number of ports from the distance to this index.
constexpr int kFirstPortWall = 12;
constexpr int kPortWallCount = 4;
constexpr int kPortCountParam = 3;
// It only has to lie beyond the cartoon picture, which is 240 by 200.
constexpr int kOutsidePicture = 999; // a hot spot no click can reach

// The list the four walls with ports share; parameter 3 is the port count, never edited by hand.
// The four-port picture has the markers of port 4's width and height the other way round.
constexpr PortParamRow kPortParams[] = {
    {"Wall Width", 50, 500, 200, 200, 114, 52, 114, 52},
    {"Wall Height", 50, 300, 180, 180, 185, 109, 185, 109},
    {"Wall Thickness", 5, 50, 5, 5, 191, 47, 191, 47},
    {"", 0, 0, 0, 0, kOutsidePicture, kOutsidePicture, kOutsidePicture, kOutsidePicture},
    {"Port 1 Left", 5, 495, 10, 10, 51, 146, 51, 146},
    {"Port 1 from Ground", 5, 295, 50, 50, 74, 169, 74, 169},
    {"Port 1 Width", 5, 100, 10, 10, 74, 135, 74, 135},
    {"Port 1 Height", 5, 100, 10, 10, 86, 147, 86, 147},
    {"Port 2 Left", 5, 495, 10, 10, 72, 91, 72, 91},
    {"Port 2 from Ground", 5, 295, 50, 150, 94, 115, 94, 115},
    {"Port 2 Width", 5, 100, 10, 10, 93, 80, 93, 80},
    {"Port 2 Height", 5, 100, 10, 10, 106, 92, 106, 92},
    {"Port 3 Left", 5, 495, 10, 100, 111, 127, 111, 127},
    {"Port 3 from Ground", 5, 295, 50, 50, 134, 150, 134, 150},
    {"Port 3 Width", 5, 100, 10, 10, 134, 116, 134, 116},
    {"Port 3 Height", 5, 100, 10, 10, 146, 128, 146, 128},
    {"Port 4 Left", 5, 495, 10, 100, 137, 73, 137, 73},
    {"Port 4 from Ground", 5, 295, 50, 150, 160, 96, 160, 96},
    {"Port 4 Width", 5, 100, 10, 10, 172, 74, 160, 62},
    {"Port 4 Height", 5, 100, 10, 10, 160, 62, 172, 74},
};
// Four wall parameters plus four for each of four ports make 20. FillPortWall writes all of them
// into the parameter arrays, hence the check against kParamSlots.
static_assert(std::size(kPortParams) == 20 && std::size(kPortParams) <= kParamSlots);

struct PresetRow {
    int Type;
    // PropType keeps a single value for the whole type, so the last row added wins. Rows of the
    // same type therefore have to agree.
    int SelectParam; // parameter made current once the preset is applied
    const char* Label;
    int HotX, HotY;
    // Values left out of a row are zero. A type with more than three parameters would keep zeros
    // in its presets from parameter 3 on, because AddPreset stops at the end of this array.
    float Values[3]; // parameters 0..ParamCount-1
};

// Rows of one type become its presets in the order given here. AddPreset does not check for a full
// list, so a type may have at most kPresetSlots rows.
constexpr PresetRow kPresets[] = {
    {1, 1, "44 Gal", 157, 30, {29.25f, 88.5f}},
    {1, 1, "20 Gal", 157, 61, {22, 70}},
    {5, 0, "6 inch", 115, 47, {15}},
    {5, 0, "8 inch", 115, 77, {20}},
    {5, 0, "10 inch", 115, 102, {25}},
    {6, 0, "1 Metre", 150, 104, {100}},
    {6, 0, "2 Metres", 150, 125, {200}},
    {6, 0, "5 Metres", 150, 146, {500}},
    {7, 0, "1 Metre", 150, 104, {100}},
    {7, 0, "2 Metres", 150, 125, {200}},
    {7, 0, "5 Metres", 150, 146, {500}},
    {25, 0, "Large", 137, 26, {100, 240, 100}},
    {25, 0, "Small", 137, 53, {60, 120, 50}},
};

// Resetting the whole slot also returns PresetCount to 0, which lets BuildCatalogue run again on
// the same catalogue without doubling the presets. Slots that no parameter row fills count as
// lengths.
void ClearTypeSlot(PropType& t) {
    t = PropType{};
    t.ParamIsLength.fill(1);
}

// Copies the type's own columns only; parameters and presets come from the other tables. AddPreset
// depends on the ParamCount set here, so this has to run before it.
void FillType(PropType& t, const TypeRow& row) {
    t.InUse = 1;
    t.Name = row.Name;
    t.Category = row.Category;
    t.ShortName = row.ShortName;
    t.GroundLabel = (row.Flags & G) ? 1 : 0;
    t.Scored = (row.Flags & S) ? 1 : 0;
    t.Steel = (row.Flags & St) ? 1 : 0;
    t.HeightTag = (row.Flags & H) ? 1 : 0;
    t.Constructible = (row.Flags & C) ? 1 : 0;
    t.DefaultY = row.DefaultY;
    t.ParamCount = row.ParamCount;
    t.Picture = row.Picture;
}

// Overwrites slot K and leaves ParamCount alone, so a row whose K is not below the type's
// ParamCount would be stored but not counted.
void FillParam(PropType& t, const ParamRow& p) {
    t.ParamName[p.K] = p.Name;
    t.ParamMin[p.K] = p.Min;
    t.ParamMax[p.K] = p.Max;
    t.ParamDefault[p.K] = p.Def;
    t.ParamIsLength[p.K] = p.IsLength ? 1 : 0;
    t.ParamHotX[p.K] = p.HotX;
    t.ParamHotY[p.K] = p.HotY;
}

// Writes all 20 slots whatever the number of ports. The ParamCount from the type row tells how
// many of them belong to the wall: with one port it is 8, and the slots for ports 2 to 4 lie
// beyond it.
void FillPortWall(PropType& t, int ports) {
    for (std::size_t k = 0; k < std::size(kPortParams); ++k) {
        const PortParamRow& p = kPortParams[k];
        t.ParamName[k] = p.Name;
        t.ParamMin[k] = p.Min;
        t.ParamMax[k] = p.Max;
        // DefOne and DefMulti differ only in rows of ports 2 to 4, so port 1 starts out the same
        // on all four walls.
        t.ParamDefault[k] = ports == 1 ? p.DefOne : p.DefMulti;
        t.ParamIsLength[k] = 1;
        t.ParamHotX[k] = ports == 4 ? p.HotX4 : p.HotX;
        t.ParamHotY[k] = ports == 4 ? p.HotY4 : p.HotY;
    }
    // Has to follow the loop, which has just stored the table's 0 in this slot. The slot's minimum
    // and maximum stay 0, so the count does not lie within its own limits.
    t.ParamDefault[kPortCountParam] = static_cast<float>(ports);
}

void AddPreset(PropType& t, const PresetRow& row) {
    // The old count is the index of the first free preset slot.
    const int n = t.PresetCount++;
    t.PresetLabel[n] = row.Label;
    t.PresetHotX[n] = row.HotX;
    t.PresetHotY[n] = row.HotY;
    // Bounded by both sizes: the drum has two parameters, so the third, zero-filled value of its
    // rows is not copied.
    for (int k = 0; k < t.ParamCount && k < static_cast<int>(std::size(row.Values)); ++k)
        t.PresetValues[n][k] = row.Values[k];
    t.PresetSelectParam = row.SelectParam;
}

// Case-insensitive first, so the chooser reads like a dictionary; ties fall back to byte order.
bool ChooserLess(const std::string& a, const std::string& b) {
    const auto fold = [](std::string s) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, so the character goes through unsigned char first.
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    const std::string fa = fold(a), fb = fold(b);
    // The tie-break leaves only identical strings equal, so the result does not depend on
    // std::sort, which does not keep the order of equal elements. Punctuation counts too: a space
    // sorts before a semicolon, which puts "Classic Target" ahead of "Classic; Double Hardcover".
    return fa != fb ? fa < fb : a < b;
}

// A 32-bit linear congruential generator (the common 1664525 / 1013904223 pair); each draw gives
// the state's top 15 bits, a non-negative integer. Seeded by the caller so a mesh can be rebuilt.
class SoilRandom {
public:
    explicit SoilRandom(unsigned seed) : state_(static_cast<std::uint32_t>(seed)) {}
    int Next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From seed 1 the
        // first state is 1664525 + 1013904223 = 1015568748.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the result is taken from
        // the top. The shift leaves 0 to 32767; the state above gives 7748.
        return static_cast<int>(state_ >> 17);
    }

private:
    // Exactly 32 bits wide, so that a seed gives the same sequence on every platform.
    std::uint32_t state_;
};

// Height profile across the mound, row and column alike.
constexpr float kSoilProfile[kSoilGrid] = {0,    0.2f, 0.6f, 1.3f, 1.9f, 2.7f, 3.4f, 4.0f, 4.5f, 4.8f, 4.9f,
                                           4.8f, 4.5f, 4.0f, 3.4f, 2.7f, 1.9f, 1.3f, 0.6f, 0.2f, 0};

// Points cut from the four corners so the pile's outline is rounded.
constexpr int kSoilHidden[][2] = {{0, 0},   {0, 1},   {0, 2},   {1, 0},  {1, 1},   {2, 0},   {0, 18},
                                  {0, 19},  {0, 20},  {1, 19},  {1, 20}, {2, 20},  {17, 0},  {18, 0},
                                  {18, 1},  {19, 0},  {19, 1},  {19, 2}, {17, 20}, {18, 19}, {18, 20},
                                  {19, 18}, {19, 19}, {19, 20}, {20, 20}};

// The unit normal of the triangle formed by point (i, j) and its neighbours in the next row and
// the next column. It reads row i + 1 and column j + 1, so neither index may be the last of the
// grid.
Vec3 SoilNormal(const SoilMesh& mesh, int i, int j) {
    // Heights are scaled by 100 to match the positions below, where grid points lie 10 apart,
    // columns along X and rows along negative Z.
    const auto h = [&](int r, int c) { return 100.0f * mesh.Points[r][c].Height; };
    const Vec3 p1{10.0f * j, h(i + 1, j), -10.0f * (i + 1)};
    const Vec3 p2{10.0f * j, h(i, j), -10.0f * i};
    const Vec3 p3{10.0f * (j + 1), h(i, j + 1), -10.0f * i};
    // The order of the operands decides which side the normal points to. With the usual cross
    // product, level ground gives (0, 100, 0), which is upwards like the fixed border normal in
    // BuildSoilMesh.
    const Vec3 n = Cross(p1 - p2, p2 - p3);
    float len = Length(n);
    // Avoids dividing by zero; a zero vector would be returned unchanged.
    if (len == 0) len = 1;
    return {n.X / len, n.Y / len, n.Z / len};
}

} // namespace

// A linear, case-sensitive search that returns the lowest matching index. Before BuildCatalogue
// has run, Count is 0 and the result is -1 for any name.
int PropCatalogue::FindByName(const std::string& name) const {
    for (int i = 0; i < Count; ++i)
        if (Types[i].Name == name) return i;
    return -1;
}

// The order of the steps matters: clearing wipes everything, the type rows then set ParamCount,
// and the presets come after that because AddPreset copies only as many values as the type has
// parameters.
void BuildCatalogue(PropCatalogue& catalogue) {
    for (PropType& t : catalogue.Types) ClearTypeSlot(t);

    for (int i = 0; i < kBuiltInTypes; ++i) FillType(catalogue.Types[i], kTypes[i]);
    for (const ParamRow& p : kParams) FillParam(catalogue.Types[p.Type], p);
    // Type 12 gets one port, type 15 gets four.
    for (int w = 0; w < kPortWallCount; ++w) FillPortWall(catalogue.Types[kFirstPortWall + w], w + 1);
    for (const PresetRow& p : kPresets) AddPreset(catalogue.Types[p.Type], p);
    catalogue.Count = kBuiltInTypes;

    // A hanging chain follows the hyperbolic cosine. The table samples it from -1.00 to 0.99 in
    // steps of 0.01: entry 0 is about 1.543, and the lowest value, 1, is at entry 100.
    for (int i = 0; i < kChainSagEntries; ++i) catalogue.ChainSag[i] = std::cosh((i - 100) * 0.01f);
}

// Groups the types by category and then sorts both levels. A category is created only when its
// first type turns up, so none is empty. The tree holds copies of the names and does not refer
// back to the catalogue.
std::vector<ChooserCategory> ChooserTree(const PropCatalogue& catalogue) {
    std::vector<ChooserCategory> tree;
    for (int i = 0; i < catalogue.Count; ++i) {
        const PropType& t = catalogue.Types[i];
        if (!t.InUse) continue;
        auto it = std::find_if(tree.begin(), tree.end(),
                               [&](const ChooserCategory& c) { return c.Name == t.Category; });
        // Growing the vector may move its elements, so the iterator is replaced by the one insert
        // returns before it is used below.
        if (it == tree.end()) it = tree.insert(tree.end(), ChooserCategory{t.Category, {}});
        it->Types.push_back(t.Name);
    }
    for (ChooserCategory& c : tree) std::sort(c.Types.begin(), c.Types.end(), ChooserLess);
    std::sort(tree.begin(), tree.end(),
              [](const ChooserCategory& a, const ChooserCategory& b) { return ChooserLess(a.Name, b.Name); });
    return tree;
}

// Builds the mound in three steps: heights and shades, then the hidden corners, then the normals.
// Every field of every point is written, so a mesh can be reused, and the same seed gives the same
// mesh again.
void BuildSoilMesh(SoilMesh& mesh, unsigned seed) {
    SoilRandom random(seed);
    for (int i = 0; i < kSoilGrid; ++i) {
        for (int j = 0; j < kSoilGrid; ++j) {
            SoilPoint& p = mesh.Points[i][j];
            // Each point takes two draws, height first and shade second, row by row. Adding,
            // removing or reordering draws changes the whole mesh for a given seed.
            const int r = random.Next();
            // Noise between -0.02 and 0.0198 on top of the product of the two profiles. At the
            // centre the profile part is (0.2 * 4.9) * (0.2 * 4.9) = 0.9604. At point (0, 0) it is
            // 0, and seed 1 draws 7748 there: 7748 % 200 = 148, so the height is 0.0296 - 0.02 =
            // 0.0096.
            p.Height = (r % 200) * 0.0002f + (0.2f * kSoilProfile[j]) * (0.2f * kSoilProfile[i]) - 0.02f;
            p.Shade = random.Next() % 4;
            p.Visible = 1;
        }
    }
    // Has to follow the loop, which marks every point visible. Hidden points keep their heights,
    // and SoilNormal still reads them for visible neighbours.
    for (const auto& hidden : kSoilHidden) mesh.Points[hidden[0]][hidden[1]].Visible = 0;

    // Normals need every height, so they come in a second pass.
    for (int i = 0; i < kSoilGrid; ++i) {
        for (int j = 0; j < kSoilGrid; ++j) {
            // The last row and column have no further neighbour for SoilNormal to read. The first
            // row and column could be computed but get the same upright normal, so the whole rim
            // is treated alike.
            const bool border = i == 0 || j == 0 || i == kSoilGrid - 1 || j == kSoilGrid - 1;
            mesh.Points[i][j].Normal = border ? Vec3{0, 1, 0} : SoilNormal(mesh, i, j);
        }
    }
}

} // namespace mervanto
