#include "console/netctl/ip_assign.h"

#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/dev_range_setting.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/end_notes.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/detect_range_file.h"
#include "console/netctl/ip_setting_texts.h"
#include "platform/ipv4_text.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vanta {
namespace {

// The console's end cut a wait or a library call short.
struct ConsoleEnding {};

// The text buffers the library fills: 16 characters for an address, 20 for
// a mask or gateway, and a terminator the library need not write.
constexpr std::size_t kAddressBuffer = 17;
constexpr std::size_t kConfigBuffer = 21;

const IpAssignTexts& texts()
{
    return ipAssignTexts(settings().LangKind);
}

void show(std::string_view text, const std::string& title)
{
    showMessageBox(std::string(text), kMbOk, title);
}

void showError()
{
    const int lang = settings().LangKind;
    show(pickLang(lang, kErrorJp, kErrorEn), std::string(ipSettingTexts(lang).windowTitle));
}

const BeamwireApi& api()
{
    const BeamwireApi& a = beamwireApi();
    if (!a.getIpAddrByMac || !a.assignNewIpInfo || !a.assignIPAll || !a.assignIP)
        throw std::runtime_error("library not loaded");
    return a;
}

// The number of an octet text; anything that is not a number reads as 0.
int octetValue(const std::string& text)
{
    if (text.empty() || text.size() > 3 || !IsNumString(text))
        return 0;
    return std::stoi(text);
}

std::array<int, 4> maskValues(const std::string& text)
{
    const auto parts = splitOctets(text);
    return {octetValue(parts[0]), octetValue(parts[1]), octetValue(parts[2]), octetValue(parts[3])};
}

// The address the projector answers from, or nullopt when the look-up by MAC
// found nothing.
std::optional<std::string> lookUp(const std::string& mac)
{
    char buffer[kAddressBuffer] = {};
    const auto& call = api().getIpAddrByMac;
    ipSetupCall([&] { call(settings().SearchTime, mac.c_str(), buffer); });
    const std::string text(buffer, ::strnlen(buffer, kAddressBuffer - 1));
    if (text.empty() || text[0] == ' ')
        return std::nullopt;
    return text;
}

// The projector was not found. A projector beyond the broadcast's reach is
// found only through the detection ranges: when the look-up by MAC could not
// read them, the message says so on a line of its own.
void showNotFound()
{
    std::string message(texts().notFound);
    if (const DevRangeFile ranges = readDevRangeFile(); ranges.notRead())
        message += "\n" + devRangeNotReadText(texts().rangesNotRead, ranges, settings().LangKind);
    show(message, kTitleSettings);
}

void pauseWithHourglass(std::chrono::milliseconds duration)
{
    mainWindow().setBusyPointer(true);
    ipSetupPause(duration);
    mainWindow().setBusyPointer(false);
}

// Calls `visit` with the fields of each projector line that can be read,
// until it returns true; false when none did or the file cannot be read.
bool anyProjLine(const std::function<bool(const std::vector<std::string>&)>& visit)
{
    // A file longer than it may be still names its first 200 projectors.
    const DataLines read = readDataLines(kProjSettingKind);
    if (read.status != DataFileStatus::Done && read.status != DataFileStatus::TooLong)
        return false;
    for (const std::string& line : read.lines) {
        try {
            if (visit(SplitCsvLine(line)))
                return true;
        } catch (const std::exception&) {
            // A damaged line holds nothing to compare; the others still count.
        }
    }
    return false;
}

// True when a projector line other than those of `ownMac` (empty: any line)
// holds the address: "10.0.0.010" and "10.0.0.10" count as one.
bool addressRegistered(const std::string& address, const std::string& ownMac = {})
{
    return anyProjLine([&](const std::vector<std::string>& fields) {
        return fields.size() > filefields::kProjIp && (ownMac.empty() || fields[filefields::kProjMac] != ownMac) &&
               platform::sameIpv4Address(fields[filefields::kProjIp], address);
    });
}

// The projector as the log names it: the name of its line, or its MAC when
// the name is empty or the line cannot be read.
std::string projectorLabel(const std::string& mac)
{
    std::string label = mac;
    anyProjLine([&](const std::vector<std::string>& fields) {
        if (fields.size() <= filefields::kProjMac || fields[filefields::kProjMac] != mac)
            return false;
        if (!fields[filefields::kProjName].empty())
            label = fields[filefields::kProjName];
        return true;
    });
    return label;
}

// The end note of a set-up sent and not yet confirmed: what was sent ("{sent}"
// the typed address), then the address ProjSetting.csv still holds ("{kept}").
constexpr const char* kAutoUnconfirmedJp =
    "IPアドレスの自動設定を送信しましたが、新しいIPアドレスを確認する前にプログラムが"
    "終了しました。ProjSetting.csvのIPアドレスは {kept} のままです。";
constexpr const char* kAutoUnconfirmedEn =
    "Automatic IP address setting was sent, but the program ended before the new "
    "IP address was confirmed. ProjSetting.csv still holds the IP address {kept}.";
constexpr const char* kManualUnconfirmedJp =
    "IPアドレス {sent} を送信しましたが、確認する前にプログラムが終了しました。ProjSetting.csvのIPアドレスは {kept} "
    "のままです。";
constexpr const char* kManualUnconfirmedEn = "The IP address {sent} was sent, but the program ended before it was "
                                             "confirmed. ProjSetting.csv still holds the IP address {kept}.";

// The set-up has gone out and the projector may be moving; until the look-up
// has settled where it is, an end of the console would leave ProjSetting.csv
// with the old address and nothing to say so. The note puts one line in the
// log, which the next start also shows in its error message window.
std::unique_ptr<EndNote> noteUnconfirmed(const IpAssignInput& input)
{
    // What was sent, then the address the file still holds.
    const int lang = settings().LangKind;
    const std::string message = fillIn(input.autoMode ? pickLang(lang, kAutoUnconfirmedJp, kAutoUnconfirmedEn)
                                                      : pickLang(lang, kManualUnconfirmedJp, kManualUnconfirmedEn),
                                       {{"{sent}", input.ipAddr}, {"{kept}", input.OrgIpAddr}});
    return std::make_unique<EndNote>(projectorLabel(input.mac) + " :: " + message);
}

// The verification found the projector at `detected`, not at the typed
// address.
void showElsewhere(const std::string& entered, const std::string& detected)
{
    const IpAssignTexts& t = texts();
    show(std::string(t.elsewhere) + "\n" + std::string(t.entered) + entered + "\n" + std::string(t.detected) + detected,
         kTitleSettings);
}

// Six two-character pieces of a MAC text: positions 0, 3, 6, 9, 12, 15.
std::array<std::string, 6> macOctets(const std::string& mac)
{
    std::array<std::string, 6> octets;
    for (std::size_t i = 0; i < octets.size(); ++i)
        octets[i] = mac.substr(3 * i, 2); // throws for a short text: a run-time failure
    if (octets[5].size() != 2)
        throw std::out_of_range("MAC text too short");
    return octets;
}

// Field 2 of the projector's lines, and the list rebuilt; the window closes.
IpAssignOutcome save(const IpAssignInput& input, const std::string& found, const std::function<void()>& rebuildList)
{
    IpAssignOutcome outcome;
    const std::string address = GetIpDigits(found);
    if (!platform::sameIpv4Address(address, input.OrgIpAddr) && addressRegistered(address, input.mac)) {
        // Two lines of one address would send one projector's commands to
        // another: the file keeps the old address, and the operator the
        // found one to sort it out with. The window's values are stale now.
        // (Writing back the address the line holds makes no new pair.)
        show(std::string(texts().registered) + "\n" + std::string(texts().detected) + address, kTitleSettings);
        outcome.closeWindow = true;
        return outcome;
    }
    const DataFileResult result = SetSelProjField({input.mac}, filefields::kProjIp, address);
    if (!result.ok()) {
        // The projector has its new address already: say the file still
        // holds the old one.
        show(std::string(texts().notSaved) + address, kTitleSettings);
        return outcome;
    }
    outcome.saved = true;
    state().OperateEnable = true;
    if (rebuildList)
        rebuildList();
    state().OperateEnable = false;
    mainWindow().processPendingEvents();
    outcome.closeWindow = true;
    return outcome;
}

IpAssignOutcome runAuto(const IpAssignInput& input, const std::array<std::string, 6>& mac,
                        const std::function<void()>& rebuildList)
{
    IpAssignOutcome outcome;
    if (!lookUp(input.mac)) {
        showNotFound();
        return outcome;
    }
    const BeamwireApi& a = api();
    const std::int32_t wait = settings().SearchTime;
    const char* org = input.OrgIpAddr.c_str();
    int result = 0;
    auto note = noteUnconfirmed(input);
    if (input.IsNewSystem == 1) {
        const int dhcp = input.chkAuto[0] == 1 ? 1 : 0;
        ipSetupCall([&] {
            result = a.assignNewIpInfo(wait, org, "0", "0", "0", "0", 0, 0, 0, 0, "0", "0", "0", "0", dhcp, 1,
                                       mac[0].c_str(), mac[1].c_str(), mac[2].c_str(), mac[3].c_str(), mac[4].c_str(),
                                       mac[5].c_str());
        });
    } else {
        const std::string code = AutoIpCode(input.chkAuto[0], input.chkAuto[1], input.chkAuto[2]);
        const auto m = maskValues(input.OrgSubnet);
        const auto gw = splitOctets(input.OrgGateway);
        ipSetupCall([&] {
            result = a.assignIPAll(wait, org, "0", "0", code.c_str(), "0", m[0], m[1], m[2], m[3], gw[0].c_str(),
                                   gw[1].c_str(), gw[2].c_str(), gw[3].c_str());
            if (result == -1)
                result = a.assignIP(org, mac[4].c_str(), mac[5].c_str(), "0", "0", code.c_str(), "0");
        });
    }
    if (result == -1) {
        show(texts().setupFailed, kTitleSettings);
        return outcome;
    }
    for (int attempt = 0; attempt < kVerifyAttempts; ++attempt) {
        pauseWithHourglass(kAutoVerifyWait);
        if (const auto found = lookUp(input.mac)) {
            note.reset();
            return save(input, *found, rebuildList);
        }
    }
    note.reset();
    showNotFound();
    outcome.closeWindow = true;
    return outcome;
}

// The Manual input checks, in the window's order: what is typed, and where
// the focus goes when it is refused. nullopt when everything passed; a
// refusal has shown its message (the address and octet checks show their
// own). `changed`: the typed address is not the one the list showed, so it
// is checked as an address and must be free.
std::optional<IpAssignOutcome> checkManualInput(const IpAssignInput& input, bool changed)
{
    IpAssignOutcome refusal;
    if (changed) {
        if (ChkIpAddress(input.ipAddr, IP_KIND_ADDRESS, true)) {
            refusal.focus = IpFocus::IpAddr;
            return refusal;
        }
        if (addressRegistered(input.ipAddr)) {
            show(texts().inUse, kTitleSettings);
            refusal.focus = IpFocus::IpAddr;
            return refusal;
        }
        bool silent = true;
        ipSetupCall([&] { silent = ChkPing(input.ipAddr); });
        if (!silent) {
            show(texts().inUse, kTitleSettings);
            return refusal;
        }
    }
    const auto ip = splitOctets(input.ipAddr);
    constexpr std::array<bool, 4> kRangeChecked{true, false, false, true};
    for (std::size_t i = 0; i < ip.size(); ++i) {
        if (CheckIPStrByParts(ip[i], kRangeChecked[i])) {
            refusal.focus = IpFocus::IpAddr;
            return refusal;
        }
    }
    if (ChkIpAddress(input.subnet, IP_KIND_SUBNET, false)) {
        refusal.focus = IpFocus::Subnet;
        return refusal;
    }
    const auto m = maskValues(input.subnet);
    if (maskRuleBroken(m[0], m[1], m[2], m[3])) {
        show(texts().badMask, kTitleSettings);
        refusal.focus = IpFocus::Subnet;
        return refusal;
    }
    if (ChkIpAddress(input.gateway, IP_KIND_GATEWAY, false)) {
        refusal.focus = IpFocus::Gateway;
        return refusal;
    }
    return std::nullopt;
}

// The Manual set-up: the typed address, mask and gateway, sent to the
// address the list showed; an XPort module that does not take the
// configuration block gets the module's own set-up packet. The result says
// nothing: a -1 does not say the projector stayed, as no acknowledgement may
// have come back from one that took the set-up, and the module's fallback
// fails on its last direct send after its broadcasts have gone out. The
// verification decides, also what is shown when it finds nothing.
void sendManualSetUp(const IpAssignInput& input, const std::array<std::string, 6>& mac)
{
    const BeamwireApi& a = api();
    const std::int32_t wait = settings().SearchTime;
    const char* org = input.OrgIpAddr.c_str();
    const auto ip = splitOctets(input.ipAddr);
    const auto m = maskValues(input.subnet);
    const auto gw = splitOctets(input.gateway);
    ipSetupCall([&] {
        if (input.IsNewSystem == 1) {
            a.assignNewIpInfo(wait, org, ip[0].c_str(), ip[1].c_str(), ip[2].c_str(), ip[3].c_str(), m[0], m[1], m[2],
                              m[3], gw[0].c_str(), gw[1].c_str(), gw[2].c_str(), gw[3].c_str(), 0, 0, mac[0].c_str(),
                              mac[1].c_str(), mac[2].c_str(), mac[3].c_str(), mac[4].c_str(), mac[5].c_str());
        } else {
            if (a.assignIPAll(wait, org, ip[0].c_str(), ip[1].c_str(), ip[2].c_str(), ip[3].c_str(), m[0], m[1], m[2],
                              m[3], gw[0].c_str(), gw[1].c_str(), gw[2].c_str(), gw[3].c_str()) == -1)
                a.assignIP(org, mac[4].c_str(), mac[5].c_str(), ip[0].c_str(), ip[1].c_str(), ip[2].c_str(),
                           ip[3].c_str());
        }
    });
}

// The Manual verification, after the set-up's wait: stored when the
// projector answers from the typed address (unless another line holds it);
// otherwise the window closes with the file as it was, naming where the
// projector last answered, or saying it was not found. `before` is what the
// look-up before the set-up returned; with `verifyAfter` false the projector
// was at the typed address already and that is stored without looking again.
// `note` stands until the look-ups have settled where the projector is.
IpAssignOutcome verifyManual(const IpAssignInput& input, const std::string& before, bool verifyAfter,
                             std::unique_ptr<EndNote> note, const std::function<void()>& rebuildList)
{
    pauseWithHourglass(kManualSetupWait);
    if (!verifyAfter)
        return save(input, before, rebuildList);
    // Only the typed address counts: another device answering for the MAC,
    // or a projector that went somewhere else, leaves the file as it was.
    std::optional<std::string> seen; // where the projector last answered
    for (int attempt = 0; attempt < kVerifyAttempts; ++attempt) {
        if (attempt > 0)
            pauseWithHourglass(kManualVerifyWait);
        const auto found = lookUp(input.mac);
        if (found && platform::sameIpv4Address(GetIpDigits(*found), input.ipAddr)) {
            note.reset();
            return save(input, *found, rebuildList);
        }
        if (found)
            seen = found;
    }
    note.reset();
    if (seen)
        showElsewhere(input.ipAddr, GetIpDigits(*seen));
    else
        showNotFound();
    IpAssignOutcome outcome;
    outcome.closeWindow = true;
    return outcome;
}

IpAssignOutcome runManual(const IpAssignInput& input, const std::array<std::string, 6>& mac,
                          const std::function<void()>& rebuildList)
{
    const bool changed = !platform::sameIpv4Address(input.ipAddr, input.OrgIpAddr);
    if (const auto refusal = checkManualInput(input, changed))
        return *refusal;
    const auto before = lookUp(input.mac);
    if (!before) {
        showNotFound();
        return {};
    }
    // With the address unchanged and the projector found at it, there is
    // nothing to verify. Found elsewhere, it is told to come to the typed
    // address like any other change, and verified there.
    const bool verifyAfter = changed || !platform::sameIpv4Address(GetIpDigits(*before), input.ipAddr);
    std::unique_ptr<EndNote> note;
    if (verifyAfter)
        note = noteUnconfirmed(input);
    sendManualSetUp(input, mac);
    return verifyManual(input, *before, verifyAfter, std::move(note), rebuildList);
}

} // namespace

