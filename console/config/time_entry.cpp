#include "console/config/time_entry.h"

#include "console/core/ui/input_checks.h"

#include <algorithm>

namespace vanta {
namespace {

// Only a run of digits whose value lies in the range may stand in a box; the
// key filter never builds anything else out of what the box holds.
bool inRange(std::string_view candidate, int minimum, int maximum)
{
    if (!IsNumString(candidate))
        return false;
    int value = 0;
    for (char c : candidate)
        value = std::min(value * 10 + (c - '0'), maximum + 1);
    return value >= minimum && value <= maximum;
}

int valueOf(std::string_view digits, int maximum)
{
    int value = 0;
    for (char c : digits)
        value = std::min(value * 10 + (c - '0'), maximum + 1);
    return value;
}

} // namespace

int KeyPressNum(int key, std::string_view text, int caret, int selLength, std::string& kept, int maximum, int minimum)
{
    kept.clear();
    if (key == kKeyBackspace || key == kKeyEscape)
        return 0;
    if (key < '0' || key > '9')
        return -1;
    const char k = static_cast<char>(key);
    const int length = static_cast<int>(text.size());

    // A selection that covers the whole text is simply replaced.
    if (selLength >= length && selLength > 0)
        return key;

    if (length >= 2) {
        if (length != 2 || selLength != 1)
            return -1; // full box
        // One of the two digits is selected: the typed one takes its place.
        const std::string candidate = caret == 0 ? std::string{k, text[1]} : std::string{text[0], k};
        if (!inRange(candidate, minimum, maximum))
            return -1;
        kept = std::string(1, caret == 0 ? text[1] : text[0]);
        return key;
    }

    // Empty box, or one character without a selection.
    const std::string candidate = caret == 0 ? std::string(1, k) + std::string(text) : std::string(text) + k;
    if (!inRange(candidate, minimum, maximum))
        return -1;
    kept = std::string(text);
    return key;
}

std::string normaliseTimeText(std::string_view text, int maximum)
{
    if (!IsNumString(text))
        return "00";
    return twoDigits(std::min(valueOf(text, maximum), maximum));
}

std::string stepTimeText(std::string_view text, int maximum, bool up)
{
    int index = 0;
    for (int i = 0; i <= maximum; ++i) {
        if (text == twoDigits(i)) {
            index = i;
            break;
        }
    }
    if (up)
        index = index == maximum ? 0 : index + 1;
    else
        index = index == 0 ? maximum : index - 1;
    return twoDigits(index);
}

int GetPaintpos(int hour, int minute)
{
    return hour * 2 + (minute < 30 ? 1 : 2);
}

ChartDay chartRows(const DayScheEdit& day)
{
    int on = -1;
    int off = -2;
    if (day.EnableOn == 1)
        on = GetPaintpos(day.HourOn, day.MinOn);
    if (day.EnableOff == 1)
        off = GetPaintpos(day.HourOff, day.MinOff);
    if (on == off) {
        if (day.MinOff >= day.MinOn) {
            if (on == kChartRows)
                on = kChartRows - 1;
            else
                ++off;
        } else {
            if (on == kChartRows)
                off = kChartRows - 1;
            else
                ++on;
        }
    }

    ChartDay chart;
    if (day.EnableOn == 1) {
        chart.onRow = on;
        chart.onLabel = twoDigits(day.HourOn) + ":" + twoDigits(day.MinOn);
    }
    if (day.EnableOff == 1) {
        chart.offRow = off;
        chart.offLabel = twoDigits(day.HourOff) + ":" + twoDigits(day.MinOff);
    }
    return chart;
}

} // namespace vanta
