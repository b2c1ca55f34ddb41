/*
 * Reads the UTC offset in force now through localtime_r, which gives 0 when it fails, and formats
 * it as a five-character sign-and-HHMM text that writeLocalUtcOffset copies into a zeroed field.
 */
#include "platform/time_zone.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {

long localUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

std::string utcOffsetText(long offsetSeconds)
{
    const long minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    std::array<char, kUtcOffsetField> text{};
    // Example: -16200 seconds gives 270 minutes, so "-0430"; -30 seconds gives 0 minutes, so
    // "+0000" rather than "-0000".
    std::snprintf(text.data(), text.size(), "%c%02ld%02ld", offsetSeconds < 0 && minutes != 0 ? '-' : '+',
                  minutes / 60 % 100, minutes % 60);
    return text.data();
}

void writeLocalUtcOffset(char* field)
{
    const std::string text = utcOffsetText(localUtcOffset());
    std::memset(field, 0, kUtcOffsetField);
    std::memcpy(field, text.data(), text.size());
}

} // namespace platform
