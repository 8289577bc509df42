// The record fields of the document, one row each: the file key, where the files keep the field,
// what undo calls a change of it, whether the dump shows it, and the bounds of its values. The stage
// and match files, the tool's dump and the history's change test all go through these rows.
#pragma once

#include "model/Model.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace mervanto {

enum class FieldKind : std::uint8_t { Float, Int, Flag, Text, TextList, Params, Triple };

// Where the stage and match files keep a field.
enum class Stored : std::uint8_t {
    Nowhere,     // editing state, caches, or worked out on reading (counts, type, range slot)
    PropItem,    // "Key=value" on the prop's line; a Params field is "Key" and two digits per value
    ViewItem,    // "Pnn=value" on the ViewPoint line; a Triple takes three keys from nn
    ViewItemOff, // its key is on the ViewPoint line, always 0: a file never carries a selection
    StageLine,   // a line of the stage block beginning with Key
    MatchLine,   // a line of the match file's header beginning with Key
    MatchBody,   // lines of the match file after its header checksum, each beginning with Key
};

// What undo calls a change of the field; the history names and merges steps by it. No: undo leaves
// the field alone (cameras, caches). Selection: recorded, but a step of selection changes alone is
// none.
enum class Undo : std::uint8_t {
    No,
    Selection,
    InUse,
    Position,
    Height,
    Turn,
    Params,
    Tag,
    TagShown,
    Item,
    Number,
    Kind,
    Name,
    Range,
    Details,
    Rounds,
    Counts,
    Slot,
    Texts,
};

// How a number's bounds are found: fixed ones, the stage's bay (a place at most 10 m beyond its
// edges, app/Bounds.h), or each parameter's own by the prop's type (lengths above 0 and at most
// 100 m, counts and angles within the catalogue's limits).
enum class BoundsRule : std::uint8_t { Fixed, NearTheBay, TypeParams };

// The values a number may take; Bounded false: none. The boxes refuse what is outside, the readers
// hold it to the nearest allowed value.
struct Bounds {
    bool Bounded = false;
    double Min = 0;
    double Max = 0;
    BoundsRule Rule = BoundsRule::Fixed;
};
inline constexpr Bounds kNoBounds{};
constexpr Bounds Within(double min, double max) {
    return {true, min, max};
}
inline constexpr Bounds kNearTheBay{true, 0, 0, BoundsRule::NearTheBay};
inline constexpr Bounds kTypeParams{true, 0, 0, BoundsRule::TypeParams};
// A height or a length of a prop: no prop is taller or longer than 100 m.
inline constexpr double kLongestProp = 10000;

// A pointer to one member of record R, of one of the kinds the files and the dump know.
template <class R> struct MemberRef {
    FieldKind Kind;
    float R::*Float = nullptr;
    std::int32_t R::*Int = nullptr;
    std::uint8_t R::*Flag = nullptr;
    std::string R::*Text = nullptr;
    std::array<std::string, kAssumptionLines> R::*TextList = nullptr;
    std::array<float, kParamSlots> R::*Params = nullptr;
    Vec3 R::*Triple = nullptr;

    constexpr MemberRef(float R::*m) : Kind(FieldKind::Float), Float(m) {}
    constexpr MemberRef(std::int32_t R::*m) : Kind(FieldKind::Int), Int(m) {}
    constexpr MemberRef(std::uint8_t R::*m) : Kind(FieldKind::Flag), Flag(m) {}
    constexpr MemberRef(std::string R::*m) : Kind(FieldKind::Text), Text(m) {}
    constexpr MemberRef(std::array<std::string, kAssumptionLines> R::*m)
        : Kind(FieldKind::TextList), TextList(m) {}
    constexpr MemberRef(std::array<float, kParamSlots> R::*m) : Kind(FieldKind::Params), Params(m) {}
    constexpr MemberRef(Vec3 R::*m) : Kind(FieldKind::Triple), Triple(m) {}
};

