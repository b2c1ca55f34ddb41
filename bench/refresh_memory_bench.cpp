// The console's resident memory over many status refreshes (power, input,
// mute, lamp) of 200 simulated projectors through the real main window, its
// runners and the real library, each refresh started by the window's Refresh
// Status menu item from the window's event loop. Prints the resident set
// (VmRSS) and the heap (in use, and held by the allocator) after each hundred
// refreshes, and the growth of each per refresh after a warm-up. Goal: no
// growth that keeps on. A heap in use that stays flat while the resident set
// creeps up points at memory the allocator or the thread stacks keep, not at
// anything the console holds.
//
// The console and the library run on a fake clock, so their fixed waits take
// no time; the system-kind probe's idle waits are real and kept at their
// shortest (SearchTime 1), about 2.5 s a refresh in all. The window is
// offscreen unless QT_QPA_PLATFORM names another platform (xcb with a display
// and a D-Bus session brings Qt's screen-reader bridge).
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "beamwire/bw_clock.h"
#include "bench/bench_fleet.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/main/main_window.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/window_loop.h"
#include "support/fake_clock.h"
#include "support/linked_beamwire.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <malloc.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr int kDefaultRefreshes = 300;
constexpr int kReportEvery = 100;
constexpr int kWarmUp = 100;

// VmRSS of /proc/self/status in kB; -1 when it cannot be read.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The value of attribute `name` in the first element of `text` from `from`
// on that starts with `element`; 0 when there is none.
long long attributeAfter(const std::string& text, std::size_t from, const std::string& element, const char* name)
{
    const std::size_t at = text.find(element, from);
    if (at == std::string::npos)
        return 0;
    const std::size_t value = text.find(std::string(name) + "=\"", at);
    return value == std::string::npos ? 0 : std::atoll(text.c_str() + value + std::strlen(name) + 2);
}

// The heap over all of the allocator's arenas (the main one and those of
// other threads), from malloc_info: what the program holds in allocated
// blocks, and what the allocator holds from the system for it (free blocks
// it keeps included), in kB.
struct HeapFigures {
    long inUseKb = -1;
    long heldKb = -1;
    int arenas = 0;
};

HeapFigures heapFigures()
{
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* out = ::open_memstream(&buffer, &size);
    if (out == nullptr)
        return {};
    ::malloc_info(0, out);
    std::fclose(out);
    const std::string info(buffer, size);
    std::free(buffer);

    HeapFigures figures;
    for (std::size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1))
        ++figures.arenas;
    // The totals over every arena follow the last arena's own figures.
    const std::size_t last = info.rfind("</heap>");
    const std::size_t totals = last == std::string::npos ? 0 : last;
    const long long system = attributeAfter(info, totals, "<system type=\"current\"", "size");
    const long long mapped = attributeAfter(info, totals, "<total type=\"mmap\"", "size");
    const long long freeFast = attributeAfter(info, totals, "<total type=\"fast\"", "size");
    const long long freeRest = attributeAfter(info, totals, "<total type=\"rest\"", "size");
    figures.inUseKb = static_cast<long>((system - freeFast - freeRest + mapped) / 1024);
    figures.heldKb = static_cast<long>((system + mapped) / 1024);
    return figures;
}

struct Sample {
    int refresh = 0;
    long rssKb = 0;
    HeapFigures heap;
};

Sample sampleAfter(int refresh)
{
    return {refresh, residentKb(), heapFigures()};
}

// "VmRSS ... kB; heap in use ... kB, held ... kB in ... arenas"
std::string describe(const Sample& s)
{
    char text[160];
    std::snprintf(text, sizeof text, "VmRSS %ld kB; heap in use %ld kB, held %ld kB in %d arenas", s.rssKb,
                  s.heap.inUseKb, s.heap.heldKb, s.heap.arenas);
    return text;
}

double perRefresh(long from, long to, int refreshes)
{
    return static_cast<double>(to - from) / refreshes;
}

// The fleet runs in a process of its own, so the figures are the console's
// alone, as they are for a console talking to real projectors. Forked before
// the console starts a thread; the child serves until the console closes its
// end of the socket.
class FleetProcess {
public:
    // False, with the reason on stderr, when the fleet could not start.
    bool start()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            std::perror("socketpair");
            return false;
        }
        child_ = ::fork();
        if (child_ < 0) {
            std::perror("fork");
            return false;
        }
        if (child_ == 0) {
            ::close(ends[0]);
            serve(ends[1]);
        }
        ::close(ends[1]);
        link_ = ends[0];
        char ready = 0;
        return ::read(link_, &ready, 1) == 1 && ready == 1;
    }

    ~FleetProcess()
    {
        if (link_ >= 0)
            ::close(link_);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }

