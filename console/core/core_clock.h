// The console core's clock: the log's time stamps and every fixed wait of the
// core take time from here, so tests can run them on a fake clock.
#pragma once

#include "platform/clock.h"

#include <string>

namespace vanta {

platform::Clock& clock();

// Test seam: nullptr restores the system clock.
void setClockForTesting(platform::Clock* clock);

// "yyyy/MM/dd HH:mm:ss", zero-padded, so time stamps sort as text.
std::string formatDateTime(const platform::WallTime& t);

} // namespace vanta
