// The document: a match of 32 stage slots, each with its header, camera record and 256 prop slots,
// and the small editing state beside it. Slots are flagged in use, never allocated.
#pragma once

#include "model/Kit.h"
#include "model/Limits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mervanto {

struct PropType;

// One placed object. The short field names are the stage file's keys ("On", "Tx", "Ci", ...).
struct Prop {
    std::uint8_t InUse = 0;
    std::uint8_t Selected = 0;
    float X = 0;                  // cm across the range from its front-left corner
    float Y = 0;                  // cm up
    float Z = 0;                  // cm downrange
    float R = 0;                  // turn, degrees
    std::string ObjectName;       // the type's exact name, as files store it
    std::uint8_t Scored = 0;      // copied from the type when made or read
    std::uint8_t GroundLabel = 0; // copied from the type likewise
    std::string ObjectShortName;
    std::int32_t On = 0;                // target number of a scored prop, 0 for the others
    std::array<float, kParamSlots> P{}; // shape parameters; angles and counts x 100
    std::int32_t TypeIndex = 0;         // index into the catalogue, resolved from ObjectName
    std::int32_t Number = 0;            // slot + 1, the prop's pick name
    float Tx = 0;                       // plan-view height tag offset, first axis
    float Ty = 0;                       // height tag offset, second axis
    std::uint8_t To = 1;                // 1: the height tag is shown
    std::int32_t StageIndex = 0;        // the owning stage slot
    std::int32_t WallSlot = -1;         // the prop's cached wall geometry, -1: none
    std::uint8_t Ci = 0;                // 1: construction item, 0: prop item ("Const"/"Prop")
};

enum CourseType : std::int32_t { LongCourse = 0, MediumCourse = 1, ShortShoot = 2, StandardCourse = 3 };
enum ScoringType : std::int32_t { Comstock = 0, VirginiaCount = 1, FixedTime = 2 };
inline constexpr int kCourseTypes = 4;
inline constexpr int kScoringTypes = 3;
inline constexpr std::array<const char*, kCourseTypes> kCourseTypeNames{"Long Course", "Medium Course",
                                                                        "Short Shoot", "Standard"};
inline constexpr std::array<const char*, kScoringTypes> kScoringTypeNames{"Comstock", "Virginia Count",
                                                                          "Fixed Time"};

struct StageHeader {
    std::string StageName;
    std::string StageNumber;
    std::int32_t PropCount = 0;
    std::int32_t PaperCount = 0;
    std::int32_t SteelCount = 0;
    std::string RangeName;
    std::int32_t RangeIndex = 0;
    std::uint8_t InUse = 0;
    std::int32_t RoundCount = 0;
    std::uint8_t RoundManual = 0;
    std::string Instructions;
    std::string StartPosition;
    std::int32_t CourseType = 0;
    std::string DesignersName;
    std::int32_t ScoringType = 0;
    std::int32_t SelectedProp = 0;
    std::int32_t Index = 0;
};

// Per-stage cameras and view switches; stored in files as the "ViewPoint" line, P00..P25.
struct ViewPoint {
    float FlyAzimuth = 135;
    float FlyElevation = 45;
    float FlyDistance = 1000;
    Vec3 FlyTarget{500, 0, -1000};
    Vec3 FlyEye{};
    float WalkX = 0;
    float WalkZ = 1000;
    float WalkHeading = 0;
    float EyeHeight = 150;
    float WalkTilt = 0;
    std::uint8_t Lighting = 0;
    float PlanCentreX = 500;
    float PlanCentreY = 500;
    float PlanHeight = 1000;
    std::int32_t RulerOriginX = 0;
    std::int32_t RulerOriginY = 0;
    std::uint8_t RulerDrag = 0;
    std::uint8_t RulerOn = 0;
    std::uint8_t SelectionActive = 0;
    std::uint8_t WalkMode = 1;
    std::uint8_t WireFrame = 0;
    std::uint8_t RulerFromCursor = 0;
};

// FlyEye from azimuth, elevation, distance and target.
void RecomputeFlyEye(ViewPoint& vp);
// A ViewPoint with the initial values of both views and its FlyEye computed.
ViewPoint DefaultViewPoint();

struct Stage : StageHeader {
    ViewPoint View;
    std::array<Prop, kPropSlots> Props{};
    // The stage file this stage was opened from or last saved to; empty when none. Not a file key.
    std::string FilePath;

    // Props below this index may be in use; never beyond the table.
    int PropScanEnd() const;
};

struct MoveEntry {
    float X = 0;
    float Z = 0;
    std::uint8_t Valid = 0;
};

// The match's own texts ("Match Details"); undo keeps them together.
struct MatchTexts {
    std::string MatchName;
    std::string MatchCompiler;
    std::string MatchDate;
    std::string MatchVenue;
    std::string LocalRules;
    std::array<std::string, kAssumptionLines> Assumptions{};

    bool operator==(const MatchTexts&) const = default;
};

struct Match : MatchTexts {
    std::array<std::string, kAssumptionLines> DefaultAssumptions{};
    std::array<Stage, kStageSlots> Stages{};
    std::int32_t CurrentStage = 0;
    std::uint8_t StageReady = 0;
    std::uint8_t Changed = 0;
    std::string StageFileName;
    std::string MatchFileName;
    std::string ProgramVersion;
    std::int32_t MatchRoundCount = 0;

    // Editing state, never stored in files.
    Prop Clipboard;
    std::uint8_t ClipboardFull = 0;
    float CursorX = 0;
    float CursorZ = 0;
    std::array<MoveEntry, kMoveHistory> MoveHistory{};
    std::int32_t CurrentParam = 0;
    std::uint8_t InstructionsVisible = 0;

    Match();
    Stage& Current() { return Stages[CurrentStage]; }
    const Stage& Current() const { return Stages[CurrentStage]; }
};

// The lowest free prop slot of a stage, or none.
std::optional<int> FindFreePropSlot(const Match& m, int stage);
// Next target number of the stage's steel or paper series.
std::int32_t IssueTargetNumber(Match& m, int stage, const PropType& type);
// Fills a free slot with a new, selected prop of the type at (x, z).
void InitPropFromType(Match& m, int stage, int slot, const PropType& type, int typeIndex, float x, float z);
// Back to the empty-slot values; Number and StageIndex keep their slot's values.
void ClearPropSlot(Match& m, int stage, int slot);
// Empties stage slot s as start-up and Close Match leave it: header texts and counts cleared, rulers
// off, every prop free, tied to the stage and to no wall.
void ResetStageSlot(Match& m, int s);
// The ways the commands empty stage slots; each keeps what its command must keep, so every list of
// cleared fields lives here.
// New Stage and Clear Stage: header and props cleared, the designer set, cameras kept.
void ResetStageForNewStage(Match& m, int s, const std::string& designer);
// New Match: every slot free, with the designer set and the cameras and ranges kept.
void ResetStagesForNewMatch(Match& m, const std::string& designer);
// Open Stage's target slot, in use: texts and props cleared; positions, counts and the cameras keep
// their values until the file sets them.
void ResetStageForRead(Match& m, int s);
// Open Match: every slot free with its texts, counts and props cleared, and the assumptions blank.
void ResetStagesForMatchRead(Match& m);
void PushMove(Match& m, float x, float z);
std::optional<MoveEntry> PopMove(Match& m);
void ClearMoveHistory(Match& m);

} // namespace mervanto
