// The captions of the system settings window in both languages, kept away
// from the widgets so tests and the window read the same table. LangKind 0
// picks Japanese, any other value English.
#pragma once

#include <array>
#include <string_view>

namespace vanta {

struct SystemSettingsTexts {
    std::string_view windowTitle;
    // Labels named after the keys.
    std::string_view searchTime;
    std::string_view procmp;
    std::string_view langKind;
    std::string_view reloadCycle;
    std::string_view mailSendTimeout;
    std::string_view confirmExist;
    std::string_view firewallSetting;
    std::string_view settingMode;
    // Option buttons, by index.
    std::array<std::string_view, 3> chkOveLapBtn;
    std::array<std::string_view, 2> langBtn;
    std::array<std::string_view, 2> fireWallBtn;
    std::array<std::string_view, 2> setModeBtn;
    std::string_view btnSet;
    std::string_view btnCancel;
};

const SystemSettingsTexts& systemSettingsTexts(int langKind);

} // namespace vanta
