// The paper every printed report is laid out on: one "Paper" setting shared by the booklets, the
// plan export and the match pack, or the user's locale when it is unset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mervanto {

struct Settings;

enum class PaperKind { A4, A3, Letter };

struct PaperDimensions {
    double WidthMm = 0, HeightMm = 0; // upright
};
PaperDimensions DimensionsOf(PaperKind paper);

// "A4", "A3", "Letter": as the setting stores it and the Options list shows it.
const char* PaperName(PaperKind paper);
// A setting's or a command line's name in any letter case ("a4", "Letter"); nothing for others.
std::optional<PaperKind> ParsePaperName(std::string_view name);

// Letter where the locale's country prints on it (the Americas that use it, the Philippines),
// else A4. localeName is a POSIX locale name such as "en_US.UTF-8"; empty or "C" gives A4.
PaperKind PaperOfLocale(std::string_view localeName);
// The locale the user's paper follows: LC_ALL, else LC_PAPER, else LANG, as POSIX ranks them.
std::string PaperLocaleName();

// The paper in use: the "Paper" setting, or the locale's when it is unset or not a paper name.
PaperKind PaperInUse(const Settings& settings);

} // namespace mervanto