std::string GetIpDigits(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '.')
            break;
        result += c;
    }
    return result;
}

std::optional<std::string> defaultMask(const std::string& ip)
{
    const auto dot = ip.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string first = ip.substr(0, dot);
    if (!IsNumString(first))
        return std::nullopt;
    // Long runs of digits are simply large numbers.
    const bool large =
        first.find_first_not_of('0') != std::string::npos && first.size() - first.find_first_not_of('0') > 3;
    const int n = large ? 1000 : std::stoi(first);
    if (n < 128)
        return "255.0.0.0";
    if (n < 192)
        return "255.255.0.0";
    return "255.255.255.0";
}

std::array<std::string, 4> splitOctets(const std::string& text)
{
    std::array<std::string, 4> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = text.find('.', start);
        if (dot == std::string::npos) {
            parts[i] = text.substr(start);
            return parts;
        }
        parts[i] = text.substr(start, dot - start);
        start = dot + 1;
    }
    parts[3] = text.substr(start);
    return parts;
}

std::string AutoIpCode(int dhcp, int autoIp, int bootp)
{
    const bool dhcpOn = dhcp == 1;
    const bool bootpOn = bootp == 1;
    const bool autoOn = autoIp == 1 || autoIp == 2;
    const bool autoClear = autoIp == 0;
    if (dhcpOn && autoOn && bootpOn)
        return "0";
    if (dhcpOn && autoClear && bootpOn)
        return "1";
    if (dhcp == 0 && autoOn && bootpOn)
        return "2";
    if (dhcp == 0 && autoClear && bootpOn)
        return "3";
    if (dhcpOn && autoOn && bootp == 0)
        return "4";
    if (dhcpOn && autoClear && bootp == 0)
        return "5";
    return "6";
}

