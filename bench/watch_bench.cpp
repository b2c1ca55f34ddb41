// The theft watch when a whole fleet goes at once: the Watchpost program in a
// program folder of its own watches 200 projectors (10.77.0.2 to 10.77.0.201,
// e-mail on, two recipients). Once a cycle has seen them all answer, every one
// of them vanishes at the same moment. Measured from the first echo that goes
// unanswered (the first echo request after the vanishing, plus its 500 ms
// time-out): the time until Alarmpane is started with the list, and the time
// until the last of the 400 alert mails is done. Run once with a mail server
// that answers and once with one that accepts and then never says a word.
//
// Goal for the first figure: one watch cycle, that is ConfirmExist plus the
// cycle's echo tries (200 projectors, ten at a time, each three echoes of
// 500 ms with 1500 ms between them), plus 10 s. Each run prints its figures
// and the ratio to that goal (1.0 or less meets it).
//
//   watch_bench [healthy|silent|both, default both]
//
// It pings and binds port 25, so it only runs inside a network namespace of
// its own: it makes one itself (as root) when it is not started in one with
// nothing but loopback, and refuses to run otherwise. scripts/bench.sh starts
// it that way. The program itself plays Alarmpane: copied into the program
// folder under that name, it notes when it was started and ends.
#include "platform/process.h"
#include "tests/support/netns.h"
#include "tests/support/private_net.h"
#include "tests/support/smtp_sink.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kProjectors = 200;
constexpr int kRecipients = 2;
constexpr int kConfirmExist = 10;    // seconds, as the settings file gives it
constexpr int kMailSendTimeout = 10; // seconds, likewise
constexpr double kEchoTimeout = 0.5;
constexpr double kEchoGap = 1.5;
constexpr int kWorkers = 10;
constexpr const char* kMarkPrefix = "alarmpane-started-";

std::string projectorAddress(int i)
{
    return "10.77.0." + std::to_string(i + 2);
}

// Playing Alarmpane: note the start time (steady clock, shared by every
// process of the machine) and how many projectors the list holds, then end.
int playAlarmpane(int argc, char** argv)
{
    std::size_t lines = 0;
    if (argc > 1) {
        std::ifstream list(argv[1], std::ios::binary);
        lines = static_cast<std::size_t>(
            std::count(std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>(), '\n'));
    }
    const auto now = Steady::now().time_since_epoch().count();
    std::ofstream(kMarkPrefix + std::to_string(::getpid())) << now << " " << lines << "\n";
    return 0;
}

// Only loopback may be there: the watch pings and the mail server takes port 25.
bool isolated()
{
    using testsupport::interfaceNames;
    if (interfaceNames() != std::set<std::string>{"lo"} && ::unshare(CLONE_NEWNET) != 0)
        return false;
    return interfaceNames() == std::set<std::string>{"lo"} && testsupport::ip({"link", "set", "lo", "up"}) == 0;
}

// Echo requests to the projectors' subnet as they pass an interface.
class EchoSniffer {
public:
    explicit EchoSniffer(const char* interfaceName)
    {
        fd_ = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
        sockaddr_ll address{};
        address.sll_family = AF_PACKET;
        address.sll_protocol = htons(ETH_P_IP);
        address.sll_ifindex = static_cast<int>(::if_nametoindex(interfaceName));
        ok_ = fd_ >= 0 && address.sll_ifindex > 0 &&
              ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~EchoSniffer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    EchoSniffer(const EchoSniffer&) = delete;
    EchoSniffer& operator=(const EchoSniffer&) = delete;
    bool ok() const { return ok_; }

    struct Seen {
        Steady::time_point at;
        std::string destination;
    };

    // The next echo request to 10.77.0.0/24, or nothing by the deadline.
    std::optional<Seen> next(Steady::time_point deadline)
    {
        unsigned char packet[2048];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
            if (left <= 0ms)
                return std::nullopt;
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            const ssize_t n = ::recv(fd_, packet, sizeof packet, 0);
            const auto at = Steady::now();
            if (n < 20)
                continue;
            const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
            const bool echoRequest =
                packet[9] == IPPROTO_ICMP && static_cast<std::size_t>(n) > header && packet[header] == 8;
            if (!echoRequest || packet[16] != 10 || packet[17] != 77 || packet[18] != 0)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, packet + 16, text, sizeof text);
            return Seen{at, text};
        }
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

bool writeText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Adds or removes the projectors' addresses on the interface in one go.
bool setAddresses(const fs::path& scratch, const char* verb, const char* interfaceName)
{
    std::string batch;
    for (int i = 0; i < kProjectors; ++i)
        batch += std::string("address ") + verb + " " + projectorAddress(i) + "/32 dev " + interfaceName + "\n";
    return writeText(scratch, batch) && testsupport::runProgram({"ip", "-batch", scratch.string()}) == 0;
}

// The earliest start an Alarmpane noted in the folder, with its list's length.
std::optional<std::pair<Steady::time_point, std::size_t>> firstAlarmpane(const fs::path& dir)
{
    std::optional<std::pair<Steady::time_point, std::size_t>> first;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(kMarkPrefix, 0) != 0)
            continue;
        std::ifstream in(entry.path());
        long long ticks = 0;
        std::size_t lines = 0;
        if (!(in >> ticks >> lines))
            continue;
        const Steady::time_point at{Steady::duration(ticks)};
        if (!first || at < first->first)
            first = std::make_pair(at, lines);
    }
    return first;
}

