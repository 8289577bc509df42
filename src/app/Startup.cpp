// The splash window's texts and marks and the help page names, kept apart from the windows so they
// can be checked without a display.
#include "app/Startup.h"

namespace mervanto {

std::string SplashVersionText(const std::string& fileVersion) {
    if (fileVersion.empty()) return "";
    if (fileVersion.find('.', 1) == std::string::npos) return "Version " + fileVersion;
    return "Version " + fileVersion.substr(0, fileVersion.rfind('.'));
}

SplashPoint SplashMarkPoint(int k) {
    static constexpr SplashPoint kPoints[6] = {{19, 28}, {21, 32}, {29, 58}, {39, 45}, {55, 45}, {61, 36}};
    const int i = ((k % 6) + 6) % 6;
    return kPoints[i];
}

std::string HelpPagePath(const std::string& installDirectory, int topic) {
    const std::string page = topic == kHelpContents ? "contents" : std::to_string(topic);
    return installDirectory + "help/" + page + ".html";
}

} // namespace mervanto
