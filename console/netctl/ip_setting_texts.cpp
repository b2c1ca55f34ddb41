#include "console/netctl/ip_setting_texts.h"

namespace vanta {

namespace {

const IpSettingTexts kJapanese{
    .windowTitle = "IP割当",
    .btnSet = "OK",
    .btnCansel = "キャンセル",
};

const IpSettingTexts kEnglish{
    .windowTitle = "Assign IP",
    .btnSet = "OK",
    .btnCansel = "Cancel",
};

} // namespace

const IpSettingTexts& ipSettingTexts(int langKind)
{
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
