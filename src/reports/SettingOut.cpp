// The setting-out rows. Prop parameters that are angles are stored in hundredths of a degree, and
// so are the tyre stacks' counts; the rest are lengths in centimetres.
#include "reports/SettingOut.h"

#include "model/Units.h"
#include "reports/StockCount.h"

#include <cmath>
#include <string_view>

namespace mervanto {
namespace {

// Turns a stage's props into rows of finished text. BuildSettingOut walks the prop slots, skips
// those not in use and hands each prop of a known type to PropSizes for the last column. PropSizes
// picks the wording of a parameter from its name first and the type's length flag second, so
// renaming a parameter can change how it prints.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsAngle(std::string_view name) {
    return Contains(name, "Angle") || Contains(name, "Pitch") || Contains(name, "Roll") ||
           Contains(name, "Rotation");
}

std::string DegreesText(double degrees) {
    return FormatNumber(degrees, "0") + "\xc2\xb0";
}

void Append(std::string& list, const std::string& item) {
    if (!list.empty()) list += "; ";
    list += item;
}

} // namespace

std::string PropSizes(const Prop& prop, const PropType& type, bool imperial) {
    std::string sizes;
    // The smaller of the two counts keeps k inside the parameter arrays even when a type claims
    // more.
    const int count = std::min<int>(type.ParamCount, kParamSlots);
    for (int k = 0; k < count; ++k) {
        const std::string& name = type.ParamName[k];
        if (name.empty()) continue; // the port count, which the type names already
        const float v = prop.P[k];
        // A port's four values go out together, at its "Left" parameter.
        if (name.rfind("Port ", 0) == 0) {
            // The three slots after "Left" are read by position as height above ground, width and
            // height, so they must follow it in that order. With a count of 8, a port starting at
            // slot 4 prints and one starting at 5 is left out.
            if (!Contains(name, " Left") || k + 3 >= count) continue;
            Append(sizes, name.substr(0, name.size() - 5) + ": " + ReportLength(v, imperial) +
                              " from left, " + ReportLength(prop.P[k + 1], imperial) + " from ground, " +
                              ReportLength(prop.P[k + 2], imperial) + " wide x " +
                              ReportLength(prop.P[k + 3], imperial) + " high");
            continue;
        }
        if (IsAngle(name)) {
            if (v != 0) Append(sizes, name + " " + DegreesText(double(v) * 0.01));
        } else if (!type.ParamIsLength[k]) {
            // Hundredths again, cut to a whole number: 350 gives 3.
            Append(sizes, name + " " + FormatNumber(std::trunc(double(v) * 0.01), "0"));
        } else {
            Append(sizes, name + " " + ReportLength(v, imperial));
        }
    }
    return sizes;
}

SettingOutTable BuildSettingOut(const Stage& stage, const PropCatalogue& catalogue, bool imperial) {
    SettingOutTable table;
    table.Datum =
        std::string(
            "Distances measured from the front-left corner of the bay: From Left across the bay, From "
            "Front downrange (the box named \"From Back\" holds this distance). Lengths in ") +
        (imperial ? "feet and inches." : "metres.");
    table.Heads = {"Prop", "Type", "From Left", "From Front", "Height", "Rotation", "Sizes"};
    for (int j = 0; j < stage.PropScanEnd(); ++j) {
        const Prop& p = stage.Props[j];
        if (!p.InUse) continue;
        // A prop with an unknown type keeps its row with an empty last cell, so each row still has
        // one cell per heading.
        const bool known = p.TypeIndex >= 0 && p.TypeIndex < catalogue.Count;
        const std::string label =
            p.Scored && p.On > 0 ? p.ObjectShortName + std::to_string(p.On) : "#" + std::to_string(p.Number);
        table.Rows.push_back({label, p.ObjectName, ReportLength(p.X, imperial), ReportLength(p.Z, imperial),
                              ReportLength(p.Y, imperial), DegreesText(p.R),
                              known ? PropSizes(p, catalogue.Types[p.TypeIndex], imperial) : std::string()});
    }
    return table;
}

} // namespace mervanto
