#include "platform/cp932_width.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kJa = "名";  // two CP932 bytes, three UTF-8 bytes
const std::string kKana = "ｱ"; // one CP932 byte, three UTF-8 bytes

TEST(Cp932Width, CountsCp932Bytes)
{
    EXPECT_EQ(platform::cp932Width("abc"), 3u);
    EXPECT_EQ(platform::cp932Width(kJa + kKana), 3u);
    EXPECT_EQ(platform::cp932Width("\xE5\x90"), 2u); // a cut-off sequence counts byte by byte
    EXPECT_EQ(platform::cutToCp932Width("a" + kJa + "b", 2), "a");
    EXPECT_EQ(platform::cutToCp932Width("a" + kJa + "b", 3), "a" + kJa);
}

} // namespace
