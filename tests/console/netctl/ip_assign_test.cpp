// The IP set-up's procedures against a recording stand-in of the library: the
// exact calls and arguments of each flow, the waits (on the fake clock), the
// messages, and what field 2 of ProjSetting.csv ends up holding.
#include "console/core/core_clock.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/window_wait.h"
#include "console/netctl/ip_assign.h"
#include "platform/ipv4_text.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/read_override.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// What the stand-in library was asked and what it answers.
struct Wire {
    // Each hooked library call appends its name and its arguments joined by commas, and the flow
    // cases compare this list exactly, so call order, argument order and number formatting all
    // count.
    std::vector<std::string> calls;
    std::deque<std::string> lookups; // answers of getIpAddrByMac in turn; "" nothing found
    // Returned by assignNewIpInfo; the cases use 0 for an acknowledged send and -1 for a failed
    // one.
    int newResult = 0;
    // Returned by assignIPAll; -1 is what sends a module flow on to assignIP.
    int allResult = 0;
    // Returned by assignIP, the module fallback's last send.
    int ipResult = 0;
    // Returned by chkNewSystemProjector, which is what loadIpSetting sees.
    int newSystem = 0;
    // Copied into the caller's buffer by getNewIpInfo and getSubnetInfo; set to "" it makes
    // getSubnetInfo fail with -1 and leave the buffers untouched.
    std::string mask = "255.255.255.0";
    std::string gateway = "10.0.0.254";
    // Handed out through getNewIpInfo's out-parameters, together with automatic.
    int dhcp = 0;
    int automatic = 0;
};
// One global because the hooks are plain function pointers with no context argument; SetUp and
// every loop case reset it to a default Wire.
Wire g;

// Skips the comma only while the text is still empty, so an empty first part is swallowed: {"",
// "x"} gives "x", not ",x".
std::string join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const auto& p : parts)
        text += (text.empty() ? "" : ",") + p;
    return text;
}
std::string n(int v)
{
    return std::to_string(v);
}

// Always returns 0, so a miss shows only as an all-zero buffer, never as an error code.
int32_t fakeLookup(int32_t wait, const char* mac, char* out)
{
    g.calls.push_back("getIpAddrByMac " + join({n(wait), mac}));
    // Clears the first 16 bytes so that an empty answer leaves no text at all; the caller's buffer
    // must hold at least 16.
    std::memset(out, 0, 16);
    std::string next;
    if (!g.lookups.empty()) {
        next = g.lookups.front();
        g.lookups.pop_front();
    }
    // The library's buffer: the address, then filler.
    std::string padded = next.empty() ? next : (next + "          ").substr(0, 16);
    std::memcpy(out, padded.data(), padded.size());
    return 0;
}

int32_t fakeAssignNew(int32_t wait, const char* ip, const char* i1, const char* i2, const char* i3, const char* i4,
                      int32_t m1, int32_t m2, int32_t m3, int32_t m4, const char* g1, const char* g2, const char* g3,
                      const char* g4, int32_t dhcp, int32_t autoFlag, const char* a, const char* b, const char* c,
                      const char* d, const char* e, const char* f)
{
    g.calls.push_back("assignNewIpInfo " +
                      join({n(wait), ip, i1, i2,      i3,          i4, n(m1), n(m2), n(m3), n(m4), g1,
                            g2,      g3, g4, n(dhcp), n(autoFlag), a,  b,     c,     d,     e,     f}));
    // The answer is configured per case and does not depend on the arguments.
    return g.newResult;
}

// Same layout as the new-system call without the DHCP, automatic and MAC parts, so 14 fields
// follow the name.
int32_t fakeAssignAll(int32_t wait, const char* ip, const char* i1, const char* i2, const char* i3, const char* i4,
                      int32_t m1, int32_t m2, int32_t m3, int32_t m4, const char* g1, const char* g2, const char* g3,
                      const char* g4)
{
    g.calls.push_back("assignIPAll " + join({n(wait), ip, i1, i2, i3, i4, n(m1), n(m2), n(m3), n(m4), g1, g2, g3, g4}));
    return g.allResult;
}

// Takes no wait; the expected records show a and b as the MAC's last two parts ("00,05" for kMac)
// and the four parts after them as the octets or the auto code.
int32_t fakeAssignIp(const char* ip, const char* a, const char* b, const char* i1, const char* i2, const char* i3,
                     const char* i4)
{
    g.calls.push_back("assignIP " + join({ip, a, b, i1, i2, i3, i4}));
    return g.ipResult;
}

// The wait and the address are recorded; the answer is only g.newSystem.
int32_t fakeChkNew(int32_t wait, const char* ip)
{
    g.calls.push_back("chkNewSystemProjector " + join({n(wait), ip}));
    return g.newSystem;
}

