// The About box's text: the version as it is shown, and the lines around it.
#include "console/config/about_text.h"

#include <gtest/gtest.h>

namespace {

using vanta::aboutText;
using vanta::versionText;

// One expected rendering: the three numbers handed to versionText and the exact text it must
// return.
struct VersionCase {
    int major, minor, revision;
    const char* shown;
};

class VersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextTest, MinorAndRevisionFollowEachOther)
{
    const auto& c = GetParam();
    EXPECT_EQ(versionText(c.major, c.minor, c.revision), c.shown);
}

// The numbers are joined without padding. Minor 10 with revision 5 gives "2.105", and minor 0 with
// revision 12 gives "10.012", so the revision always follows the minor's digits directly.
INSTANTIATE_TEST_SUITE_P(Numbers, VersionTextTest,
                         ::testing::Values(VersionCase{1, 3, 0, "1.30"}, VersionCase{1, 0, 0, "1.00"},
                                           VersionCase{2, 10, 5, "2.105"}, VersionCase{10, 0, 12, "10.012"}));

TEST(AboutText, NoticeFollowsAnEmptyLineAndEndsWithItsOwnLine)
{
    // Lines are joined with CR LF. The version line is indented three spaces with no space before
    // the number. An empty line comes before the notice, and the closing line has no CR LF after
    // it.
    EXPECT_EQ(aboutText(1, 3, 0, "Copyright (C) 2026 Someone"), "Lumerix Vanta+\r\n"
                                                                "   Version1.30\r\n"
                                                                "\r\n"
                                                                "Copyright (C) 2026 Someone\r\n"
                                                                "All Rights Reserved.");
}

TEST(AboutText, ProgramTextCarriesTheBuildsVersionAndNotice)
{
    // The build hands its project version and notice to this test as well.
    const std::string text = aboutText();
    // The no-argument form must equal the four-argument form fed the VANTA_TEST_ macros, so it
    // shows the build's version and notice.
    EXPECT_EQ(text, aboutText(VANTA_TEST_VERSION_MAJOR, VANTA_TEST_VERSION_MINOR, VANTA_TEST_VERSION_PATCH,
                              VANTA_TEST_LEGAL_NOTICE));
    EXPECT_NE(std::string(VANTA_TEST_LEGAL_NOTICE).find("Copyright"), std::string::npos);
}

} // namespace
