/*
 * Turns the states the console keeps for each projector into the list's cell texts and colour
 * pairs, and works out the row orders used when the list is sorted by input, number or IP address.
 * One table of input names serves both ways: inputName reads a state value as a name, and
 * inputRank reads a cell's text back as a rank. The three orders return row indices rather than
 * sorted rows, and all of them go through stableByKey, so rows with equal keys keep their current
 * order. The number and IP orders return an error and an empty order instead of a partial sort.
 */
#include "console/main/list_rules.h"

#include "beamwire/beamwire.h"
#include "console/main/main_texts.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace vanta {

namespace {

// Index v is the input value the projector reports, so inputName(2) is "VIDEO"; inputRank returns
// index + 1, which leaves 0 for any text not in the table.
constexpr std::array<std::string_view, 7> kInputNames{"COMPUTER 1", "COMPUTER 2", "VIDEO",  "S-VIDEO",
                                                      "DIGITAL 1",  "DIGITAL 2",  "NETWORK"};

// Picks "ON" or "OFF" by comparing with the two given values, and "***" for anything else; mute
// passes 0 as its on value, so onOff(0, 0, 1) gives "ON".
std::string onOff(int value, int onValue, int offValue)
{
    if (value == onValue)
        return "ON";
    if (value == offValue)
        return "OFF";
    return "***";
}

std::string inputOrStars(int v)
{
    const std::string_view name = inputName(v);
    return name.empty() ? std::string("***") : std::string(name);
}

// Only numericValue uses this; trimBlanks strips spaces alone, not tabs.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string trimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(begin, end - begin));
}

// An out-of-range value gives an empty view, which callers test to mean "no known input".
std::string_view inputName(int v)
{
    if (v < 0 || v >= static_cast<int>(kInputNames.size()))
        return {};
    return kInputNames[static_cast<std::size_t>(v)];
}

// A current 0 or 1 is shown as is; a not-ready or lamp-warning power, or a lamp-warning input or
// mute, shows the previous state instead; anything else shows "***".
std::string GetStateText(int kind, const ProjState& cur, const ProjState& prev)
{
    switch (kind) {
    case CMD_POWER_STATUS:
        if (cur.power == 1 || cur.power == 0)
            return onOff(cur.power, 1, 0);
        if (cur.power == ST_NOT_READY || cur.power == ST_LAMP_WARNING)
            return onOff(prev.power, 1, 0);
        return "***";
    case CMD_INPUT_STATUS:
        if (!inputName(cur.input).empty())
            return inputOrStars(cur.input);
        if (cur.input == ST_LAMP_WARNING)
            return inputOrStars(prev.input);
        return "***";
    case CMD_MUTE_STATUS:
        if (cur.mute == 0 || cur.mute == 1)
            return onOff(cur.mute, 0, 1);
        if (cur.mute == ST_LAMP_WARNING)
            return onOff(prev.mute, 0, 1);
        return "***";
    default: return "***";
    }
}

// The first four characters, the hour word, the last two characters, then the minute word;
// "012345" with a non-zero langKind gives "0123hour45min".
std::string lampText(std::string_view lampTime, int langKind)
{
    if (lampTime.empty())
        return "***";
    std::string text(lampTime.substr(0, 4));
    text += langKind == 0 ? "時間" : "hour";
    text += lampTime.substr(lampTime.size() >= 2 ? lampTime.size() - 2 : 0);
    text += langKind == 0 ? "分" : "min";
    return text;
}

// Blanks and tabs are trimmed at both ends and one leading '+' is skipped; the rest must parse
// completely, so " +42 " gives 42, while "4a", "" and values beyond long give nullopt.
std::optional<long> numericValue(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin < end && text[begin] == '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end)
        return std::nullopt;
    return value;
}

// Filter index 0 lets every row pass; any other index needs the group to equal the filter text
// exactly.
bool passesFilter(int filterIndex, std::string_view filterText, std::string_view group)
{
    return filterIndex == 0 || group == filterText;
}

