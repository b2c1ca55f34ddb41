// Texts the console core shares between several procedures, and the choice of
// language: LangKind 0 takes the Japanese text, every other value English.
#pragma once

#include "console/core/files/file_entries.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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

// Shows the general failure message ("エラーが発生しました" / "Error") with one
// OK button, titled "Settings", in the language of the current LangKind.
void showErrorSettings();

// The same message titled with the main window's title, the product name, as
// the main window's own procedures show it.
void showErrorMain();

// A message that names what stands in the way under `name` (a kind for which
// inTheWay is true) is built of these two parts around what it stops:
// English "<head>: <what it stops> <advice>", Japanese
// "<head>、<what it stops><advice>".
// The head: "<name> is a folder, not a regular file" (link, special file) or
// "<name> cannot be read"; "<name> が通常のファイルではなくフォルダーのため"
// or "<name> を読み取れないため".
std::string entryInTheWayHead(const std::string& name, EntryKind kind, int langKind);
// The advice: "Move <name> away." / "<name> を別の場所に移動してください。",
// or for a name that cannot be read "Check the permissions of the program
// folder." / "プログラムのフォルダーのアクセス権を確認してください。".
std::string entryInTheWayAdvice(const std::string& name, EntryKind kind, int langKind);

// `text` with each "{key}" of `values` replaced by its value, in one pass: a
// value that holds a "{key}" stays as it is. A new message takes its values
// this way, fillIn("{count} projectors", {{"{count}", "3"}}), so a language
// can put them where its words need them; older messages still join their
// pieces by concatenation.
std::string fillIn(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values);

} // namespace vanta
