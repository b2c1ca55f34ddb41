/*
 * Reads ./DevRangeSetting.csv into a DevRangeFile and builds the words for a file that is not
 * read. readDevRangeFile stops at the first check that fails: what stands under the name, then
 * reading the bytes whole, then splitting them with platform::splitDevRangeText. It records that
 * step in `status`. The head and action functions each choose their text by that status. The
 * advice adds the sentence end to the action, and devRangeNotReadText puts head and advice into a
 * caller's shape. None of these shows a message.
 */
#include "console/core/files/dev_range_setting.h"

#include "console/core/files/csv.h"
#include "console/core/texts.h"
#include "platform/dev_range_text.h"

namespace vanta {
namespace {

// `shape` with the file's name, the number of its line too long and the
// longest line the library reads filled in.
std::string aboutTheFile(std::string_view shape, const DevRangeFile& file)
{
    return fillIn(shape, {{"{name}", kDevRangeFile},
                          {"{line}", std::to_string(file.longLine)},
                          {"{max}", std::to_string(platform::kRangeLineMax)}});
}

} // namespace

DevRangeFile readDevRangeFile()
{
    DevRangeFile file;
    // `kind` is recorded before any return, so a NoFile result still says what stood there; the
    // head's default case and the action's folder-or-move choice both go by it.
    file.kind = entryKind(kDevRangeFile);
    if (file.kind == EntryKind::Missing)
        return file;
    if (inTheWay(file.kind)) {
        file.status = DevRangeStatus::NoFile;
        return file;
    }
    // Read as the library reads it: whole, never through a link, and nothing
    // of it when a read fails part-way.
    const auto bytes = readFileBytes(kDevRangeFile);
    // A failed read leaves `lines` empty.
    if (!bytes) {
        file.status = DevRangeStatus::CannotRead;
        return file;
    }
    const platform::DevRangeLines split = platform::splitDevRangeText(*bytes);
    // `tooLong` is 0 when no line is too long, and otherwise the line's number counted from 1. For
    // example, a third line of 1100 characters gives LineTooLong with longLine 3 and no lines
    // kept.
    if (split.tooLong != 0) {
        file.status = DevRangeStatus::LineTooLong;
        file.longLine = split.tooLong;
        return file;
    }
    file.status = DevRangeStatus::Read;
    // `lines` is filled only on Read, so every other status carries no range text.
    file.lines.assign(split.lines.begin(), split.lines.end());
    return file;
}

std::string devRangeNotReadHead(const DevRangeFile& file, int langKind)
{
    const std::string name = kDevRangeFile;
    switch (file.status) {
    case DevRangeStatus::LineTooLong:
        return aboutTheFile(pickLang(langKind, "{name} の {line} 行目が {max} 文字を超えているため",
                                     "{name} has a line longer than {max} characters (line {line})"),
                            file);
    // CannotRead stands for a regular file that could not be opened or read to its end, so the
    // head is worded as for an unreadable entry rather than by `kind`.
    case DevRangeStatus::CannotRead: return entryInTheWayHead(name, EntryKind::Unreadable, langKind);
    // NoFile lands here; its head depends on what `kind` says stands under the name.
    default: return entryInTheWayHead(name, file.kind, langKind);
    }
}

std::string devRangeNotReadAction(const DevRangeFile& file, int langKind)
{
    const char* shape = nullptr;
    switch (file.status) {
    case DevRangeStatus::LineTooLong:
        shape = pickLang(langKind, "{name} の {line} 行目を {max} 文字以内にして",
                         "Shorten line {line} of {name} to {max} characters or fewer");
        break;
    case DevRangeStatus::CannotRead:
        shape = pickLang(langKind, "{name} のアクセス権を確認して", "Check the permissions of {name}");
        break;
    default:
        // An Unreadable kind means the name itself could not be looked up, so the folder's
        // permissions are what to check; any other kind is an entry that must be moved away.
        shape = file.kind == EntryKind::Unreadable
                    ? pickLang(langKind, "プログラムのフォルダーのアクセス権を確認して",
                               "Check the permissions of the program folder")
                    : pickLang(langKind, "{name} を別の場所に移動して", "Move {name} away");
    }
    return aboutTheFile(shape, file);
}

std::string devRangeNotReadAdvice(const DevRangeFile& file, int langKind)
{
    // With English, the action "Move ./DevRangeSetting.csv away" becomes "Move
    // ./DevRangeSetting.csv away.".
    return devRangeNotReadAction(file, langKind) + pickLang(langKind, "ください。", ".");
}

std::string devRangeNotReadText(std::string_view shape, const DevRangeFile& file, int langKind)
{
    return fillIn(
        shape, {{"{head}", devRangeNotReadHead(file, langKind)}, {"{advice}", devRangeNotReadAdvice(file, langKind)}});
}

} // namespace vanta