// The checks run in priority order: no answer, then failure (only when failedCounts), then lamp
// warning, then the plain line colour. The mute state is ignored while mute is not ready.
ColourPair rebuildColours(const ProjState& cur, bool theftOn, bool muteNotReady, bool lampWarning, bool failedCounts)
{
    const auto any = [&](int code) {
        return cur.power == code || cur.input == code || (!muteNotReady && cur.mute == code);
    };
    if (any(ST_NO_ANSWER))
        return theftOn ? ColourPair{kWhite, kRed} : ColourPair{kGrey, kWhite};
    if (failedCounts && any(ST_FAILED))
        return {kRed, kWhite};
    if (any(ST_LAMP_WARNING))
        return {cur.lineColor, kYellow};
    return {cur.lineColor, lampWarning ? kYellow : kWhite};
}

// Kinds outside the four lamp groups give -1, meaning no state cell.
int stateCellColumn(int kind)
{
    switch (lampGroupOfKind(kind)) {
    case LAMP_CHK_POWER: return ColPower;
    case LAMP_CHK_INPUT: return ColInput;
    case LAMP_CHK_MUTE: return ColMute;
    case LAMP_CHK_LAMP: return ColLamp;
    default: return -1;
    }
}

// Each group is a range of command codes tested in turn; any other kind, lamp time aside, gives
// -1.
int lampGroupOfKind(int kind)
{
    if (kind >= CMD_POWER_OFF && kind <= CMD_POWER_STATUS)
        return LAMP_CHK_POWER;
    if (kind >= CMD_MUTE_ON && kind <= CMD_MUTE_STATUS)
        return LAMP_CHK_MUTE;
    if (kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_STATUS)
        return LAMP_CHK_INPUT;
    if (kind == CMD_LAMP_TIME)
        return LAMP_CHK_LAMP;
    return -1;
}

// nullopt means the cell keeps its present text, and "***" means the state is unknown. For
// example, with CMD_POWER_ON a power of 1 gives "ON", a power of 0 keeps the cell, and ST_FAILED
// gives "***".
std::optional<std::string> stateCellText(int kind, const ProjState& cur, int langKind)
{
    // A text found wins; otherwise a value listed in keep leaves the cell alone, and any other
    // value marks it "***".
    const auto keepOr = [](std::initializer_list<int> keep, int value,
                           std::optional<std::string> text) -> std::optional<std::string> {
        if (text)
            return text;
        for (int k : keep) {
            if (value == k)
                return std::nullopt;
        }
        return std::string("***");
    };
    switch (kind) {
    case CMD_POWER_STATUS:
        return keepOr({ST_NOT_READY, ST_LAMP_WARNING}, cur.power,
                      cur.power == 0   ? std::optional<std::string>("OFF")
                      : cur.power == 1 ? std::optional<std::string>("ON")
                                       : std::nullopt);
    case CMD_POWER_ON:
        return keepOr({0, ST_NOT_READY, ST_LAMP_WARNING}, cur.power,
                      cur.power == 1 ? std::optional<std::string>("ON") : std::nullopt);
    case CMD_POWER_OFF:
        return keepOr({1, ST_NOT_READY, ST_LAMP_WARNING}, cur.power,
                      cur.power == 0 ? std::optional<std::string>("OFF") : std::nullopt);
    case CMD_INPUT_STATUS:
        return keepOr({ST_LAMP_WARNING}, cur.input,
                      inputName(cur.input).empty() ? std::nullopt : std::optional<std::string>(inputName(cur.input)));
    case CMD_INPUT_COMPUTER1:
    case CMD_INPUT_COMPUTER2:
    case CMD_INPUT_VIDEO:
    case CMD_INPUT_SVIDEO:
    case CMD_INPUT_DIGITAL1:
    case CMD_INPUT_DIGITAL2:
    case CMD_INPUT_NETWORK: {
        // The input a set command selects is its offset from CMD_INPUT_COMPUTER1; for
        // CMD_INPUT_VIDEO, v is 2, so input 2 shows "VIDEO", input 3 keeps the cell, and input 0
        // gives "***".
        const int v = kind - CMD_INPUT_COMPUTER1;
        if (cur.input == v)
            return std::string(inputName(v));
        if (cur.input >= 1 || cur.input == ST_NOT_READY || cur.input == ST_LAMP_WARNING)
            return std::nullopt;
        return std::string("***");
    }
    case CMD_MUTE_STATUS:
        return keepOr({ST_LAMP_WARNING}, cur.mute,
                      cur.mute == 0   ? std::optional<std::string>("ON")
                      : cur.mute == 1 ? std::optional<std::string>("OFF")
                                      : std::nullopt);
    case CMD_MUTE_ON:
        return keepOr({1, ST_LAMP_WARNING}, cur.mute, cur.mute == 0 ? std::optional<std::string>("ON") : std::nullopt);
    case CMD_MUTE_OFF:
        return keepOr({0, ST_LAMP_WARNING}, cur.mute, cur.mute == 1 ? std::optional<std::string>("OFF") : std::nullopt);
    case CMD_LAMP_TIME:
        if (cur.lampTime.empty())
            return std::string("***");
        // A lamp state that is an error or warning code keeps the previous lamp text rather than
        // showing this one.
        if (cur.lampState == ST_NOT_READY || cur.lampState == ST_LAMP_WARNING || cur.lampState == ST_FAILED ||
            cur.lampState == ST_NO_ANSWER)
            return std::nullopt;
        return lampText(cur.lampTime, langKind);
    default: return std::nullopt;
    }
}