// strcpy's into the caller's buffers, so the caller must give them room for the longest mask and
// gateway text; it always succeeds.
int32_t fakeNewInfo(int32_t wait, const char* ip, char* mask, char* gateway, int32_t* dhcp, int32_t* autoFlag)
{
    g.calls.push_back("getNewIpInfo " + join({n(wait), ip}));
    std::strcpy(mask, g.mask.c_str());
    std::strcpy(gateway, g.gateway.c_str());
    *dhcp = g.dhcp;
    *autoFlag = g.automatic;
    return 0;
}

// An empty g.mask stands for a projector that gives no answer: -1 comes back and the buffers are
// left as the caller set them.
int32_t fakeSubnetInfo(int32_t wait, const char* ip, char* mask, char* gateway)
{
    g.calls.push_back("getSubnetInfo " + join({n(wait), ip}));
    if (g.mask.empty())
        return -1;
    std::strcpy(mask, g.mask.c_str());
    std::strcpy(gateway, g.gateway.c_str());
    return 0;
}

// Mixed case on purpose: the records pass it on part by part as written ("00,20,4a,BC,00,05"),
// without case folding.
constexpr const char* kMac = "00-20-4a-BC-00-05";
// Same MAC in other case, and the old address; every case expects this line byte for byte, so a
// MAC that differs only in case is never rewritten.
const std::string kOtherCaseLine = R"("Q","00-20-4A-BC-00-05","10.0.0.5","","","1","0","1")";
const std::string kOtherLine = R"("R","00-20-4a-bc-00-07","10.0.0.77","","","1","0","1")";

// Field 2 is the address; no line ending is added, so callers append "\r\n" themselves.
std::string projLine(const std::string& ip)
{
    return R"("P",")" + std::string(kMac) + R"(",")" + ip + R"(","","Lab","1","0","1")";
}

// The temporary working directory is where ProjSetting.csv, DevRangeSetting.csv and the log are
// read and written by relative path.
class IpAssignTest : public testsupport::TempCwdTest {
protected:
    // The library table is saved before any hook is set, so TearDown can put the real one back in
    // full.
    void SetUp() override
    {
        TempCwdTest::SetUp();
        g = Wire{};
        saved_ = beamwireApi();
        BeamwireApi& api = beamwireApi();
        api.getIpAddrByMac = &fakeLookup;
        api.assignNewIpInfo = &fakeAssignNew;
        api.assignIPAll = &fakeAssignAll;
        api.assignIP = &fakeAssignIp;
        api.chkNewSystemProjector = &fakeChkNew;
        api.getNewIpInfo = &fakeNewInfo;
        api.getSubnetInfo = &fakeSubnetInfo;
        setClockForTesting(&clock_);
        // Records every pinged address and returns the negation of pingAnswered; setting
        // pingAnswered makes the flow treat the typed address as taken.
        setPingForTesting([this](const std::string& ip) {
            pinged.push_back(ip);
            return !pingAnswered;
        });
        // This is the "2" that leads every recorded call that has a wait argument.
        settings().SearchTime = 2;
    }
    // Undoes SetUp in reverse, and the directory goes last because the hooks may still refer to
    // files in it.
    void TearDown() override
    {
        setPingForTesting({});
        setClockForTesting(nullptr);
        beamwireApi() = saved_;
        TempCwdTest::TearDown();
    }

    testsupport::FakeClock clock_;
    BeamwireApi saved_;
    std::vector<std::string> pinged;
    // Read by the ping hook when it is called, so a case can change it right before runIpAssign.
    bool pingAnswered = false;
};

IpAssignInput manual(const std::string& ip, int newSystem = 0)
{
    IpAssignInput in;
    in.mac = kMac;
    in.OrgIpAddr = "10.0.0.5";
    in.OrgSubnet = "255.255.255.0";
    in.OrgGateway = "10.0.0.254";
    in.IsNewSystem = newSystem;
    in.autoMode = false;
    in.ipAddr = ip;
    in.subnet = "255.255.254.0";
    in.gateway = "10.0.0.1";
    return in;
}

// The box of a verification that found the projector, but not at the typed
// address.
std::string elsewhereEn(const std::string& entered, const std::string& detected)
{
    return "The projector was detected at an IP address other than the one entered, so ProjSetting.csv was not "
           "updated.\nEntered IP address: " +
           entered + "\nDetected IP address: " + detected;
}

// Keeps the old address as the typed one; boxes are DHCP, AUTO IP and BOOTP (0 clear, 1 ticked, 2
// greyed), so {1,2,0} gives code 4, sent as "0,0,4,0".
IpAssignInput automatic(int newSystem, std::array<int, 3> boxes)
{
    IpAssignInput in = manual("10.0.0.5", newSystem);
    in.autoMode = true;
    in.chkAuto = boxes;
    return in;
}

