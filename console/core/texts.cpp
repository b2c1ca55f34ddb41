/*
 * Builds the shared message texts in the language LangKind picks: the head and the advice of a
 * message about an entry standing in the way of a file, and fillIn's one-pass key replacement.
 * Unreadable entries get their own wording before their kind is looked up; every other kind takes
 * its word from entryKindText.
 */
#include "console/core/texts.h"

#include <algorithm>

namespace vanta {
namespace {

// What an entry that is no regular file, and can be looked up, is: "folder",
// "link", "special file" (or "フォルダー", "リンク", "特殊ファイル").
std::string_view entryKindText(EntryKind kind, int langKind)
{
    // Every kind other than Folder and Link reads as a special file; both callers below deal with
    // Unreadable before they get here.
    switch (kind) {
    case EntryKind::Folder: return pickLang(langKind, "フォルダー", "folder");
    case EntryKind::Link: return pickLang(langKind, "リンク", "link");
    default: return pickLang(langKind, "特殊ファイル", "special file");
    }
}

} // namespace

std::string entryInTheWayHead(const std::string& name, EntryKind kind, int langKind)
{
    if (kind == EntryKind::Unreadable)
        return name + pickLang(langKind, " を読み取れないため", " cannot be read");
    const std::string what(entryKindText(kind, langKind));
    if (langKind == 0)
        return name + " が通常のファイルではなく" + what + "のため";
    return name + " is a " + what + ", not a regular file";
}

std::string entryInTheWayAdvice(const std::string& name, EntryKind kind, int langKind)
{
    if (kind == EntryKind::Unreadable)
        return pickLang(langKind, "プログラムのフォルダーのアクセス権を確認してください。",
                        "Check the permissions of the program folder.");
    if (langKind == 0)
        return name + " を別の場所に移動してください。";
    return "Move " + name + " away.";
}

std::string fillIn(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // At each position the first pair whose key matches wins, and output is never scanned
        // again, so fillIn("{n}/{n}", {{"{n}", "3"}}) gives "3/3" and a value that holds a key
        // stays literal.
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return text.substr(i, v.first.size()) == v.first; });
        if (value == values.end()) {
            out += text[i++];
        } else {
            out += value->second;
            i += value->first.size();
        }
    }
    return out;
}

} // namespace vanta