template <class R> struct Field {
    std::string_view Member; // the member's name, the dump's key
    MemberRef<R> Ref;
    std::string_view Key; // the file's key, or the prefix its line is written with; empty: not stored
    Stored Where = Stored::Nowhere;
    Undo Change = Undo::No;
    bool Dumped = false;
    std::size_t MaxLength = 0; // texts: the most bytes the files keep
    Bounds Limits = kNoBounds;
};

using PropField = Field<Prop>;
using StageField = Field<StageHeader>;
using ViewField = Field<ViewPoint>;
using MatchField = Field<MatchTexts>;

inline constexpr bool kDumped = true;
inline constexpr bool kNotDumped = false;

// In the dump's order; the prop line's items are written in the same order.
inline constexpr auto kPropFields = std::to_array<PropField>({
    {"InUse", &Prop::InUse, "", Stored::Nowhere, Undo::InUse, kNotDumped},
    {"Selected", &Prop::Selected, "", Stored::Nowhere, Undo::Selection, kNotDumped},
    {"Number", &Prop::Number, "", Stored::Nowhere, Undo::Kind, kDumped}, // slot + 1
    {"ObjectName", &Prop::ObjectName, "ObjectName", Stored::PropItem, Undo::Kind, kDumped, kShortNameLength},
    {"ObjectShortName", &Prop::ObjectShortName, "ObjectShortName", Stored::PropItem, Undo::Kind, kDumped,
     kShortNameLength},
    {"TypeIndex", &Prop::TypeIndex, "", Stored::Nowhere, Undo::Kind, kDumped}, // found from ObjectName
    {"Scored", &Prop::Scored, "", Stored::Nowhere, Undo::Kind, kDumped},       // from the type
    {"GroundLabel", &Prop::GroundLabel, "", Stored::Nowhere, Undo::Kind, kNotDumped},
    {"X", &Prop::X, "X", Stored::PropItem, Undo::Position, kDumped, 0, kNearTheBay},
    {"Y", &Prop::Y, "Y", Stored::PropItem, Undo::Height, kDumped, 0, Within(-kLongestProp, kLongestProp)},
    {"Z", &Prop::Z, "Z", Stored::PropItem, Undo::Position, kDumped, 0, kNearTheBay},
    {"R", &Prop::R, "R", Stored::PropItem, Undo::Turn, kDumped},
    {"Tx", &Prop::Tx, "Tx", Stored::PropItem, Undo::Tag, kDumped},
    {"Ty", &Prop::Ty, "Ty", Stored::PropItem, Undo::Tag, kDumped},
    {"To", &Prop::To, "To", Stored::PropItem, Undo::TagShown, kDumped},
    {"On", &Prop::On, "On", Stored::PropItem, Undo::Number, kDumped},
    {"Ci", &Prop::Ci, "Ci", Stored::PropItem, Undo::Item, kDumped},
    {"P", &Prop::P, "P", Stored::PropItem, Undo::Params, kDumped, 0, kTypeParams}, // as many as the type has
    {"StageIndex", &Prop::StageIndex, "", Stored::Nowhere, Undo::Kind, kNotDumped},
    {"WallSlot", &Prop::WallSlot, "", Stored::Nowhere, Undo::No, kNotDumped}, // a cache handle
});