// One run of the OK button: what the operator typed, what the library and the
// network answer, and what follows. A field a case leaves out is the plain
// run's: every send acknowledged, no device answering the ping, no call, no
// wait, no message, no focus moved, the window closing and the file unchanged.
struct FlowCase {
    const char* what = "";
    // What the operator entered; most cases build it with manual or automatic.
    IpAssignInput input{};
    std::deque<std::string> lookups{}; // answers of getIpAddrByMac in turn
    int newResult = 0;                 // assignNewIpInfo
    int allResult = 0;                 // assignIPAll
    int ipResult = 0;                  // assignIP
    bool pingAnswered = false;
    // Compared as a whole list, so an extra or missing look-up fails the case.
    std::vector<std::string> calls{};
    // Measured as a difference, because the clock's total keeps growing over the cases.
    long long sleptMs = 0;
    std::string message{}; // in the case's language; "" none
    // Which field the window should focus after a refusal.
    IpFocus focus = IpFocus::None;
    // Inverted into the expected closeWindow.
    bool staysOpen = false;
    std::string field2{}; // "" file unchanged
    // What stands under ./DevRangeSetting.csv; all but a file the look-up by
    // MAC does not read.
    enum class Ranges { File, Link, Unreadable, LongLine } ranges = Ranges::File;
    // Copied into settings().LangKind; 0 selects the Japanese texts and 1 the English ones.
    std::int16_t lang = 1;
};

// Takes the input by value, so the case's own copy is changed.
IpAssignInput withSubnet(IpAssignInput in, const std::string& subnet)
{
    in.subnet = subnet;
    return in;
}

