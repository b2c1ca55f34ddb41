// How long the console's window goes without answering during one full
// status refresh (power, input, 500 ms, mute, lamp) of 200 simulated
// projectors, 20 of which never accept a connection, through the real main
// window, runners and library. A probe thread posts an event to the window's
// thread every 2 ms; the longest time one waited to be handled is the
// longest stretch in which the window's event loop did not answer. Goal:
// under 100 ms. The refresh itself takes as long as the 15 s connect
// time-outs of the silent projectors make it.
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/main/main_window.h"
#include "console/widgets/msgbox.h"
#include "console/widgets/window_loop.h"
#include "projsim/tcp_projector.h"
#include "tests/support/deaf_listener.h"
#include "tests/support/linked_beamwire.h"

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr int kSilentEvery = 10; // rows 9, 19, ... 199: 20 projectors never accept
constexpr auto kProbeEvery = std::chrono::milliseconds(2);
constexpr double kGoalMs = 100;

using Clock = std::chrono::steady_clock;

std::string addressOf(int row)
{
    return "127.0.0." + std::to_string(row + 2);
}

bool silent(int row)
{
    return row % kSilentEvery == kSilentEvery - 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    char dir[] = "/tmp/vanta-window-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        std::perror("working folder");
        return 1;
    }

    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet;
    std::vector<std::unique_ptr<testsupport::DeafListener>> deaf;
    std::ofstream file("ProjSetting.csv", std::ios::binary);
    for (int row = 0; row < kProjectors; ++row) {
        const std::string address = addressOf(row);
        char mac[32];
        std::snprintf(mac, sizeof mac, "00-0b-4c-02-%02x-%02x", row / 256, row % 256);
        file << "\"P" << row + 1 << "\",\"" << mac << "\",\"" << address << "\",\"\",\"\",\"0\",\"0\",\"0\"\r\n";
        if (silent(row)) {
            deaf.push_back(std::make_unique<testsupport::DeafListener>(address, projsim::kOldSystemPort));
            if (!deaf.back()->deaf()) {
                std::fprintf(stderr, "cannot make %s deaf\n", address.c_str());
                return 1;
            }
            continue;
        }
        auto projector = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{address, false, 0});
        std::string error;
        if (!projector->start(&error)) {
            std::fprintf(stderr, "cannot start the projector on %s: %s\n", address.c_str(), error.c_str());
            return 1;
        }
        projector->editState([](projsim::ProjectorState& s) { s.power = 1; });
        fleet.push_back(std::move(projector));
    }
    file.close();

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

    vanta::Main window;
    window.SetCaptionEn();
    window.show();
    window.DispProjList();

    // The probe: each posted event carries the time it was posted.
    QObject receiver;
    std::atomic<bool> probing{true};
    std::atomic<long long> longestUs{0};
    std::atomic<long long> longestAtUs{0}; // when that event was posted
    Clock::time_point refreshStart{};
    std::atomic<long> answered{0};
    std::thread probe([&] {
        while (probing.load()) {
            const auto posted = Clock::now();
            QMetaObject::invokeMethod(
                &receiver,
                [&, posted] {
                    const long long waited =
                        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - posted).count();
                    if (waited > longestUs.load()) {
                        longestUs.store(waited);
                        longestAtUs.store(
                            std::chrono::duration_cast<std::chrono::microseconds>(posted - refreshStart).count());
                    }
                    ++answered;
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(kProbeEvery);
        }
    });

    double refreshSeconds = 0;
    // The window's first paint of its 200 rows is the start-up's: the refresh
    // starts once it is done.
    QTimer::singleShot(500, &window, [&] {
        longestUs.store(0);
        answered.store(0);
        const auto start = Clock::now();
        refreshStart = start;
        vanta::refreshAllStatus();
        refreshSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        QCoreApplication::quit();
    });
    QApplication::exec();
    probing.store(false);
    probe.join();

    int on = 0;
    int unreachable = 0;
    for (int row = 0; row < kProjectors; ++row) {
        const vanta::ProjState& cur = vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].cur;
        on += cur.power == 1 ? 1 : 0;
        unreachable += cur.power == ST_NO_ANSWER ? 1 : 0;
    }
    const double longestMs = static_cast<double>(longestUs.load()) / 1000.0;
    std::printf("full refresh of %d projectors (%d never accept a connection): %.3f s; %d on, %d without answer\n",
                kProjectors, kProjectors / kSilentEvery, refreshSeconds, on, unreachable);
    std::printf("window's event loop: %ld probes answered; longest stretch without answering %.1f ms, "
                "%.3f s into the refresh (goal under %.0f ms, ratio %.2f)\n",
                answered.load(), longestMs, static_cast<double>(longestAtUs.load()) / 1e6, kGoalMs,
                longestMs / kGoalMs);

    vanta::setMessageBoxService(nullptr);
    for (auto& projector : fleet)
        projector->stop();
    std::filesystem::remove_all(dir);
    return 0;
}
