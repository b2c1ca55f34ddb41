/*
 * Turns Alarmpane's command line into arguments and texts, and takes the projector list out of the
 * file Watchpost leaves. takeLostList checks the bare name with isListFileName and the entry with
 * lstat. It opens the file without following links and reads it through readLostList, which calls
 * the shared CSV reader with two fields and the row limit. It then removes the file whether or not
 * reading worked. makeDateTimeText formats a local time as year/month/day and
 * hours:minutes:seconds.
 */
#include "watch/alarmpane/lost_list.h"

#include "watch/common/csv_field.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace alarmpane {

Arguments parseArguments(const std::vector<std::string>& params)
{
    Arguments args;
    if (!params.empty())
        args.listPath = params[0];
    if (params.size() > 1)
        args.langText = params[1];
    return args;
}

bool isJapanese(std::string_view langText)
{
    // Watchpost passes the settings value as written, leading zeros and all.
    return !langText.empty() && std::all_of(langText.begin(), langText.end(), [](char c) { return c == '0'; });
}

const Texts& textsFor(bool japanese)
{
    static const Texts kJapanese{
        "以下のプロジェクターは、盗難されているかもしれません。",
        "MACアドレス",
        "プロジェクター名",
        "一覧ファイルを削除できませんでした。",
    };
    static const Texts kEnglish{
        "There is a possibility of the following projectors theft.",
        "MAC Address",
        "Projector Name",
        "The list file could not be deleted.",
    };
    return japanese ? kJapanese : kEnglish;
}

std::vector<LostProjector> readLostList(std::istream& in, std::size_t limit)
{
    // Two fields per line; a line too long sets status TooLong.
    const watch::CsvRows read = watch::readCsvRows(in, 2, limit);
    std::vector<LostProjector> rows;
    // From a stream the status is only Read or TooLong; on TooLong even the rows read before that
    // line are dropped here.
    if (read.status != watch::CsvRows::Status::Read)
        return rows;
    rows.reserve(read.rows.size());
    // fields[0] and fields[1] always exist, since readCsvRows sizes every row to fieldCount, here
    // 2.
    for (const auto& fields : read.rows)
        rows.push_back({fields[0], fields[1]});
    return rows;
}

bool isListFileName(std::string_view name)
{
    constexpr std::string_view kPrefix = "ManageFile";
    constexpr std::string_view kSuffix = ".csv";
    constexpr std::size_t kDigits = 14;
    // 10 + 14 + 4 = 28 characters exactly, so "./ManageFile…" (30) or any other path form fails
    // here.
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size())
        return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return false;
    const auto digits = name.substr(kPrefix.size(), kDigits);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TakenList takeLostList(const std::string& listPath)
{
    TakenList taken;
    // The name comes from the command line: anything but a list file of the
    // working directory (a path, another file) is left alone.
    if (!isListFileName(listPath))
        return taken;
    // lstat, not stat: a symlink reports its own type and is refused instead of its target being
    // checked.
    struct stat entry {};
    if (::lstat(listPath.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return taken;

    // O_NOFOLLOW: a symlink swapped in after the check is not followed.
    const int fd = ::open(listPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // If open fails, rows stay empty but the unlink below still runs.
    if (fd >= 0) {
        struct stat opened {};
        // The opened descriptor is checked again, as the entry may have been replaced since lstat;
        // O_NONBLOCK keeps a FIFO put in its place from blocking open.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
            // From here the filebuf owns fd and closes it when the block ends, so only the else
            // branch closes by hand.
            __gnu_cxx::stdio_filebuf<char> buf(fd, std::ios::in); // closes fd
            std::istream in(&buf);
            taken.rows = readLostList(in);
        } else {
            ::close(fd);
        }
    }
    // unlink never follows a symlink: at worst a link swapped in is removed.
    taken.removed = ::unlink(listPath.c_str()) == 0;
    return taken;
}

std::string makeDateTimeText(const std::tm& local)
{
    std::array<char, 64> text{};
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1; snprintf cuts the text
    // at 63 bytes.
    std::snprintf(text.data(), text.size(), "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text.data();
}

std::string makeDateTimeText()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills local instead of a shared static buffer.
    std::tm local{};
    ::localtime_r(&now, &local);
    return makeDateTimeText(local);
}

} // namespace alarmpane
