// The local time zone's offset from UTC as the mail Date line writes it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Bytes of the field the offset text is handed over in: five characters and
// zero bytes.
inline constexpr std::size_t kUtcOffsetField = 16;

// Seconds east of UTC in force now, daylight saving included.
long localUtcOffset();

// "+0900", "-0430", "+0000": sign and HHMM of an offset in seconds east of UTC.
// West of UTC is "-" unless the offset is zero. Hours are kept to their last
// two digits, so the text is five characters whatever it is handed.
std::string utcOffsetText(long offsetSeconds);

// The text of the offset in force now in a field of kUtcOffsetField bytes.
void writeLocalUtcOffset(char* field);

} // namespace platform
