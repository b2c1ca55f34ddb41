// Shared pieces of the end-to-end runs: a scratch program folder laid out as
// the installed console's, and a bounded real-time wait.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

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

} // namespace e2e
