/*
 * Holds the system settings window's captions in Japanese and English as two constant tables, and
 * picks one by language number. Each option array's index is the id of the radio button that shows
 * it, which is also the value written for that key. For example, chkOveLapBtn[2] captions the
 * button whose choice saves ProjCmp=2.
 */
#include "console/config/system_settings_texts.h"

namespace vanta {

namespace {

const SystemSettingsTexts kSystemSettingsJapanese{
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

const SystemSettingsTexts kSystemSettingsEnglish{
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

} // namespace

// The returned reference is to a namespace-scope constant, so callers can keep it for as long as
// the program runs.
const SystemSettingsTexts& systemSettingsTexts(int langKind)
{
    return langKind == 0 ? kSystemSettingsJapanese : kSystemSettingsEnglish;
}

} // namespace vanta
