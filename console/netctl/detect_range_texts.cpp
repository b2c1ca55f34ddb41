/*
 * Holds two fixed sets of captions and messages for the detection ranges window, one Japanese and
 * one English, as constant tables of string views. devRangeTexts picks a set by language number.
 * The braced placeholders such as {head} and {again} are left as written here, for the messages to
 * be filled in where they are built.
 */
#include "console/netctl/detect_range_texts.h"

namespace vanta {

namespace {

const DevRangeTexts kJapanese{
    .windowTitle = "Device検出範囲設定",
    .lblEnabled = "有効/無効",
    .lblStartIP = "開始IPアドレス",
    .lblEndIP = "終了IPアドレス",
    .btnSet = "OK",
    .btnCansel = "キャンセル",
    .btnSearch = "自動検出",
    .emptyMessage = "IPアドレスを入力してください",
    .badValueMessage = "入力値が異常です",
    .rangeMessage = "IPアドレスとして、1～254以外は設定できません。",
    .orderMessage = "終了IPは､開始IPより後のアドレスを設定してください。",
    .notReadOnOpening = "{head}、検出範囲を表示できません。プロジェクターの検索もこのファイルを読みません。{advice}",
    .saveRefused =
        "{head}、検出範囲を保存できません。プロジェクターの検索もこのファイルを読みません。{action}から、{again}",
    .saveAgain = "もう一度保存してください。",
    .openAgain = "この画面を開き直してください。",
};

// Returned for every langKind other than 0, so 1, -1 or 7 all give English. saveAgain and
// openAgain start in lower case because they stand after "then " in saveRefused.
const DevRangeTexts kEnglish{
    .windowTitle = "Detect Projector",
    .lblEnabled = "Enable/Disable",
    .lblStartIP = "Start IP Address",
    .lblEndIP = "End IP Address",
    .btnSet = "OK",
    .btnCansel = "Cancel",
    .btnSearch = "Search Projector",
    .emptyMessage = "Please check the entered IP address (for example, 192.168.0.1).",
    .badValueMessage = "Please check the entered IP address (for example, 192.168.0.1).",
    .rangeMessage = "Please check the entered IP address.Unable to use the digit except 001-254.",
    .orderMessage = "Please enter End IP address bigger than Start IP address.",
    .notReadOnOpening =
        "{head}, so its detection ranges cannot be shown here and the projector search does not read it. {advice}",
    .saveRefused = "{head}, so the detection ranges cannot be saved there and the projector search does not read it. "
                   "{action}, then {again}",
    .saveAgain = "save the ranges again.",
    .openAgain = "open this window again.",
};

} // namespace

const DevRangeTexts& devRangeTexts(int langKind)
{
    // Returns a reference to a namespace-scope constant, so callers may keep it past the call. No
    // language value is refused.
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
