/*
 * Holds the window's captions and the address set-up's messages as constant Japanese and English
 * sets, and hands out one set for a language code. The returned references name objects with
 * static storage, so callers may keep them. The rangesNotRead texts still carry "{head}" and
 * "{advice}" for the caller to replace.
 */
#include "console/netctl/ip_setting_texts.h"

namespace vanta {

namespace {

// Designated initializers must follow the declaration order of the struct's fields, so a field
// reordered in the header needs the same order here.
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

// Each message set fills every field of IpAssignTexts, since a field left out would stay an empty
// view.
const IpAssignTexts kAssignJapanese{
    .notFound = "プロジェクターが未接続のため、IPが確認できません。",
    .inUse = "IPアドレスが重複しています",
    .badMask = "入力値が異常です",
    .setupFailed = "IPアドレスを設定できませんでした。",
    .notSaved =
        "プロジェクターのIPアドレスは変更されましたが、ProjSetting.csvを更新できませんでした。新しいIPアドレス: ",
    .elsewhere =
        "プロジェクターが入力したIPアドレスとは別のIPアドレスで検出されたため、ProjSetting.csvは更新されていません。",
    .entered = "入力したIPアドレス: ",
    .detected = "検出したIPアドレス: ",
    .registered = "検出したIPアドレスは他のプロジェクターに登録されているため、ProjSetting.csvは更新されていません。",
    .rangesNotRead =
        "{head}、MACアドレスによるIPアドレスの検索はこのファイルを読まず、検出範囲を検索していません。{advice}",
};

const IpAssignTexts kAssignEnglish{
    .notFound = "Unable to confirm IP address because the projector can not be detected.",
    .inUse = "IP address already exists.",
    .badMask = "Please check the entered Subnet Mask (for example, 255.255.255.0).",
    .setupFailed = "Unable to set the IP address.",
    .notSaved = "The projector's IP address was changed, but ProjSetting.csv could not be updated. New IP address: ",
    .elsewhere =
        "The projector was detected at an IP address other than the one entered, so ProjSetting.csv was not updated.",
    .entered = "Entered IP address: ",
    .detected = "Detected IP address: ",
    .registered = "The detected IP address is registered for another projector, so ProjSetting.csv was not updated.",
    .rangesNotRead =
        "{head}: the look-up by MAC address does not read it, so no detection range was searched. {advice}",
};

} // namespace

const IpSettingTexts& ipSettingTexts(int langKind)
{
    // Only 0 picks Japanese; a negative or unknown code falls to English.
    return langKind == 0 ? kJapanese : kEnglish;
}

const IpAssignTexts& ipAssignTexts(int langKind)
{
    return langKind == 0 ? kAssignJapanese : kAssignEnglish;
}

} // namespace vanta