TEST_F(IpAssignTest, FlowsSendExactCallsWaitAndStoreTheFoundAddress)
{
    // Every look-up is by the MAC as typed and with the wait from SearchTime.
    const std::string lookup = std::string("getIpAddrByMac 2,") + kMac;
    const std::string notFoundEn = "Unable to confirm IP address because the projector can not be detected.";
    const std::string notSetEn = "Unable to set the IP address.";
    const std::string existsEn = "IP address already exists.";
    const std::string maskEn = "Please check the entered Subnet Mask (for example, 255.255.255.0).";
    const std::string linkEn = "./DevRangeSetting.csv is a link, not a regular file: the look-up by MAC address does "
                               "not read it, so no detection range was searched. Move ./DevRangeSetting.csv away.";
    using Ranges = FlowCase::Ranges;
    // The waits add up as follows: manual waits 7000 ms after the send and then 3000 ms between
    // look-ups (found on the second try: 7000 + 3000 = 10000; never found: 7000 + 2 * 3000 =
    // 13000), while automatic waits 10000 ms before each look-up (three misses: 30000).
    const std::vector<FlowCase> cases = {
        {.what = "auto, module: DHCP ticked, AUTO IP greyed, BOOTP clear sends 0.0.4.0 with the mask read at load",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {"10.0.0.5", "", "10.0.0.9"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,0,0,4,0,255,255,255,0,10,0,0,254", lookup, lookup},
         .sleptMs = 20000,
         .field2 = "10.0.0.9"},
        {.what = "auto, module: DHCP and BOOTP clear sends 6; the fallback after no answer",
         .input = automatic(0, {0, 2, 0}),
         .lookups = {"10.0.0.5", "10.0.0.5"},
         .allResult = -1,
         .calls = {lookup, "assignIPAll 2,10.0.0.5,0,0,6,0,255,255,255,0,10,0,0,254", "assignIP 10.0.0.5,00,05,0,0,6,0",
                   lookup},
         .sleptMs = 10000,
         .field2 = "10.0.0.5"},
        {.what = "auto, new system: zeros, the DHCP box, automatic flag 1, the MAC",
         .input = automatic(1, {0, 0, 1}),
         .lookups = {"10.0.0.5", "192.168.3.4"},
         .calls = {lookup, "assignNewIpInfo 2,10.0.0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,1,00,20,4a,BC,00,05", lookup},
         .sleptMs = 10000,
         .field2 = "192.168.3.4"},
        {.what = "auto: a set-up that failed is told and nothing else happens",
         .input = automatic(1, {1, 2, 0}),
         .lookups = {"10.0.0.5", "10.0.0.5"},
         .newResult = -1,
         .calls = {lookup, "assignNewIpInfo 2,10.0.0.5,0,0,0,0,0,0,0,0,0,0,0,0,1,1,00,20,4a,BC,00,05"},
         .message = notSetEn,
         .staysOpen = true},
        {.what = "auto: not found before the change, nothing sent",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {""},
         .calls = {lookup},
         .message = notFoundEn,
         .staysOpen = true},
        {.what = "auto: not found before the change while the ranges are a link: the link named too",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {""},
         .calls = {lookup},
         .message = notFoundEn + "\n" + linkEn,
         .staysOpen = true,
         .ranges = Ranges::Link},
        {.what = "auto: not found before the change while the ranges are a link, in Japanese",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {""},
         .calls = {lookup},
         .message = "プロジェクターが未接続のため、IPが確認できません。\n./DevRangeSetting.csv "
                    "が通常のファイルではなくリンクのため、MACアドレスによるIPアドレスの検索はこのファイルを読まず、"
                    "検出範囲を検索していません。./DevRangeSetting.csv を別の場所に移動してください。",
         .staysOpen = true,
         .ranges = Ranges::Link,
         .lang = 0},
        {.what = "auto: not found before the change while the ranges file may not be read: named too",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {""},
         .calls = {lookup},
         .message = notFoundEn + "\n" +
                    "./DevRangeSetting.csv cannot be read: the look-up by MAC address does not read it, so no "
                    "detection range was searched. Check the permissions of ./DevRangeSetting.csv.",
         .staysOpen = true,
         .ranges = Ranges::Unreadable},
        {.what = "auto: not found before the change while the ranges file may not be read, in Japanese",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {""},
         .calls = {lookup},
         .message = "プロジェクターが未接続のため、IPが確認できません。\n./DevRangeSetting.csv "
                    "を読み取れないため、MACアドレスによるIPアドレスの検索はこのファイルを読まず、検出範囲を検索して"
                    "いません。./DevRangeSetting.csv のアクセス権を確認してください。",
         .staysOpen = true,
         .ranges = Ranges::Unreadable,
         .lang = 0},
        {.what = "auto: never found again, three waits, the window closes, file unchanged",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {"10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,0,0,4,0,255,255,255,0,10,0,0,254", lookup, lookup, lookup},
         .sleptMs = 30000,
         .message = notFoundEn},
        {.what = "manual, module: a new address, verified once it differs",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "10.0.0.5", "10.0.0.50"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup},
         .sleptMs = 10000,
         .field2 = "10.0.0.50"},
        {.what = "manual, module: the fallback carries the new address",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "10.0.0.50"},
         .allResult = -1,
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1",
                   "assignIP 10.0.0.5,00,05,10,0,0,50", lookup},
         .sleptMs = 7000,
         .field2 = "10.0.0.50"},
        {.what = "manual: the old address in another form is no change: no ping, no verification",
         .input = manual("10.0.0.005"),
         .lookups = {"10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,005,255,255,254,0,10,0,0,1"},
         .sleptMs = 7000,
         .field2 = "10.0.0.5"},
        {.what = "manual: the old address in another form found again is no success",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "10.0.0.05", "10.0.000.5", "10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = elsewhereEn("10.0.0.50", "10.0.0.5")},
        {.what = "manual, new system: no acknowledgement, yet found at the typed address",
         .input = manual("10.0.0.50", 1),
         .lookups = {"10.0.0.5", "10.0.0.50"},
         .newResult = -1,
         .calls = {lookup, "assignNewIpInfo 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1,0,0,00,20,4a,BC,00,05", lookup},
         .sleptMs = 7000,
         .field2 = "10.0.0.50"},
        {.what = "manual, module: the fallback's last send failed, found at the typed address on the second look-up",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "", "10.0.0.50"},
         .allResult = -1,
         .ipResult = -1,
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1",
                   "assignIP 10.0.0.5,00,05,10,0,0,50", lookup, lookup},
         .sleptMs = 10000,
         .field2 = "10.0.0.50"},
        {.what = "manual, new system: no acknowledgement and never found: not found, whatever the set-up said",
         .input = manual("10.0.0.50", 1),
         .lookups = {"10.0.0.5"},
         .newResult = -1,
         .calls = {lookup, "assignNewIpInfo 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1,0,0,00,20,4a,BC,00,05", lookup,
                   lookup, lookup},
         .sleptMs = 13000,
         .message = notFoundEn},
        {.what = "manual: never found after the change while the ranges are a link: the link named too",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = notFoundEn + "\n" + linkEn,
         .ranges = Ranges::Link},
        {.what = "manual: never found after the change while a ranges line is too long: the line named too",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = notFoundEn + "\n" +
                    "./DevRangeSetting.csv has a line longer than 1023 characters (line 2): the look-up by MAC "
                    "address does not read it, so no detection range was searched. Shorten line 2 of "
                    "./DevRangeSetting.csv to 1023 characters or fewer.",
         .ranges = Ranges::LongLine},
        {.what = "manual: never found after the change while a ranges line is too long, in Japanese",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = "プロジェクターが未接続のため、IPが確認できません。\n./DevRangeSetting.csv の 2 行目が 1023 "
                    "文字を超えているため、MACアドレスによるIPアドレスの検索はこのファイルを読まず、検出範囲を検索して"
                    "いません。./DevRangeSetting.csv の 2 行目を 1023 文字以内にしてください。",
         .ranges = Ranges::LongLine,
         .lang = 0},
        {.what = "manual, module: both set-up calls failed and never found: not found",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5"},
         .allResult = -1,
         .ipResult = -1,
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1",
                   "assignIP 10.0.0.5,00,05,10,0,0,50", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = notFoundEn},
        {.what = "manual: another device answers for the MAC first, then the projector at the typed address",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "10.0.0.98", "10.0.0.50"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup},
         .sleptMs = 10000,
         .field2 = "10.0.0.50"},
        {.what = "manual: found at an address never typed, then not at all: both named, file unchanged",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5", "10.0.0.60", "", ""},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = elsewhereEn("10.0.0.50", "10.0.0.60")},
        {.what = "manual: found at another projector's address: never stored",
         .input = manual("10.0.0.50", 1),
         .lookups = {"10.0.0.5", "10.0.0.77", "10.0.0.77", "10.0.0.77"},
         .newResult = -1,
         .calls = {lookup, "assignNewIpInfo 2,10.0.0.5,10,0,0,50,255,255,254,0,10,0,0,1,0,0,00,20,4a,BC,00,05", lookup,
                   lookup, lookup},
         .sleptMs = 13000,
         .message = elsewhereEn("10.0.0.50", "10.0.0.77")},
        {.what = "manual, address unchanged but the projector found elsewhere: sent back and verified there",
         .input = manual("10.0.0.5"),
         .lookups = {"10.0.0.60", "10.0.0.5"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,5,255,255,254,0,10,0,0,1", lookup},
         .sleptMs = 7000,
         .field2 = "10.0.0.5"},
        {.what = "manual, address unchanged, the projector stays at another projector's address",
         .input = manual("10.0.0.5"),
         .lookups = {"10.0.0.77", "10.0.0.77", "10.0.0.77", "10.0.0.77"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,10,0,0,5,255,255,254,0,10,0,0,1", lookup, lookup, lookup},
         .sleptMs = 13000,
         .message = elsewhereEn("10.0.0.5", "10.0.0.77")},
        {.what = "auto: found at another projector's address: never stored",
         .input = automatic(0, {1, 2, 0}),
         .lookups = {"10.0.0.5", "10.0.0.77"},
         .calls = {lookup, "assignIPAll 2,10.0.0.5,0,0,4,0,255,255,255,0,10,0,0,254", lookup},
         .sleptMs = 10000,
         .message = "The detected IP address is registered for another projector, so ProjSetting.csv was not "
                    "updated.\nDetected IP address: 10.0.0.77"},
        {.what = "manual: the typed address answers a ping",
         .input = manual("10.0.0.50"),
         .pingAnswered = true,
         .message = existsEn,
         .staysOpen = true},
        {.what = "manual: another projector holds the address in another form",
         .input = manual("10.0.0.077"),
         .message = existsEn,
         .focus = IpFocus::IpAddr,
         .staysOpen = true},
        {.what = "manual: mask with a hole",
         .input = withSubnet(manual("10.0.0.50"), "255.0.255.0"),
         .message = maskEn,
         .focus = IpFocus::Subnet,
         .staysOpen = true},
        {.what = "manual: mask falling then rising",
         .input = withSubnet(manual("10.0.0.50"), "254.255.0.0"),
         .message = maskEn,
         .focus = IpFocus::Subnet,
         .staysOpen = true},
        {.what = "manual: first octet 255 refused by the octet check",
         .input = manual("10.0.0.255"),
         .message = "Please check the entered IP address.Unable to use the digit except 001-254.",
         .focus = IpFocus::IpAddr,
         .staysOpen = true},
    };
    // Each case rewrites both files and resets g and the ping answer, so nothing from the case
    // before it can carry over.
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Three lines: the projector's own, the same MAC in other case, and another projector at
        // 10.0.0.77.
        writeFile("ProjSetting.csv", projLine("10.0.0.5") + "\r\n" + kOtherCaseLine + "\r\n" + kOtherLine + "\r\n");
        g = Wire{};
        g.lookups = c.lookups;
        g.newResult = c.newResult;
        g.allResult = c.allResult;
        g.ipResult = c.ipResult;
        pingAnswered = c.pingAnswered;
        settings().LangKind = c.lang;
        // One valid line, shared by the readable variants.
        const std::string ranges = "1,10,0,0,1,9\r\n";
        switch (c.ranges) {
        case Ranges::File: writeFile("DevRangeSetting.csv", ranges); break;
        // A dangling link to a file that does not exist; the flow names it as a link, not as a
        // missing file.
        case Ranges::Link: std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv"); break;
        case Ranges::Unreadable:
            writeFile("DevRangeSetting.csv", ranges);
            // No permission bits at all; this only keeps the file unreadable because of the scope
            // opened at the run below.
            std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms::none);
            break;
        case Ranges::LongLine: writeFile("DevRangeSetting.csv", ranges + std::string(1024, 'n') + "\r\n"); break;
        }
        ui.boxes.clear();
        // The clock is never reset between cases, so the waits are taken as a difference.
        const long long before = clock_.sleptMs();
        int rebuilds = 0;
        IpAssignOutcome out;
        {
            // The file's permission bits hold, as for an operator's account.
            const testsupport::WithoutReadOverride asOperator;
            // Checks that the console is already enabled again when the list is rebuilt, and
            // counts the rebuilds.
            out = runIpAssign(c.input, [&] {
                EXPECT_TRUE(state().OperateEnable);
                ++rebuilds;
            });
        }
        // The record of the library calls is compared before the messages, so a wrong flow shows
        // up first.
        EXPECT_EQ(g.calls, c.calls);
        EXPECT_EQ(clock_.sleptMs() - before, c.sleptMs);
        // Every case is checked whatever an earlier one showed.
        if (c.message.empty()) {
            // The message after << is only evaluated when the expectation fails, that is when a
            // box exists, so boxes[0] is never read from an empty list.
            EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].prompt;
        } else {
            EXPECT_EQ(ui.boxes.size(), 1u);
            // lastPrompt rather than boxes[0], so that a second box would show in the size check
            // above and the text would still be compared.
            EXPECT_EQ(ui.lastPrompt(), c.message);
            if (!ui.boxes.empty()) {
                // Guarded because the size check does not stop the case.
                EXPECT_EQ(ui.boxes[0].title, "Settings");
            }
        }
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(out.closeWindow, !c.staysOpen);
        // When field2 is empty only the old address is expected; the other two lines never change.
        const std::string expected =
            projLine(c.field2.empty() ? "10.0.0.5" : c.field2) + "\r\n" + kOtherCaseLine + "\r\n" + kOtherLine + "\r\n";
        EXPECT_EQ(readFile("ProjSetting.csv"), expected);
        EXPECT_EQ(out.saved, !c.field2.empty());
        // A rebuild happens exactly when the file was saved.
        EXPECT_EQ(rebuilds, c.field2.empty() ? 0 : 1);
        // Each outcome, early refusals included, leaves the console enabled and not busy.
        EXPECT_TRUE(state().OperateEnable);
        EXPECT_FALSE(ui.busy);
        // create_symlink fails if the path already exists, so the next case must start without it.
        std::filesystem::remove("DevRangeSetting.csv");
    }
}

