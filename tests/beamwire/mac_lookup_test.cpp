// Finding a module's address from its MAC on test LANs: by broadcast on the
// interface that reaches it, by the sweep of the detection ranges, and the
// check of one address.
#include "xport_lan.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>

namespace {

using namespace xportlan;

// Returns a copy with every character upper-cased through unsigned char, so that bytes above 127
// do not reach std::toupper as negative values.
std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class MacLookupTest : public XportLanTest {};

TEST_F(MacLookupTest, FoundByTheBroadcastOfTheSecondInterface)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}, {5}}));
    // makeLan may skip the test instead of failing, and nothing below can run without the LAN.
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2)}));
    ASSERT_NO_FATAL_FAILURE(startModules(1, {module(1, 5)}));
    char ip[16];
    // Filling the buffer with 'Z' and no terminator means the STREQ below passes only if the
    // lookup wrote a full, terminated address.
    std::memset(ip, 'Z', sizeof ip);
    // Asked for in upper case; the reply's MAC text is lower case.
    EXPECT_EQ(getIpAddrByMac(kWait, upper(macTextOf(1, 5)).c_str(), ip), 0);
    EXPECT_STREQ(ip, address(1, 5).c_str());
    // On interface 1, module 0 must first have heard the F6 broadcast and then SERH.
    EXPECT_EQ(heardAtLeast(1, 0, true, 2), (std::vector<Bytes>{kF6, kSerh}));
    EXPECT_TRUE(heard(1, 0, false).empty()) << "found by broadcast: no sweep";
}

TEST_F(MacLookupTest, FoundOnlyByTheSweep)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 7}}));
    if (IsSkipped())
        return;
    Module hidden = module(0, 7);
    // With no broadcast answers and F6 turned off, only the sweep's direct SERH can find this
    // module.
    hidden.projector.answerBroadcast = false;
    hidden.xport.answerF6 = false; // answers "SERH" only
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2), hidden}));
    writeRanges({"1,10,77,0,5,9"});
    // The buffer starts non-empty, so the match below shows the lookup overwrote it.
    char ip[16] = "stale";
    EXPECT_EQ(getIpAddrByMac(kWait, macTextOf(0, 7).c_str(), ip), 0);
    EXPECT_STREQ(ip, address(0, 7).c_str());
    // Module 1 gets its probes sent straight to it, F6 first and then SERH.
    EXPECT_EQ(heardAtLeast(0, 1, false, 2), (std::vector<Bytes>{kF6, kSerh}));
}

TEST_F(MacLookupTest, UnknownMacLeavesTheTextEmpty)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}}));
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2)}));
    // The buffer holds a plausible address, so the empty result below shows the lookup cleared it.
    char ip[16] = "10.77.0.99";
    EXPECT_EQ(getIpAddrByMac(kWait, "00-20-4a-bc-00-09", ip), 0);
    EXPECT_STREQ(ip, "");
}

struct CheckCase {
    const char* name;
    bool serhOnly;
    int askedHost; // the address handed to the check
    int32_t expected;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckAddressTest : public MacLookupTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckAddressTest, AnswersOnlyFromTheGivenAddress)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 3}}));
    if (IsSkipped())
        return;
    Module target = module(0, 2);
    target.xport.answerF6 = !GetParam().serhOnly;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {target, module(0, 3)}));
    EXPECT_EQ(checkIpAddrByMac(kWait, upper(macTextOf(0, 2)).c_str(), address(0, GetParam().askedHost).c_str()),
              GetParam().expected);
    // Even when the target answers only SERH, the check sends no SERH, so a module that ignores F6
    // reads as not found.
    for (std::size_t i = 0; i < 2; ++i)
        for (const Bytes& b : heard(0, i, false))
            EXPECT_EQ(b, kF6) << "only the F6 probe is sent";
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckAddressTest,
                         ::testing::Values(CheckCase{"Answers", false, 2, 0}, CheckCase{"AnswersOnlySerh", true, 2, -1},
                                           CheckCase{"OtherModuleAtThatAddress", false, 3, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
