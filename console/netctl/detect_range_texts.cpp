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
};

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
};

} // namespace

const DevRangeTexts& devRangeTexts(int langKind)
{
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