// Kinds outside both branches keep the line colour on white.
ColourPair statusColours(int kind, const ProjState& cur, const std::array<bool, 4>& lampWarnings, bool muteNotReady,
                         bool theftOn)
{
    ColourPair pair{cur.lineColor, kWhite};
    const int group = lampGroupOfKind(kind);
    if (kind >= CMD_POWER_OFF && kind <= CMD_INPUT_STATUS) {
        // Power, input and mute kinds look only at their own group's state; lamp time looks at all
        // three below.
        const int own = group == LAMP_CHK_POWER ? cur.power : group == LAMP_CHK_INPUT ? cur.input : cur.mute;
        if (own == ST_NO_ANSWER)
            pair = {kWhite, kRed};
        else if (own == ST_FAILED)
            pair = {kRed, kWhite};
        else if (own == ST_LAMP_WARNING)
            pair = {kBlack, kYellow};
        else
            pair = {kBlack, lampWarnings[static_cast<std::size_t>(group)] ? kYellow : kWhite};
    } else if (kind == CMD_LAMP_TIME) {
        const auto any = [&](int code) {
            return cur.power == code || cur.input == code || (!muteNotReady && cur.mute == code);
        };
        const bool anyLamp = std::any_of(lampWarnings.begin(), lampWarnings.end(), [](bool w) { return w; });
        if (any(ST_NO_ANSWER))
            pair = {kWhite, kRed};
        else if (any(ST_FAILED))
            pair = {kRed, kWhite};
        else if (any(ST_LAMP_WARNING))
            pair = {kBlack, kYellow};
        else
            pair = {kBlack, anyLamp ? kYellow : kWhite};
    }
    // Without theft mode, a no-answer pair is shown as grey on white instead.
    if (pair == ColourPair{kWhite, kRed} && !theftOn)
        pair = {kGrey, kWhite};
    return pair;
}

// ---- Orders ----------------------------------------------------------------

int inputRank(std::string_view cellText)
{
    // The rank is the table index + 1, so an unknown or blank cell ranks 0 and comes first in
    // ascending order.
    for (std::size_t i = 0; i < kInputNames.size(); ++i) {
        if (cellText == kInputNames[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {

std::vector<int> identity(std::size_t n)
{
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(i);
    return order;
}

// Stable order by a key, `less` comparing two keys; ties keep the rows'
// current order in both directions.
template <typename Key, typename Less = std::less<>>
std::vector<int> stableByKey(const std::vector<Key>& keys, bool ascending, Less less = {})
{
    // The sort moves row indices, so the caller gets a permutation and the keys themselves stay in
    // place.
    std::vector<int> order = identity(keys.size());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Keys {3, 1, 3} give {1, 0, 2} ascending and {0, 2, 1} descending.
        return ascending ? less(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)])
                         : less(keys[static_cast<std::size_t>(b)], keys[static_cast<std::size_t>(a)]);
    });
    return order;
}

} // namespace

