// The console's resident memory over many status refreshes (power, input,
// mute, lamp) of 200 simulated projectors through the real main window
// (offscreen), its runners and the real library, each refresh started as the
// Refresh Status command starts it, from the window's event loop. Prints the
// resident set (VmRSS) and the bytes the heap hands out after each hundred
// refreshes, and the growth per refresh after a warm-up. Goal: no growth that
// keeps on.
//
// The console and the library run on a fake clock, so their fixed waits take
// no time; the system-kind probe's idle waits are real and kept at their
// shortest (SearchTime 1), about 2 s a refresh. The second argument,
// "accessible", makes Qt's accessibility machinery active in the process, as
// a screen-reader bridge does.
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
#include <QApplication>
#include <QTimer>

#include <malloc.h>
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
constexpr int kReportEvery = 10;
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

// Bytes the heap has handed out and not had back (small blocks and mapped
// ones), in kB.
long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

struct Sample {
    int refresh = 0;
    long rssKb = 0;
    long heapKb = 0;
};

Sample sampleAfter(int refresh)
{
    return {refresh, residentKb(), heapInUseKb()};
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
    const bool accessible = argc > 2 && std::strcmp(argv[2], "accessible") == 0;
    if (refreshes < 1) {
        std::fprintf(stderr, "usage: %s [refreshes] [accessible]\n", argv[0]);
        return 2;
    }
    FleetProcess fleet;
    if (!fleet.start())
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (accessible)
        QAccessible::setActive(true);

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
    window.show();
    window.DispProjList();

    // Active also when a screen-reader bridge of the desktop turned it on.
    std::printf("%d status refreshes of %d projectors through the main window (%s), accessibility %s\n", refreshes,
                kProjectors, qPrintable(QGuiApplication::platformName()),
                QAccessible::isActive() ? "active" : "not active");
    std::fflush(stdout);
    const Sample start = sampleAfter(0);
    std::printf("before the first refresh: VmRSS %ld kB, heap in use %ld kB\n", start.rssKb, start.heapKb);

    // Each refresh is its own event of the window's loop, as the command's
    // is: what the loop finishes off between two (deferred deletes, posted
    // events) is finished before the next starts.
    const int warmUp = std::min(kWarmUp, refreshes / 2);
    Sample afterWarmUp = start;
    int done = 0;
    const auto begun = std::chrono::steady_clock::now();
    std::function<void()> next = [&] {
        vanta::MenuReload_Click();
        ++done;
        if (done == warmUp)
            afterWarmUp = sampleAfter(done);
        if (done % kReportEvery == 0 || done == refreshes) {
            const Sample s = sampleAfter(done);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            std::printf("after refresh %d: VmRSS %ld kB, heap in use %ld kB (%.0f s)\n", s.refresh, s.rssKb, s.heapKb,
                        seconds);
            std::fflush(stdout);
        }
        if (done == refreshes)
            QCoreApplication::quit();
        else
            QTimer::singleShot(0, &window, next);
    };
    QTimer::singleShot(0, &window, next);
    QApplication::exec();

    const Sample end = sampleAfter(done);
    const int measured = end.refresh - afterWarmUp.refresh;
    if (measured > 0) {
        std::printf("growth per refresh after %d warm-up refreshes (%d measured): VmRSS %.3f kB, heap in use "
                    "%.3f kB (goal: no growth that keeps on)\n",
                    afterWarmUp.refresh, measured, static_cast<double>(end.rssKb - afterWarmUp.rssKb) / measured,
                    static_cast<double>(end.heapKb - afterWarmUp.heapKb) / measured);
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
