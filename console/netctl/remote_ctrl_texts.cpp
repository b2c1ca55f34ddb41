/*
 * Holds the two fixed text sets of the remote-controller window, Japanese and English, as string
 * views of literals. remoteCtrlTexts picks one set by the language number.
 */
#include "console/netctl/remote_ctrl_texts.h"

namespace vanta {

namespace {

// The progress texts write the terminal without a blank ("COMPUTER1"),
// unlike the button captions.
const RemoteCtrlTexts kJapanese{
    .windowTitle = "コマンドリモコン",
    .frameStatus = "状態取得",
    .btnGetAllState = "全取得",
    .framePower = "電源",
    .btnPowerON = "電源ON",
    .btnPowerOFF = "電源OFF",
    .frameInput = "入力切替",
    .frameMute = "ミュート",
    .btnMuteAVOn = "ミュートON",
    .btnMuteAVOff = "ミュートOFF",
    .btnExit = "閉じる",
    .progress =
        {
            .getAllState = "状態更新中...",
            .powerOn = "電源ONコマンド送受信中",
            .powerOff = "電源OFFコマンド送受信中",
            .inputComp1 = "COMPUTER1コマンド送受信中",
            .inputComp2 = "COMPUTER2コマンド送受信中",
            .inputVideo = "VIDEOコマンド送受信中",
            .inputSVideo = "S-VIDEOコマンド送受信中",
            .inputDigital1 = "DIGITAL1コマンド送受信中",
            .inputDigital2 = "DIGITAL2コマンド送受信中",
            .inputNetwork = "NETWORKコマンド送受信中",
            .muteAVOn = "映像+音声ミュートコマンド送受信中",
            .muteAVOff = "映像+音声ミュート解除コマンド送受信中",
        },
};

// Every command but Get Status says the same in English.
constexpr std::string_view kProcessingEn = "Now processing..., please wait.";

// The English set shares one progress text for all eleven commands other than Get Status, so in
// English the status bar shows the same text for each of them.
const RemoteCtrlTexts kEnglish{
    .windowTitle = "Remote Controller",
    .frameStatus = "Status",
    .btnGetAllState = "Get Status",
    .framePower = "Power",
    .btnPowerON = "Power ON",
    .btnPowerOFF = "Power OFF",
    .frameInput = "Input Source",
    .frameMute = "AV Mute",
    .btnMuteAVOn = "Mute ON",
    .btnMuteAVOff = "Mute OFF",
    .btnExit = "Exit",
    .progress =
        {
            .getAllState = "Getting Status...",
            .powerOn = kProcessingEn,
            .powerOff = kProcessingEn,
            .inputComp1 = kProcessingEn,
            .inputComp2 = kProcessingEn,
            .inputVideo = kProcessingEn,
            .inputSVideo = kProcessingEn,
            .inputDigital1 = kProcessingEn,
            .inputDigital2 = kProcessingEn,
            .inputNetwork = kProcessingEn,
            .muteAVOn = kProcessingEn,
            .muteAVOff = kProcessingEn,
        },
};

} // namespace

// Only 0 selects Japanese; 1, -1 or any other value gives English. The returned reference is to a
// static object, so it stays valid for the whole run.
const RemoteCtrlTexts& remoteCtrlTexts(int langKind)
{
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
