// Texts the console core shares between several procedures, and the choice of
// language: LangKind 0 takes the Japanese text, every other value English.
#pragma once

namespace vanta {

inline constexpr const char* pickLang(int langKind, const char* japanese, const char* english)
{
    return langKind == 0 ? japanese : english;
}

inline constexpr const char* kTitleSettings = "Settings";
inline constexpr const char* kErrorJp = "エラーが発生しました";
inline constexpr const char* kErrorEn = "Error";
inline constexpr const char* kDoneJp = "完了";
inline constexpr const char* kDoneEn = "Done";

// Header line of the error message window, without its CR LF.
inline constexpr const char* kErrorWindowHeaderJp = "異常メッセージを表示";
inline constexpr const char* kErrorWindowHeaderEn = "Error Message Window";

// Shows the general failure message ("エラーが発生しました" / "Error") with one
// OK button, titled "Settings", in the language of the current LangKind.
void showErrorSettings();

// The same message titled with the main window's title, the product name, as
// the main window's own procedures show it.
void showErrorMain();

} // namespace vanta
