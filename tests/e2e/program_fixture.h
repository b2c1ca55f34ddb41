// The shared fixture of the end-to-end runs: a scratch program folder laid out
// as the installed console's, the console started from it as a desktop entry
// starts it, its polite end, and the display its window shows on. Every test
// runs alone in a pid and network namespace of its own (see
// support/isolation.h): the set-up and clean-up happen only in that inner
// run, so the process names they look for are the test's own.
#pragma once

#include "platform/process.h"
#include "support/isolation.h"
#include "support/text_files.h"
#include "support/wait_until.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::waitUntil;

// A fresh folder holding copies of the console, its libraries and the watch
// programs, so each run has its own settings, lock and list files.
inline fs::path makeProgramFolder()
{
    std::string pattern = (fs::temp_directory_path() / "vanta-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return {};
    }
    const fs::path dir = pattern;
    fs::copy_file(VANTA_CONSOLE_PROGRAM, dir / "Lumerix Vanta+");
    fs::copy_file(VANTA_WATCHPOST_PROGRAM, dir / "Watchpost");
    fs::copy_file(VANTA_ALARMPANE_PROGRAM, dir / "Alarmpane");
    for (const char* lib : {"libbeamwire.so", "libhashgate.so"})
        fs::copy_file(fs::path(VANTA_PROGRAM_DIR) / lib, dir / lib);
    return dir;
}

inline std::size_t runningCount(const char* program)
{
    return platform::findProcessesByName(program).size();
}

// The fixture, over a plain or a parameterized test (`Base`). A test body
// starts with `if (testsupport::runIsolated()) return;` as usual.
template <typename Base = ::testing::Test> class ProgramTest : public Base {
protected:
    void SetUp() override
    {
        if (!testsupport::insideIsolation())
            return;
        dir_ = makeProgramFolder();
        ASSERT_FALSE(dir_.empty());
    }

    void TearDown() override
    {
        if (!testsupport::insideIsolation())
            return;
        if (console_) {
            console_->terminate();
            console_->wait();
        }
        // What the console left behind is no part of the next test: a watch
        // still ending, an alert that would stay open for ten minutes.
        for (const char* program : {"Watchpost", "Alarmpane"})
            for (const pid_t pid : platform::findProcessesByName(program))
                ::kill(pid, SIGKILL);
        display_.reset();
        fs::remove_all(dir_);
    }

    void writeProgramFile(const std::string& name, const std::string& text) const
    {
        testsupport::writeFile(dir_ / name, text);
    }
    std::string readProgramFile(const std::string& name) const { return testsupport::readFile(dir_ / name); }

    // DevRangeSetting.csv as the ranges window writes it, none of its sixteen
    // ranges ticked: the search probes nothing beyond the broadcast.
    void writeNoDetectionRanges() const
    {
        std::string ranges;
        for (int i = 0; i < 16; ++i)
            ranges += "0,127,0,0,1,1\r\n";
        writeProgramFile("DevRangeSetting.csv", ranges);
    }

    // The console of the program folder, started from another folder as a
    // desktop entry starts it: it works in its own all the same.
    std::optional<platform::Process> launchConsole() const
    {
        return platform::Process::start(dir_ / "Lumerix Vanta+", {}, {fs::path("/"), true});
    }

    // Starts the console as console_ and waits, within `watchLimit`, for the
    // one theft watch it starts beside it. The watch starts during the
    // start-up, after the console has taken charge of end requests, so a
    // SIGTERM from then on meets the console's own end.
    void startConsole(std::chrono::milliseconds watchLimit = 30s)
    {
        console_ = launchConsole();
        ASSERT_TRUE(console_);
        ASSERT_TRUE(waitUntil([] { return runningCount("Watchpost") == 1; }, watchLimit))
            << "the theft watch did not start";
    }

    // Ends the console as `kill` does: it must end within `bound` with exit
    // code 0, and the theft watch within `watchBound` after it.
    void endWithSigterm(std::chrono::milliseconds bound, std::chrono::milliseconds watchBound = 5s)
    {
        ASSERT_TRUE(console_);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(console_->terminate(SIGTERM));
        const bool ended = waitUntil([&] { return !console_->running(); }, bound);
        std::printf("ended %.3f s after SIGTERM\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ASSERT_TRUE(ended) << "still running " << std::chrono::duration_cast<std::chrono::seconds>(bound).count()
                           << " s after SIGTERM";
        EXPECT_EQ(console_->wait(), 0);
        console_.reset();
        EXPECT_TRUE(waitUntil([] { return runningCount("Watchpost") == 0; }, watchBound))
            << "the theft watch outlived the console";
    }

    // The programs started after this show their windows on a virtual X
    // display of the test's own when `xvfb`, else offscreen.
    void useDisplay(bool xvfb)
    {
        if (!xvfb) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            return;
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->start()) << "Xvfb did not start";
        ::setenv("DISPLAY", display_->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    fs::path dir_;
    std::optional<platform::Process> console_;
    std::unique_ptr<VirtualDisplay> display_;
};

} // namespace e2e