private:
    [[noreturn]] static void serve(int link)
    {
        std::vector<std::unique_ptr<projsim::TcpProjector>> fleet;
        const char ready =
            benchfleet::startFleet(fleet, kProjectors, false, [](projsim::ProjectorState& s) { s.power = 1; }) ? 1 : 0;
        [[maybe_unused]] const ssize_t sent = ::write(link, &ready, 1);
        char byte = 0;
        while (ready == 1 && ::read(link, &byte, 1) > 0) {}
        for (auto& projector : fleet)
            projector->stop();
        ::_exit(0);
    }

    pid_t child_ = -1;
    int link_ = -1;
};

} // namespace

int main(int argc, char** argv)
{
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : kDefaultRefreshes;
    if (refreshes < 1) {
        std::fprintf(stderr, "usage: %s [refreshes]\n", argv[0]);
        return 2;
    }
    FleetProcess fleet;
    if (!fleet.start())
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    char dir[] = "/tmp/vanta-memory-bench-XXXXXX";
    if (!benchfleet::enterScratchFolder(dir))
        return 1;

    {
        std::ofstream file("ProjSetting.csv", std::ios::binary);
        for (int row = 0; row < kProjectors; ++row) {
            file << "\"P" << row + 1 << "\",\"" << benchfleet::macOf(row) << "\",\"" << benchfleet::addressOf(row)
                 << "\",\"\",\"\",\"0\",\"0\",\"0\"\r\n";
        }
    }

    testsupport::FakeClock clock;
    vanta::setClockForTesting(&clock);
    beamwire::setClockForTesting(&clock);
    vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    vanta::settings().SearchTime = 1;
    setIniInfo(1, 1);
    vanta::registerPasswordCallbacks();
    vanta::QtMessageBoxService boxes;
    vanta::setMessageBoxService(&boxes);
    vanta::WindowLoopScope loop;
    vanta::resetConsoleState();
    vanta::initProjInfoTbl(vanta::state().ProjInfoTbl);
    vanta::initLampChkList(vanta::state().LampChkList);
    vanta::state().FirstReload = true;
    vanta::state().OperateEnable = true;

    vanta::Main window;
    window.SetCaptionEn();
    window.connectCommand(vanta::Command::MenuReload, [] { vanta::MenuReload_Click(); });
    auto* menuReload = window.findChild<QAction*>(QStringLiteral("MenuReload"));
    if (menuReload == nullptr) {
        std::fprintf(stderr, "the main window has no MenuReload item\n");
        return 1;
    }
    window.show();
    window.DispProjList();

    std::printf("%d status refreshes of %d projectors through the main window (%s)\n", refreshes, kProjectors,
                qPrintable(QGuiApplication::platformName()));
    const Sample start = sampleAfter(0);
    std::printf("before the first refresh: %s\n", describe(start).c_str());

    // Each refresh is its own event of the window's loop, as the command's
    // is: what the loop finishes off between two (deferred deletes, posted
    // events) is finished before the next starts.
    const int warmUp = std::min(kWarmUp, refreshes / 2);
    Sample afterWarmUp = start;
    Sample last = start;
    int done = 0;
    const auto begun = std::chrono::steady_clock::now();
    std::function<void()> next = [&] {
        menuReload->trigger();
        ++done;
        if (done == warmUp)
            afterWarmUp = sampleAfter(done);
        if (done % kReportEvery == 0 || done == refreshes) {
            last = sampleAfter(done);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            // A screen-reader bridge turns accessibility on once it has
            // reached the desktop's bus.
            std::printf("after refresh %d: %s (%.0f s, accessibility %s)\n", last.refresh, describe(last).c_str(),
                        seconds, QAccessible::isActive() ? "active" : "not active");
            std::fflush(stdout);
        }
        if (done == refreshes)
            QCoreApplication::quit();
        else
            QTimer::singleShot(0, &window, next);
    };
    QTimer::singleShot(0, &window, next);
    QApplication::exec();

    // The last refresh's own figures: what the end of the loop does after it
    // is no part of the refreshes.
    const Sample& end = last;
    const int measured = end.refresh - afterWarmUp.refresh;
    if (measured > 0) {
        std::printf("growth per refresh after %d warm-up refreshes (%d measured): VmRSS %.3f kB, heap in use %.3f kB, "
                    "heap held %.3f kB (goal: no growth that keeps on)\n",
                    afterWarmUp.refresh, measured, perRefresh(afterWarmUp.rssKb, end.rssKb, measured),
                    perRefresh(afterWarmUp.heap.inUseKb, end.heap.inUseKb, measured),
                    perRefresh(afterWarmUp.heap.heldKb, end.heap.heldKb, measured));
    }
    int on = 0;
    for (int row = 0; row < kProjectors; ++row)
        on += vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].cur.power == 1 ? 1 : 0;
    std::printf("last refresh: %d of %d projectors on, %d rows in the list\n", on, kProjectors, window.rowCount());

    vanta::setMessageBoxService(nullptr);
    beamwire::setClockForTesting(nullptr);
    vanta::setClockForTesting(nullptr);
    std::filesystem::remove_all(dir);
    return 0;
}
