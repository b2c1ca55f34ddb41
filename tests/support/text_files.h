// Whole-file reads and writes for tests that check the bytes a program leaves.
#pragma once

#include "support/wait_until.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of a file another process writes a line to, once the line is
// whole: a shell's `echo … > file` creates the file before it writes, so a
// reader that only waits for the file can find it empty. Whatever stands
// after about three seconds otherwise.
inline std::string readWhenLineEnds(const std::filesystem::path& path)
{
    std::string text;
    waitUntil(
        [&] {
            text = readFile(path);
            return !text.empty() && text.back() == '\n';
        },
        std::chrono::seconds(3));
    return text;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace testsupport
