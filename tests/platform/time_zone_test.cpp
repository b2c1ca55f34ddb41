#include "platform/time_zone.h"

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
    long offset;
    const char* text;
};

TEST(UtcOffsetText, SignAndHoursAndMinutes)
{
    const ZoneCase cases[] = {{9 * 3600, "+0900"},
                              {-4 * 3600, "-0400"},
                              {0, "+0000"},
                              {-1800, "-0030"},
                              {19800, "+0530"},
                              {-(9 * 3600 + 30 * 60), "-0930"},
                              // Less than a minute west is no offset at all.
                              {-59, "+0000"},
                              // No zone is this far out; the text still keeps its five characters.
                              {-(123 * 3600 + 45 * 60), "-2345"}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::utcOffsetText(c.offset), c.text) << c.offset;
}

} // namespace
