#include "platform/settings_file.h"

#include "platform/text_lines.h"

#include <algorithm>

namespace platform {
namespace {

// The next run of characters between "=" delimiters, as strtok would give it:
// leading "=" are skipped; empty when nothing is left.
std::string_view nextToken(std::string_view& rest)
{
    const std::size_t start = rest.find_first_not_of('=');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find('='), rest.size());
    std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end);
    return token;
}

// One line (or piece of one) of the file.
void applyLine(std::string_view line, bool reachesLineEnd, const SettingUse& use)
{
    if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
        line = line.substr(0, comment);
        reachesLineEnd = false;
    }
    std::string_view rest = line;
    const std::string_view key = nextToken(rest);
    if (key.empty())
        return;
    // A key with no "=" after it runs to the line end, which belongs to its
    // token, so it names no row. Only where a comment or the end of the file
    // cut the line short does it match, with an empty value.
    if (reachesLineEnd && rest.empty())
        return;
    use(key, nextToken(rest));
}

} // namespace

void readSettingsText(std::string_view text, std::size_t linePiece, const SettingUse& use)
{
    std::size_t pos = 0;
    std::string_view line;
    for (LineEnd end; (end = nextLine(text, pos, line, linePiece)) != LineEnd::None;)
        applyLine(line, end == LineEnd::Ended, use);
}

} // namespace platform
