// Runs each test in a fresh temporary working directory (the console's data
// files are relative to it) with the start-up settings and state, and a fake
// window side installed.
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "support/fake_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

class TempCwdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/vanta-core-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
        vanta::settings() = vanta::Settings{};
        vanta::resetConsoleState();
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    static void writeFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    FakeUi ui;
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

} // namespace testsupport
