// Shared pieces of the Watchpost tests: a scratch program folder, the
// stand-in Alarmpane, reading back what the stand-ins recorded.
#pragma once

#include "platform/process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace watchtest {

namespace fs = std::filesystem;
using testsupport::waitUntil;

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& file, const std::string& bytes)
{
    const fs::path scratch = file.string() + ".new";
    std::ofstream(scratch, std::ios::binary) << bytes;
    fs::rename(scratch, file); // readers never see half a file
}

// ISO-2022-JP as the system's converter writes it: expected mail bytes never
// come from the code under test.
inline std::string jis(const std::string& utf8)
{
    iconv_t cd = iconv_open("ISO-2022-JP", "UTF-8");
    std::string in = utf8;
    std::string out(in.size() * 4 + 16, '\0');
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<std::size_t>(-1)) << utf8;
    out.resize(out.size() - dstLeft);
    return out;
}

inline fs::path makeScratchFolder(const std::string& stem)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = stem + "-" + std::to_string(::getpid()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Files in `dir` whose names start with `prefix`, sorted by name.
inline std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// What every stand-in Alarmpane recorded, one text per start.
inline std::vector<std::string> standinRecords(const fs::path& dir)
{
    std::vector<std::string> records;
    for (const auto& file : filesStartingWith(dir, "standin-")) {
        if (file.extension() == ".log")
            records.push_back(readFile(file));
    }
    return records;
}

inline void installStandin(const fs::path& dir, const std::string& name)
{
    fs::copy_file(VANTA_ALARMPANE_STANDIN, dir / name, fs::copy_options::overwrite_existing);
}

} // namespace watchtest
