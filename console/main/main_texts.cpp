/*
 * Holds the Japanese, English and design-time caption sets as file-level constants and the two
 * message sets as function-local statics, and hands out references to them by LangKind: 0 picks
 * Japanese and every other value picks English. The design-time set is built from a copy of the
 * English one, so only the captions it overrides differ. Its initialiser can read kEnglish because
 * both are defined in this file in that order. columnByKey maps a column key to its column number
 * through kColumnKeys.
 */
#include "console/main/main_texts.h"

#include "platform/product.h"

namespace vanta {

namespace {

// Designated initialisers must follow the member order of MainTexts, and a member left out stays
// an empty view. The window title is the product name in both languages.
const MainTexts kJapanese{
    .windowTitle = platform::kProductName.view(),
    .menuSetting = "設定",
    .menuGroupNew = "グループ名 (新規)",
    .menuGroupExist = "グループ名 (既存)",
    .menuProjectorNew = "プロジェクター (新規)",
    .menuProjectorExist = "プロジェクター (既存)",
    .menuMail = "メール",
    .menuDeviceRange = "Device検出範囲設定",
    .menuEditIni = "初期設定ファイル変更",
    .menuBatchPro = "一括処理",
    .menuAutoDet = "自動検出",
    .menuReload = "更新",
    .menuEnd = "終了",
    .menuEndWindow = "終了",
    .menuHelp = "ヘルプ",
    .menuAbout = "バージョン情報",
    .btnAllSel = "全選択",
    .btnAllCan = "全解除",
    .chkMsgDisp = "メッセージ表示",
    .btnRemoCtrl = "コマンドリモコン",
    .columns = {"", "Check", "No.", "プロジェクター名", "MACアドレス", "IPアドレス", "電源", "入力切替", "ミュート",
                "ランプ時間", "メール送信", "グループ名"},
    .groupAll = "すべて",
    .groupUnset = "未設定",
    .retInfoHeader = "異常メッセージを表示",
};

const MainTexts kEnglish{
    .windowTitle = platform::kProductName.view(),
    .menuSetting = "Set Configuration",
    .menuGroupNew = "Add New Group",
    .menuGroupExist = "Edit Group Name",
    .menuProjectorNew = "Add New Projector",
    .menuProjectorExist = "Edit Projector Setting",
    .menuMail = "Edit E-mail Setting",
    .menuDeviceRange = "Detect Projector",
    .menuEditIni = "Edit System Info",
    .menuBatchPro = "Global Control",
    .menuAutoDet = "Search Projector",
    .menuReload = "Refresh Status",
    .menuEnd = "Exit",
    .menuEndWindow = "Exit",
    .menuHelp = "Help",
    .menuAbout = "About",
    .btnAllSel = "Select All",
    .btnAllCan = "Cancel All",
    .chkMsgDisp = "   ErrorMsg   Enable / Disable",
    .btnRemoCtrl = "Remote Controller",
    .columns = {"", "Check", "No.", "Projector Name", "MAC address", "IP address", "Power", "Input Source", "AV Mute",
                "LAMP TIME(LOW)", "E-mail", "Group Name"},
    .groupAll = "All",
    .groupUnset = "Group unsetting",
    .retInfoHeader = "Error Message Window",
};

// Before the language is known the window shows its design texts: English,
// with a few older captions and no combo box items.
const MainTexts kDesignTime = [] {
    // The set is copied first and then overwritten. Because columns is an array of views,
    // assigning single entries leaves every other header with its English text.
    MainTexts t = kEnglish;
    t.windowTitle = "Vantrix Control System";
    t.menuProjectorNew = "Register New Projector";
    t.columns[ColTheftChk] = "";
    t.columns[ColNo] = "";
    t.columns[ColMute] = "Mute";
    // With empty group items and an empty header, applyTexts adds no line break to the error
    // window and sets no accessible name. This set is applied with withGroupItems false, so the
    // combo box gets no items from it.
    t.groupAll = "";
    t.groupUnset = "";
    t.retInfoHeader = "";
    return t;
}();

} // namespace

// The search starts past ColNone, the column that has no key, and returns the first column whose
// key matches. It returns -1 when no column matches.
int columnByKey(std::string_view key)
{
    for (int c = ColNone + 1; c < kColumnCount; ++c) {
        if (kColumnKeys[c] == key)
            return c;
    }
    return -1;
}

const MainTexts& mainTexts(int langKind)
{
    // Any LangKind other than 0 gets English, including negative or unknown values.
    return langKind == 0 ? kJapanese : kEnglish;
}

const MainTexts& designTimeTexts()
{
    return kDesignTime;
}

const MainMessages& mainMessages(int langKind)
{
    // Function-local statics are built on the first call and live until the program ends. Their
    // views point at string literals, so a caller may keep the returned reference.
    static const MainMessages japanese{
        .selectProjector = "プロジェクターを選択してください",
        .manySelected = "プロジェクターが複数選択されています。",
        .selectGroup = "グループ名を選択してください",
        .registerFirst = "プロジェクターを登録してください。",
        .telnetNewSystem = "このプロジェクターのTELNET設定はLumerixで行ってください。",
        .duplicateIpSort = "IPアドレスが重複しているため、ソートできません。",
        .loadFailed = "コマンドライブラリを読み込めません。プログラムを終了します。",
        .watchFailed = "盗難監視プログラムを起動できません。盗難監視なしで動作します。",
        .alreadyRunning = "一括制御アプリは既に起動しています",
    };
    static const MainMessages english{
        .selectProjector = "Please select the projector.",
        .manySelected = "Unable to select multiple projectors.",
        .selectGroup = "Please select the group name.",
        .registerFirst = "Please register the projector.",
        .telnetNewSystem = "Please adjust the TELNET setting in the Lumerix.",
        .duplicateIpSort = "Because IP address overlaps, it is not possible to sort it.",
        .loadFailed = "The command library cannot be loaded. The program ends.",
        .watchFailed = "The theft watch cannot be started. The console runs without it.",
        .alreadyRunning = "LUMERIX program has already started",
    };
    return langKind == 0 ? japanese : english;
}

} // namespace vanta
