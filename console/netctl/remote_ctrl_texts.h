// Every text of the remote-controller window that depends on the language:
// its captions and the status bar texts of its commands. The caption setters
// and the commands pick one set by LangKind (0 Japanese, anything else
// English); kept here, away from the widgets, tests can read them without a
// window.
#pragma once

#include <array>
#include <string_view>

namespace vanta {

// Captions of the seven input buttons in their order on the window, the same
// in both languages.
inline constexpr std::array<std::string_view, 7> kInputCaptions{"COMPUTER 1", "COMPUTER 2", "VIDEO",  "S-VIDEO",
                                                                "DIGITAL 1",  "DIGITAL 2",  "NETWORK"};

// The status bar while a button's command runs.
struct RemoteProgressTexts {
    std::string_view getAllState;
    std::string_view powerOn;
    std::string_view powerOff;
    std::string_view inputComp1;
    std::string_view inputComp2;
    std::string_view inputVideo;
    std::string_view inputSVideo;
    std::string_view inputDigital1;
    std::string_view inputDigital2;
    std::string_view inputNetwork;
    std::string_view muteAVOn;
    std::string_view muteAVOff;
};

struct RemoteCtrlTexts {
    std::string_view windowTitle;
    std::string_view frameStatus;
    std::string_view btnGetAllState;
    std::string_view framePower;
    std::string_view btnPowerON;
    std::string_view btnPowerOFF;
    std::string_view frameInput;
    std::string_view frameMute;
    std::string_view btnMuteAVOn;
    std::string_view btnMuteAVOff;
    std::string_view btnExit;
    RemoteProgressTexts progress;
};

// The text set of a language: 0 Japanese, any other value English.
const RemoteCtrlTexts& remoteCtrlTexts(int langKind);

} // namespace vanta
