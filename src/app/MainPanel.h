// What the main window's controls show, kept by the core commands so the window only copies it:
// the position boxes, the parameter panel, the stage and round boxes and the status bar.
#pragma once

#include <string>

namespace mervanto {

inline constexpr const char* kChooseProps = "Choose Props";

struct MainPanel {
    std::string PropComboText = kChooseProps;

    // SelectedX, SelectedZ, SelectedY, SelectedRot with their labels and HeightSpin.
    bool PositionEnabled = false;
    std::string XText, ZText, YText, RotText;

    // The "Const" and "Prop" buttons.
    bool ItemButtonsEnabled = false;
    bool ConstDown = false;

    // The parameter panel: the cartoon of CartoonType, the name box, the slider and its three boxes.
    bool CartoonVisible = false;
    int CartoonType = -1;
    std::string ParameterText;
    bool SliderEnabled = false;
    int SliderMin = 0;
    int SliderMax = 0;
    int SliderPosition = 0;
    int SliderTick = 1;
    std::string MinimumText, ValueText, MaximumText;

    std::string StageNameText;
    std::string StageRoundText;
    std::string MatchRoundText;
    bool StageRoundEnabled = false;
    bool StageRoundManual = false;

    std::string StatusText;
};

} // namespace mervanto