// The console ends during one of the set-up's waits. The process ends under
// the flow, so what the end itself writes is all that is left: one log line
// while the projector may be on its way somewhere the file does not say,
// none when nothing was sent or the projector is where the file says. The
// end cannot be undone, so each case runs in a process of its own, which
// tells through its exit code whether the log holds what it should.
TEST_F(IpAssignTest, AnEndDuringTheWaitsLogsTheSetUpNotYetConfirmed)
{
    // In the threadsafe style the test program is started again to run the death-test body, so
    // each case's end happens in a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what = "";
        IpAssignInput input{};
        int lang = 1;
        std::deque<std::string> lookups{};
        long long endAfterMs = 0; // the end comes in the wait that reaches this total
        std::string line{};       // "" no log written
    };
    // The prefix the log line gets from the wall time set below.
    const std::string stamp = "2026/12/15 02:10:30 P :: ";
    // The end comes after the first 7000 ms wait of a manual set-up, or after the last one (7000 +
    // 2 * 3000 = 13000), or after the second 10000 ms wait of an automatic one.
    const std::vector<Case> cases = {
        {.what = "manual: in the wait after the set-up",
         .input = manual("10.0.0.50"),
         .lookups = {"10.0.0.5"},
         .endAfterMs = 7000,
         .line = stamp + "The IP address 10.0.0.50 was sent, but the program ended before it was confirmed. "
                         "ProjSetting.csv still holds the IP address 10.0.0.5."},
        {.what = "manual, Japanese, new system without acknowledgement: in the last wait of the verification",
         .input = manual("10.0.0.50", 1),
         .lang = 0,
         .lookups = {"10.0.0.5", "", "10.0.0.60"},
         .endAfterMs = 13000,
         .line = stamp + "IPアドレス 10.0.0.50 を送信しましたが、確認する前にプログラムが終了しました。ProjSetting."
                         "csvのIPアドレスは 10.0.0.5 のままです。"},
        {.what = "auto: in the second wait of the verification",
         .input = automatic(1, {1, 2, 0}),
         .lookups = {"10.0.0.5", ""},
         .endAfterMs = 20000,
         .line = stamp + "Automatic IP address setting was sent, but the program ended before the new IP address was "
                         "confirmed. ProjSetting.csv still holds the IP address 10.0.0.5."},
        {.what = "auto, Japanese: in the second wait of the verification",
         .input = automatic(1, {1, 2, 0}),
         .lang = 0,
         .lookups = {"10.0.0.5", ""},
         .endAfterMs = 20000,
         .line = stamp +
                 "IPアドレスの自動設定を送信しましたが、新しいIPアドレスを確認する前にプログラムが終了しました。"
                 "ProjSetting.csvのIPアドレスは 10.0.0.5 のままです。"},
        {.what = "manual, address unchanged and the projector found there: nothing moves",
         .input = manual("10.0.0.5"),
         .lookups = {"10.0.0.5"},
         .endAfterMs = 7000},
    };
    // Fixed wall time, so the log's time prefix can be compared exactly.
    clock_.setWall({2026, 12, 15, 2, 2, 10, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("ProjSetting.csv", projLine("10.0.0.5") + "\r\n" + kOtherLine + "\r\n");
        // Removed so that a file the end does not write reads as "" in the child.
        std::filesystem::remove("Lumerix Vanta+.log");
        std::filesystem::remove("EndNotes.txt");
        g = Wire{};
        g.lookups = c.lookups;
        // Manual set-ups go on to verification even without an acknowledgement, so -1 there still
        // reaches the waits.
        g.newResult = c.input.autoMode ? 0 : -1; // Manual goes on without an acknowledgement
        settings().LangKind = c.lang;
        // The total when the case begins; the end is timed from here.
        const long long start = clock_.sleptMs();
        // The clock has already counted the current wait when the hook runs: with endAfterMs 7000
        // the first 7000 ms wait gives 7000, which is not below 7000, so the end comes in that
        // wait.
        clock_.onSleep = [&](std::chrono::milliseconds) {
            if (clock_.sleptMs() - start < c.endAfterMs)
                return;
            // The end's own steps run here, writing the log line and the carried note.
            markConsoleEnding();
            const auto text = [](const char* path) {
                return std::filesystem::exists(path) ? readFile(path) : std::string();
            };
            // The same line waits for the next start in EndNotes.txt.
            const std::string log = text("Lumerix Vanta+.log");
            const std::string carried = text("EndNotes.txt");
            // Shown in the death test's output when the exit code does not match.
            std::fprintf(stderr, "log [%s] carried [%s]\n", log.c_str(), carried.c_str());
            std::fflush(nullptr);
            const std::string expected = c.line.empty() ? "" : c.line + "\r\n";
            // _Exit skips destructors and exit handlers, so nothing runs after the check; the code
            // is 0 only when both files hold the expected line.
            std::_Exit(log == expected && carried == expected ? 0 : 1);
        };
        // If the flow returns without any wait reaching the threshold, exit code 2 makes the
        // expectation fail.
        EXPECT_EXIT(
            {
                runIpAssign(c.input, {});
                std::_Exit(2); // the end never came
            },
            ::testing::ExitedWithCode(0), "");
    }
    // The hook captures the loop's case and start by reference, so it must not outlive the loop.
    clock_.onSleep = nullptr;
}

