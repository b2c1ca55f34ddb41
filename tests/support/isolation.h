// Runs one test in a pid and network namespace of its own, for tests that
// touch machine-wide names: process names, port 25, the instance lock.
//
// The test re-runs its own binary under `unshare --pid --fork --mount-proc
// --net`, filtered to itself; inside, only loopback exists and /proc shows
// only the test's own processes. Usage, first thing in a test body:
//
//     if (testsupport::runIsolated()) return;  // outer run: done (result checked)
//
// The inner run falls through and does the real work. Needs root.
#pragma once

#include "support/private_net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline constexpr const char* kIsolationVariable = "VANTA_ISOLATED_MARK";

inline bool insideIsolation()
{
    return std::getenv(kIsolationVariable) != nullptr;
}

// Outer run: starts the isolated copy, expects it to pass, returns true.
// Inner run: brings loopback up, leaves the mark, returns false.
inline bool runIsolated()
{
    if (insideIsolation()) {
        std::ofstream(std::getenv(kIsolationVariable)) << "ran\n";
        EXPECT_EQ(ip({"link", "set", "lo", "up"}), 0);
        return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const auto mark = std::filesystem::temp_directory_path() /
                      ("vanta-isolated-" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove(mark);
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    ::setenv(kIsolationVariable, mark.c_str(), 1);
    const int rc = runProgram(
        {"unshare", "--pid", "--fork", "--mount-proc", "--net", self.string(), "--gtest_filter=" + name}, false);
    ::unsetenv(kIsolationVariable);
    const bool ran = std::filesystem::exists(mark);
    std::filesystem::remove(mark);
    if (!ran && rc != 0) {
        GTEST_MESSAGE_("cannot make a pid and network namespace (needs root)", ::testing::TestPartResult::kSkip);
        return true;
    }
    EXPECT_TRUE(ran) << "the isolated run did not reach the test";
    EXPECT_EQ(rc, 0) << "the isolated run of " << name << " failed (its output is above)";
    return true;
}

} // namespace testsupport