// In the dump's order. The stage block's lines are written in their own order (persist/StageFile.cpp);
// two fields sharing a line share its Key.
inline constexpr auto kStageFields = std::to_array<StageField>({
    {"StageName", &StageHeader::StageName, "Stage: ", Stored::StageLine, Undo::Name, kDumped, kNameLength},
    {"StageNumber", &StageHeader::StageNumber, "Stage: ", Stored::StageLine, Undo::Name, kDumped,
     kNameLength},
    {"PropCount", &StageHeader::PropCount, "", Stored::Nowhere, Undo::Counts, kDumped}, // counted on reading
    {"PaperCount", &StageHeader::PaperCount, "", Stored::Nowhere, Undo::Counts, kDumped},
    {"SteelCount", &StageHeader::SteelCount, "", Stored::Nowhere, Undo::Counts, kDumped},
    {"RangeName", &StageHeader::RangeName, "Range: ", Stored::StageLine, Undo::Range, kDumped, kNameLength},
    {"RangeIndex", &StageHeader::RangeIndex, "", Stored::Nowhere, Undo::Range, kDumped}, // from the name
    {"InUse", &StageHeader::InUse, "", Stored::Nowhere, Undo::InUse, kDumped},
    {"RoundCount", &StageHeader::RoundCount, "RoundCount,", Stored::StageLine, Undo::Counts, kDumped, 0,
     Within(0, 99999)},
    {"RoundManual", &StageHeader::RoundManual, "RoundCount,", Stored::StageLine, Undo::Rounds, kDumped},
    {"Instructions", &StageHeader::Instructions, "Instructions: ", Stored::StageLine, Undo::Details, kDumped,
     kLongTextLength},
    {"StartPosition", &StageHeader::StartPosition, "Start Position: ", Stored::StageLine, Undo::Details,
     kDumped, kLongTextLength},
    {"CourseType", &StageHeader::CourseType, "Course Type: ", Stored::StageLine, Undo::Details, kDumped},
    {"DesignersName", &StageHeader::DesignersName, "Designers Name: ", Stored::StageLine, Undo::Details,
     kDumped, kLongLineLength},
    {"ScoringType", &StageHeader::ScoringType, "Scoring Type: ", Stored::StageLine, Undo::Details, kDumped},
    {"SelectedProp", &StageHeader::SelectedProp, "", Stored::Nowhere, Undo::Selection, kDumped},
    {"Index", &StageHeader::Index, "", Stored::Nowhere, Undo::Slot, kDumped},
});

// In the dump's order; the line is written in the order of the keys.
inline constexpr auto kViewFields = std::to_array<ViewField>({
    {"FlyAzimuth", &ViewPoint::FlyAzimuth, "P00", Stored::ViewItem, Undo::No, kDumped},
    {"FlyElevation", &ViewPoint::FlyElevation, "P01", Stored::ViewItem, Undo::No, kDumped},
    {"FlyDistance", &ViewPoint::FlyDistance, "P02", Stored::ViewItem, Undo::No, kDumped},
    {"FlyTarget", &ViewPoint::FlyTarget, "P03", Stored::ViewItem, Undo::No, kDumped},
    {"FlyEye", &ViewPoint::FlyEye, "P06", Stored::ViewItem, Undo::No, kDumped},
    {"WalkX", &ViewPoint::WalkX, "P09", Stored::ViewItem, Undo::No, kDumped},
    {"WalkZ", &ViewPoint::WalkZ, "P10", Stored::ViewItem, Undo::No, kDumped},
    {"WalkHeading", &ViewPoint::WalkHeading, "P11", Stored::ViewItem, Undo::No, kDumped},
    {"EyeHeight", &ViewPoint::EyeHeight, "P12", Stored::ViewItem, Undo::No, kDumped},
    {"WalkTilt", &ViewPoint::WalkTilt, "P13", Stored::ViewItem, Undo::No, kDumped},
    {"Lighting", &ViewPoint::Lighting, "P19", Stored::ViewItem, Undo::No, kDumped},
    {"PlanCentreX", &ViewPoint::PlanCentreX, "P14", Stored::ViewItem, Undo::No, kDumped},
    {"PlanCentreY", &ViewPoint::PlanCentreY, "P15", Stored::ViewItem, Undo::No, kDumped},
    {"PlanHeight", &ViewPoint::PlanHeight, "P16", Stored::ViewItem, Undo::No, kDumped},
    {"RulerOriginX", &ViewPoint::RulerOriginX, "P17", Stored::ViewItem, Undo::No, kDumped},
    {"RulerOriginY", &ViewPoint::RulerOriginY, "P18", Stored::ViewItem, Undo::No, kDumped},
    {"RulerDrag", &ViewPoint::RulerDrag, "P20", Stored::ViewItem, Undo::No, kDumped},
    {"RulerOn", &ViewPoint::RulerOn, "P21", Stored::ViewItem, Undo::No, kDumped},
    {"SelectionActive", &ViewPoint::SelectionActive, "P22", Stored::ViewItemOff, Undo::Selection, kDumped},
    {"WalkMode", &ViewPoint::WalkMode, "P23", Stored::ViewItem, Undo::No, kDumped},
    {"WireFrame", &ViewPoint::WireFrame, "P24", Stored::ViewItem, Undo::No, kDumped},
    {"RulerFromCursor", &ViewPoint::RulerFromCursor, "P25", Stored::ViewItem, Undo::No, kDumped},
});

