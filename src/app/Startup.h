// Plain pieces of the start-up and help that the windows show: the splash window's version text
// and progress marks, and where the help pages of each topic live.
#pragma once

#include <string>

namespace mervanto {

// "Version " and the file version without its last dotted part ("1.5.3.2391" gives "Version 1.5.3");
// a version with no dot after its first character is shown whole; no version gives "".
std::string SplashVersionText(const std::string& fileVersion);

struct SplashPoint {
    int X;
    int Y;
};
// Top-left corner of progress mark k's 2 x 2 dot in the splash picture; the six points repeat.
SplashPoint SplashMarkPoint(int k);
inline constexpr int kSplashMarks = 7;
inline constexpr int kSplashMilliseconds = 3000;

// Help topics by window; the contents page is topic 0.
inline constexpr int kHelpContents = 0;
inline constexpr int kHelpMainWindow = 13;
inline constexpr int kHelpPlanView = 11;
inline constexpr int kHelpRealView = 12;
inline constexpr int kHelpOptions = 21;
inline constexpr int kHelpMatchDetails = 22;
inline constexpr int kHelpStageDetails = 27;
inline constexpr int kHelpMoveProps = 20;
inline constexpr int kHelpRangeEditor = 31;
// Re-Order Stages and Find Props have no topic of their own in the help of old; these are new.
inline constexpr int kHelpReorderStages = 25;
inline constexpr int kHelpFindProps = 26;
inline constexpr int kHelpCheckStages = 28; // new, as the window is

// The page of a topic inside the install folder (which ends in '/'): help/<topic>.html, or
// help/contents.html for the contents.
std::string HelpPagePath(const std::string& installDirectory, int topic);

} // namespace mervanto