std::vector<int> inputOrder(const std::vector<SortKey>& rows, bool ascending)
{
    std::vector<int> ranks;
    ranks.reserve(rows.size());
    for (const SortKey& row : rows)
        ranks.push_back(inputRank(row.input));
    return stableByKey(ranks, ascending);
}

SortResult noOrder(const std::vector<SortKey>& rows, bool ascending)
{
    std::vector<long> numbers;
    numbers.reserve(rows.size());
    for (const SortKey& row : rows) {
        const std::optional<long> n = numericValue(row.no);
        // A single row whose number does not parse cancels the whole sort.
        if (!n)
            return {SortError::BadValue, {}};
        numbers.push_back(*n);
    }
    return {SortError::None, stableByKey(numbers, ascending)};
}

std::string ReverseIpOctets(const std::string& ip)
{
    // A blank address sorts as 0.0.0.0.
    if (trimBlanks(ip).empty())
        return "0.0.0.0";
    const std::size_t d1 = ip.find('.');
    const std::size_t d2 = d1 == std::string::npos ? d1 : ip.find('.', d1 + 1);
    const std::size_t d3 = d2 == std::string::npos ? d2 : ip.find('.', d2 + 1);
    // Parts are not checked as numbers here; any text after the third dot is kept whole as the
    // last part.
    if (d3 == std::string::npos)
        throw std::invalid_argument("address text without three dots");
    const std::string p1 = ip.substr(0, d1);
    const std::string p2 = ip.substr(d1 + 1, d2 - d1 - 1);
    const std::string p3 = ip.substr(d2 + 1, d3 - d2 - 1);
    const std::string p4 = ip.substr(d3 + 1);
    return p4 + "." + p3 + "." + p2 + "." + p1;
}

bool HikakuParam(int32_t a, int32_t b)
{
    return static_cast<uint32_t>(a) > static_cast<uint32_t>(b);
}

uint32_t ipSortValue(const std::string& ip)
{
    const std::string reversed = ReverseIpOctets(ip);
    const in_addr_t raw = inet_addr(reversed.c_str());
    // The address bytes in network order, read as a little-endian number: the
    // first octet of the original text ends up most significant.
    unsigned char bytes[4];
    std::memcpy(bytes, &raw, sizeof bytes);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

SortResult ipOrder(const std::vector<SortKey>& rows, bool ascending)
{
    std::vector<std::string> trimmed;
    trimmed.reserve(rows.size());
    for (const SortKey& row : rows)
        trimmed.push_back(trimBlanks(row.ip));
    // Duplicates are compared on the trimmed text, and the check runs before any value is built,
    // so one repeated address stops the sort with DuplicateIp.
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        for (std::size_t j = i + 1; j < trimmed.size(); ++j) {
            if (trimmed[i] == trimmed[j])
                return {SortError::DuplicateIp, {}};
        }
    }
    std::vector<uint32_t> values;
    values.reserve(rows.size());
    try {
        for (const SortKey& row : rows)
            values.push_back(ipSortValue(row.ip));
    } catch (const std::invalid_argument&) {
        return {SortError::BadValue, {}};
    }
    // Two addresses compare as HikakuParam compares them: unsigned.
    const auto lower = [](uint32_t a, uint32_t b) {
        // Swapping the arguments turns HikakuParam's "greater than" into "less than".
        return HikakuParam(static_cast<int32_t>(b), static_cast<int32_t>(a));
    };
    return {SortError::None, stableByKey(values, ascending, lower)};
}

} // namespace vanta