// In the dump's order, which is the header's.
inline constexpr auto kMatchFields = std::to_array<MatchField>({
    {"MatchName", &MatchTexts::MatchName, "MatchName: ", Stored::MatchLine, Undo::Texts, kDumped,
     kNameLength},
    {"MatchCompiler", &MatchTexts::MatchCompiler, "MatchCompiler: ", Stored::MatchLine, Undo::Texts, kDumped,
     kLongLineLength},
    {"MatchDate", &MatchTexts::MatchDate, "MatchDate: ", Stored::MatchLine, Undo::Texts, kDumped,
     kLongLineLength},
    {"MatchVenue", &MatchTexts::MatchVenue, "MatchVenue: ", Stored::MatchLine, Undo::Texts, kDumped,
     kLongLineLength},
    {"LocalRules", &MatchTexts::LocalRules, "LocalRules: ", Stored::MatchLine, Undo::Texts, kDumped,
     kLongTextLength},
    {"Assumptions", &MatchTexts::Assumptions, "Assumptions = ", Stored::MatchBody, Undo::Texts, kDumped,
     kAssumptionLength},
});

// The row of the member named; a name no row has does not compile where a constant is needed.
template <class R, std::size_t N>
constexpr const Field<R>& FieldNamed(const std::array<Field<R>, N>& fields, std::string_view member) {
    for (const Field<R>& f : fields)
        if (f.Member == member) return f;
    throw "no such field";
}

template <std::size_t N>
constexpr bool SameFloats(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t k = 0; k < N; ++k)
        if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
    return true;
}
constexpr bool SameFloats(const Vec3& a, const Vec3& b) {
    return SameFloats(std::array{a.X, a.Y, a.Z}, std::array{b.X, b.Y, b.Z});
}

// Whether the field holds the same value in both records; floats compare by their bits, so a
// change of sign of zero counts and NaN equals itself.
template <class R> bool SameField(const R& a, const R& b, const MemberRef<R>& ref) {
    switch (ref.Kind) {
    case FieldKind::Float:
        return std::bit_cast<std::uint32_t>(a.*ref.Float) == std::bit_cast<std::uint32_t>(b.*ref.Float);
    case FieldKind::Int:
        return a.*ref.Int == b.*ref.Int;
    case FieldKind::Flag:
        return a.*ref.Flag == b.*ref.Flag;
    case FieldKind::Text:
        return a.*ref.Text == b.*ref.Text;
    case FieldKind::TextList:
        return a.*ref.TextList == b.*ref.TextList;
    case FieldKind::Params:
        return SameFloats(a.*ref.Params, b.*ref.Params);
    case FieldKind::Triple:
        return SameFloats(a.*ref.Triple, b.*ref.Triple);
    }
    return true;
}

// Calls fn with each row's index in order, as a constant (std::integral_constant), so that
// fn(i) can take Fields[i] as a constant row: its member and kind are then fixed where it is
// compiled, as fast as code written out by hand. Any fn returning true stops the walk; returns
// whether one did.
template <const auto& Fields, class Fn> constexpr bool ForEachField(Fn&& fn) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (static_cast<bool>(fn(std::integral_constant<std::size_t, I>{})) || ...);
    }
    (std::make_index_sequence<std::size(Fields)>{});
}

} // namespace mervanto