double secondsBetween(Steady::time_point from, Steady::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct Figures {
    double toAlarmpane = 0;
    double toLastMail = 0;
    std::size_t listed = 0;
    std::size_t mails = 0;
};

std::optional<Figures> runOnce(const fs::path& self, const fs::path& watchpost, bool silentServer)
{
    const fs::path dir = fs::temp_directory_path() / ("watch_bench." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(watchpost, dir / "Watchpost");
    fs::copy_file(self, dir / "Alarmpane");
    fs::copy_file("/bin/sleep", dir / "Lumerix Vanta+");
    std::string projectors;
    for (int i = 0; i < kProjectors; ++i) {
        char mac[18];
        std::snprintf(mac, sizeof mac, "00-0b-4c-00-%02x-%02x", i / 256, i % 256);
        projectors += "\"Projector " + std::to_string(i + 1) + "\",\"" + mac + "\",\"" + projectorAddress(i) +
                      "\",\"\",\"Hall\",\"1\",\"0\",\"1\"\r\n";
    }
    writeText(dir / "ProjSetting.csv", projectors);
    writeText(dir / "MailSetting.csv",
              "\"127.0.0.1\",\"watch@example.com\",\"Theft alert\",\"a@example.com\",\"b@example.com\",\"\"\r\n");
    writeText(dir / "Lumerix Vanta+.ini", "LangKind=1\r\nMailSendTimeout=" + std::to_string(kMailSendTimeout) +
                                              "\r\nConfirmExist=" + std::to_string(kConfirmExist) + "\r\n");
    if (!setAddresses(dir / "batch", "add", "vanish0")) {
        std::fprintf(stderr, "watch_bench: cannot give the projectors their addresses\n");
        return std::nullopt;
    }

    testsupport::SmtpScript script;
    script.silent = silentServer;
    testsupport::SmtpSink sink(25, script);
    EchoSniffer onLoopback("lo");
    EchoSniffer onSilentLink("vanish0p");
    if (!sink.ok() || !onLoopback.ok() || !onSilentLink.ok()) {
        std::fprintf(stderr, "watch_bench: cannot listen on port 25 or watch the echoes\n");
        return std::nullopt;
    }

    auto console = platform::Process::start(dir / "Lumerix Vanta+", {"3600"}, {dir, true});
    std::this_thread::sleep_for(100ms);
    auto watch = platform::Process::start(dir / "Watchpost", {}, {dir, true});
    if (!console || !watch) {
        std::fprintf(stderr, "watch_bench: cannot start the console stand-in or Watchpost\n");
        return std::nullopt;
    }

    std::optional<Figures> figures;
    // The first cycle: every projector answers its echo.
    std::set<std::string> answered;
    const auto firstCycleEnd = Steady::now() + 120s;
    while (answered.size() < static_cast<std::size_t>(kProjectors)) {
        const auto seen = onLoopback.next(firstCycleEnd);
        if (!seen)
            break;
        answered.insert(seen->destination);
    }
    if (answered.size() < static_cast<std::size_t>(kProjectors)) {
        std::fprintf(stderr, "watch_bench: only %zu projectors were pinged in the first cycle\n", answered.size());
    } else if (!setAddresses(dir / "batch", "del", "vanish0")) {
        std::fprintf(stderr, "watch_bench: cannot take the projectors' addresses away\n");
    } else if (const auto firstEcho = onSilentLink.next(Steady::now() + 120s); !firstEcho) {
        std::fprintf(stderr, "watch_bench: no echo went to the vanished projectors\n");
    } else {
        const auto firstMiss =
            firstEcho->at + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kEchoTimeout));
        const std::size_t mails = static_cast<std::size_t>(kProjectors * kRecipients);
        // Mails to a silent server end with their time-out: allow for all of
        // them one after the other, well past what any sound build needs.
        const bool allMailed = sink.waitForSessions(mails, std::chrono::seconds(mails * (kMailSendTimeout + 1)));
        const auto lastMail = Steady::now();
        const auto alarmpane = firstAlarmpane(dir);
        if (!alarmpane) {
            std::fprintf(stderr, "watch_bench: Alarmpane was never started\n");
        } else {
            figures = Figures{secondsBetween(firstMiss, alarmpane->first), secondsBetween(firstMiss, lastMail),
                              alarmpane->second, sink.sessions().size()};
            if (!allMailed)
                std::fprintf(stderr, "watch_bench: only %zu of %zu mails came\n", figures->mails, mails);
        }
    }

    console->terminate();
    console->wait();
    // Without its console Watchpost ends by itself once its mails are out.
    const auto endBy = Steady::now() + 60s;
    while (watch->running() && Steady::now() < endBy)
        std::this_thread::sleep_for(50ms);
    if (watch->running()) {
        watch->terminate();
        watch->wait();
    }
    setAddresses(dir / "batch", "del", "vanish0");
    fs::remove_all(dir);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (self.empty())
        return 1;
    if (fs::path(argv[0]).filename() == "Alarmpane")
        return playAlarmpane(argc, argv);

    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    const std::string which = argc > 1 ? argv[1] : "both";
    if (!isolated()) {
        std::fprintf(stderr, "watch_bench: needs a network namespace with only loopback "
                             "(run it through scripts/bench.sh, or as root)\n");
        return 1;
    }
    // The projectors live on a link whose far end drops everything: while
    // their addresses are this machine's own they answer, and once the
    // addresses are gone their echoes leave on the link and are never answered.
    if (!testsupport::addSilentNetwork("vanish0", "10.77.0.1/24")) {
        std::fprintf(stderr, "watch_bench: cannot make the projectors' link\n");
        return 1;
    }

    const double echoTries = (kProjectors + kWorkers - 1) / kWorkers * (3 * kEchoTimeout + 2 * kEchoGap);
    const double goal = kConfirmExist + echoTries + 10;
    std::printf("%d projectors vanish at once, %d recipients each, MailSendTimeout %d s\n", kProjectors, kRecipients,
                kMailSendTimeout);
    std::printf("goal %.1f s = ConfirmExist (%d) + the cycle's echo tries (%.1f) + 10, "
                "from the first missed echo to Alarmpane's start\n",
                goal, kConfirmExist, echoTries);
    bool met = true;
    for (const bool silent : {false, true}) {
        const char* name = silent ? "silent" : "healthy";
        if (which != "both" && which != name)
            continue;
        const auto figures = runOnce(self, VANTA_WATCHPOST_PROGRAM, silent);
        if (!figures) {
            std::printf("%s mail server: no figures\n", name);
            met = false;
            continue;
        }
        std::printf("%s mail server: Alarmpane %.3f s after the first missed echo (%zu listed), ratio %.3f; "
                    "last of %zu mails %.3f s after it\n",
                    name, figures->toAlarmpane, figures->listed, figures->toAlarmpane / goal, figures->mails,
                    figures->toLastMail);
        met = met && figures->toAlarmpane <= goal;
    }
    std::printf("goal %s\n", met ? "met (ratio 1.0 or less)" : "NOT met");
    return 0;
}