TEST_F(IpAssignTest, ASetUpWhoseRewriteFailedIsToldWithTheNewAddress)
{
    // 201 lines: the file may not be rewritten.
    std::string text = projLine("10.0.0.5") + "\r\n";
    // With the projector's own line the file holds 201 lines, which the flow refuses to rewrite.
    for (int i = 0; i < 200; ++i)
        text += kOtherLine + "\r\n";
    writeFile("ProjSetting.csv", text);
    g.lookups = {"10.0.0.5", "10.0.0.50"};
    // A failed rewrite must not rebuild the list.
    const IpAssignOutcome out = runIpAssign(automatic(0, {1, 2, 0}), [] { ADD_FAILURE() << "list rebuilt"; });
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(out.closeWindow);
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    // No temporary copy is left behind after the refused rewrite.
    EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Only parts of the text are checked: that the update failed and the address the projector now
    // has.
    EXPECT_NE(ui.boxes[0].prompt.find("could not be updated"), std::string::npos);
    EXPECT_NE(ui.boxes[0].prompt.find("10.0.0.50"), std::string::npos);
}

// With OperateEnable false the flow sends nothing, starts no timer and leaves the flag as it found
// it.
TEST_F(IpAssignTest, NothingHappensWhileTheConsoleIsBusy)
{
    writeFile("ProjSetting.csv", projLine("10.0.0.5") + "\r\n");
    state().OperateEnable = false;
    runIpAssign(manual("10.0.0.50"), {});
    EXPECT_TRUE(g.calls.empty());
    EXPECT_TRUE(ui.timerCalls.empty());
    EXPECT_FALSE(state().OperateEnable);
}

