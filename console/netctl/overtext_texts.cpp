/*
 * Holds the window's two fixed text sets, one Japanese and one English, as constants built with
 * designated initializers, and hands one out by language. Both sets live for the whole run, so the
 * returned reference and the string views in it never dangle.
 */
#include "console/netctl/overtext_texts.h"

namespace vanta {

namespace {

// Japanese set; the entries of the two position lists carry leading blanks, as the combos show
// them.
const OvertextTexts kJapanese{
    .btnExit = "終了",
    .lblTextbox = "テキストボックス",
    .btnTxtboxclear = "テキストボックス消去",
    .frameText = "文字",
    .lblColorText = "色",
    .lblFont = "フォント",
    .lblFlash = "点滅",
    .flashYes = "有り",
    .flashNo = "無し",
    .frameFrame = "枠線",
    .lblColorFrame = "色",
    .lblPattern = "パターン",
    .frameLocate = "表示位置",
    .lblHorizontal = "左右",
    .lblVertical = "上下",
    .horizontal = {"        左", "       中央", "        右"},
    .vertical = {"        上", "       中央", "        下"},
    .gothic = "ゴシック",
    .italic = "イタリック",
    .sendWord = "送信",
    .stopWord = "停止",
    .emptyMessage = "入力文字がありません。",
    .stopFailed = "STOP処理に失敗したプロジェクターがあります。Overtextを再起動してSTOPを実行してください｡",
    .busy = "Overtext コマンド送受信中",
};

// English set; its fields are named in declaration order, as designated initializers require.
const OvertextTexts kEnglish{
    .btnExit = "Exit",
    .lblTextbox = "Textbox",
    .btnTxtboxclear = "Textbox clear",
    .frameText = "Text",
    .lblColorText = "Color",
    .lblFont = "Font",
    .lblFlash = "Flashing",
    .flashYes = "Yes",
    .flashNo = "No",
    .frameFrame = "Frame",
    .lblColorFrame = "Color",
    .lblPattern = "Pattern",
    .frameLocate = "Location",
    .lblHorizontal = "Horizontal",
    .lblVertical = "Vertical",
    .horizontal = {"       Left", "      Center", "      Right"},
    .vertical = {"      Upper", "      Center", "      Lower"},
    .gothic = "Gothic",
    .italic = "Italic",
    .sendWord = "Send",
    .stopWord = "Stop",
    .emptyMessage = "Please enter the message.",
    .stopFailed =
        "There is a projector that fails in the STOP processing. Please execute STOP by reactivating Overtext.",
    .busy = "Now processing..., please wait.",
};

} // namespace

const OvertextTexts& overtextTexts(int langKind)
{
    // Only 0 picks Japanese; 1, 2, a negative or any unknown kind all give the English set.
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
