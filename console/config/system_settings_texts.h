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

inline constexpr SystemSettingsTexts kSystemSettingsJapanese{
    .windowTitle = "初期設定ファイル変更",
    .searchTime = "検出タイムアウト時間",
    .procmp = "プロジェクター名重複時の許可",
    .langKind = "表示言語",
    .reloadCycle = "状態取得の更新周期",
    .mailSendTimeout = "メール送信タイムアウト時間",
    .confirmExist = "盗難確認の周期設定",
    .firewallSetting = "Windowsファイアウォール設定",
    .settingMode = "盗難検知モード",
    .chkOveLapBtn = {"重複許可", "重複許可（警告）", "重複禁止"},
    .langBtn = {"日本語", "英語"},
    .fireWallBtn = {"無効", "有効"},
    .setModeBtn = {"オフ", "オン"},
    .btnSet = "保存",
    .btnCancel = "キャンセル",
};

inline constexpr SystemSettingsTexts kSystemSettingsEnglish{
    .windowTitle = "Edit System Info",
    .searchTime = "Timeout duration for detection",
    .procmp = "Permission when projector name is duplicated",
    .langKind = "Language",
    .reloadCycle = "Refresh Cycle",
    .mailSendTimeout = "Timeout duration for sending mail",
    .confirmExist = "Confirmation cycle for theft detection",
    .firewallSetting = "Windows firewall setting",
    .settingMode = "Theft detection mode",
    .chkOveLapBtn = {"Yes", "Yes(with Warning)", "No(Error)"},
    .langBtn = {"Japanese", "English"},
    .fireWallBtn = {"Disable", "Enable"},
    .setModeBtn = {"OFF", "ON"},
    .btnSet = "Save",
    .btnCancel = "Cancel",
};

inline constexpr const SystemSettingsTexts& systemSettingsTexts(int langKind)
{
    return langKind == 0 ? kSystemSettingsJapanese : kSystemSettingsEnglish;
}

} // namespace vanta