TEST_F(IpAssignTest, LoadChoosesModeAndMasks)
{
    // The library's answers default to those of a module at 10.0.0.5 with a
    // class C mask and the gateway 10.0.0.254, DHCP and automatic both off.
    struct Case {
        const char* what = "";
        int newSystem = 0;
        // "" makes getSubnetInfo fail, as a projector that does not answer.
        std::string mask = "255.255.255.0"; // "" the module does not answer
        int dhcp = 0;
        int automatic = 0;
        std::string ip = "10.0.0.5";
        // As the cases show: 0 for a new system with DHCP or automatic set, 1 for both flags 0 or
        // for a module.
        int mode = 0;
        // Given only in mode 0; otherwise it stays empty.
        std::optional<bool> dhcpTicked{};
        std::string orgSubnet{};
        std::string txtSubnet{};
        std::string txtGateway{};
    };
    const std::vector<Case> cases = {
        {.what = "new system with DHCP",
         .newSystem = 1,
         .dhcp = 1,
         .mode = 0,
         .dhcpTicked = true,
         .orgSubnet = "255.255.255.0",
         .txtSubnet = "255.255.255.0",
         .txtGateway = "10.0.0.254"},
        {.what = "new system, both flags 0",
         .newSystem = 1,
         .mode = 1,
         .orgSubnet = "255.255.255.0",
         .txtSubnet = "255.255.255.0",
         .txtGateway = "10.0.0.254"},
        {.what = "new system, auto only",
         .newSystem = 1,
         .automatic = 1,
         .mode = 0,
         .dhcpTicked = false,
         .orgSubnet = "255.255.255.0",
         .txtSubnet = "255.255.255.0",
         .txtGateway = "10.0.0.254"},
        {.what = "module with host-bit count 0: class mask shown, 0.0.0.0 kept",
         .mask = "0.0.0.0",
         .ip = "172.16.0.5",
         .mode = 1,
         .orgSubnet = "0.0.0.0",
         .txtSubnet = "255.255.0.0",
         .txtGateway = "10.0.0.254"},
        {.what = "silent projector",
         .mask = "",
         .ip = "192.168.1.5",
         .mode = 1,
         .orgSubnet = "0.0.0.0",
         .txtSubnet = "255.255.255.0",
         .txtGateway = "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = Wire{};
        g.newSystem = c.newSystem;
        g.mask = c.mask;
        g.dhcp = c.dhcp;
        g.automatic = c.automatic;
        const IpSettingLoad load = loadIpSetting(c.ip);
        EXPECT_EQ(load.mode, c.mode);
        EXPECT_EQ(load.dhcpTicked, c.dhcpTicked);
        EXPECT_EQ(load.OrgSubnet, c.orgSubnet);
        EXPECT_EQ(load.txtSubnet, c.txtSubnet);
        EXPECT_EQ(load.txtGateway, c.txtGateway);
        EXPECT_EQ(load.txtIpAddr, c.ip);
        // The load leaves the console enabled whatever the library answered.
        EXPECT_TRUE(state().OperateEnable);
    }
}

TEST(IpTextRules, DigitsMasksCodesAndMaskRule)
{
    // The explicit length of 14 keeps the two NULs in the string; trailing spaces and NULs are
    // dropped.
    EXPECT_EQ(GetIpDigits(std::string("10.0.0.5   \0\0", 14)), "10.0.0.5");
    // A leading non-digit yields "" rather than the digits after it.
    EXPECT_EQ(GetIpDigits("a10.0.0.5"), "");
    const std::vector<std::pair<std::string, std::optional<std::string>>> masks = {
        {"10.1.1.1", "255.0.0.0"},      {"127.0.0.1", "255.0.0.0"},   {"128.0.0.1", "255.255.0.0"},
        {"172.16.0.1", "255.255.0.0"},  {"191.0.0.1", "255.255.0.0"}, {"192.168.0.1", "255.255.255.0"},
        {"224.0.0.1", "255.255.255.0"}, {"1921680", std::nullopt},    {"x.1.1.1", std::nullopt}};
    for (const auto& [ip, mask] : masks)
        EXPECT_EQ(defaultMask(ip), mask) << ip;
    // "DHCP", "AUTO IP", "BOOTP": 0 clear, 1 ticked, 2 greyed.
    const std::vector<std::pair<std::array<int, 3>, std::string>> codes = {
        {{1, 1, 1}, "0"}, {{1, 2, 1}, "0"}, {{1, 0, 1}, "1"}, {{0, 2, 1}, "2"}, {{0, 0, 1}, "3"},
        {{1, 2, 0}, "4"}, {{1, 0, 0}, "5"}, {{0, 2, 0}, "6"}, {{0, 0, 0}, "6"}};
    // With BOOTP ticked: DHCP ticked and AUTO IP not clear gives 0, AUTO IP clear gives 1, DHCP
    // clear gives 2 with AUTO IP greyed and 3 with it clear; with BOOTP clear the codes are 4, 5
    // and 6, and 6 also covers all three clear.
    for (const auto& [boxes, code] : codes)
        EXPECT_EQ(AutoIpCode(boxes[0], boxes[1], boxes[2]), code);
    EXPECT_FALSE(maskRuleBroken(255, 255, 254, 0));
    EXPECT_FALSE(maskRuleBroken(0, 0, 0, 0));
    EXPECT_TRUE(maskRuleBroken(255, 255, 0, 255));
    EXPECT_TRUE(maskRuleBroken(255, 0, 255, 0));
    EXPECT_TRUE(maskRuleBroken(254, 255, 0, 0));
    EXPECT_TRUE(maskRuleBroken(254, 254, 0, 0));
    // Octets are compared as decimal numbers, so "010" equals "10" and is not read as octal, while
    // 1 and 10 still differ.
    EXPECT_TRUE(platform::sameIpv4Address("127.0.0.010", "127.0.0.10"));
    EXPECT_FALSE(platform::sameIpv4Address("192.168.0.1", "192.168.0.10"));
}

} // namespace
