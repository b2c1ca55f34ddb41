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
};

const DevRangeTexts kEnglish{
    .windowTitle = "Detect Projector",
    .lblEnabled = "Enable/Disable",
    .lblStartIP = "Start IP Address",
    .lblEndIP = "End IP Address",
    .btnSet = "OK",
    .btnCansel = "Cancel",
    .btnSearch = "Search Projector",
};

} // namespace

const DevRangeTexts& devRangeTexts(int langKind)
{
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