bool maskRuleBroken(int m1, int m2, int m3, int m4)
{
    return m1 < m2 || m2 < m3 || m3 < m4 || (m1 != 255 && (m2 != 0 || m3 != 0 || m4 != 0)) ||
           (m2 != 255 && (m3 != 0 || m4 != 0)) || (m3 != 255 && m4 != 0);
}

void ipSetupPause(std::chrono::milliseconds duration)
{
    if (!waitOffWindowThread(duration))
        throw ConsoleEnding();
}

void ipSetupCall(const std::function<void()>& call)
{
    if (!runOffWindowThread(call))
        throw ConsoleEnding();
}

IpSettingLoad loadIpSetting(const std::string& ip)
{
    IpSettingLoad load;
    load.OrgIpAddr = ip;
    load.txtIpAddr = ip;
    load.mode = 0; // the window's initial state, kept when the load ends early
    OperationOptions options;
    options.showDone = false;
    OperationFrame frame(options);
    if (!frame)
        return load;
    const BeamwireApi& a = beamwireApi();
    if (!a.chkNewSystemProjector || !a.getNewIpInfo || !a.getSubnetInfo)
        return load;
    char mask[kConfigBuffer] = {};
    char gateway[kConfigBuffer] = {};
    std::int32_t dhcp = 0;
    std::int32_t automatic = 0;
    const std::int32_t wait = settings().SearchTime;
    try {
        ipSetupCall([&] {
            load.IsNewSystem = a.chkNewSystemProjector(wait, ip.c_str());
            if (load.IsNewSystem == 1)
                a.getNewIpInfo(wait, ip.c_str(), mask, gateway, &dhcp, &automatic);
            else
                a.getSubnetInfo(wait, ip.c_str(), mask, gateway);
        });
    } catch (const ConsoleEnding&) {
        return load;
    }
    mainWindow().processPendingEvents();
    auto settle = [](const char* buffer) {
        std::string text(buffer, ::strnlen(buffer, kConfigBuffer - 1));
        return text.empty() || text[0] == ' ' ? std::string("0.0.0.0") : text;
    };
    std::string maskText = settle(mask);
    const std::string gatewayText = settle(gateway);
    load.OrgSubnet = maskText;
    load.OrgGateway = gatewayText;
    if (!ip.empty() && maskText.compare(0, 7, "0.0.0.0") == 0)
        maskText = defaultMask(ip).value_or(maskText);
    auto trim = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    load.txtSubnet = trim(maskText);
    load.txtGateway = trim(gatewayText);
    if (load.IsNewSystem == 1 && dhcp == 0 && automatic == 0) {
        load.mode = 1;
    } else if (load.IsNewSystem == 1) {
        load.mode = 0;
        load.dhcpTicked = dhcp == 1;
    } else {
        load.mode = 1;
    }
    return load;
}

IpAssignOutcome runIpAssign(const IpAssignInput& input, const std::function<void()>& rebuildList)
{
    OperationOptions options;
    options.showDone = false;
    OperationFrame frame(options);
    if (!frame)
        return {};
    try {
        const auto mac = macOctets(input.mac);
        return input.autoMode ? runAuto(input, mac, rebuildList) : runManual(input, mac, rebuildList);
    } catch (const ConsoleEnding&) {
        // The console is ending: nothing more is sent, shown or written.
        return {};
    } catch (const std::exception&) {
        mainWindow().setBusyPointer(false);
        showError();
        return {};
    }
}

} // namespace vanta
