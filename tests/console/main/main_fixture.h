// A main window in a scratch working directory, with a projector file the test
// writes, the console state reset, message boxes recorded and the library's
// hand-over of the device list captured.
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/ui/line_colors.h"
#include "console/main/main_window.h"
#include "main_controls.h"
#include "support/fake_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace maintest {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "console_main_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down during static destruction crashes in
    // its input-device registry.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// What the builders last handed to the library.
struct Captured {
    int calls = 0;
    XportInfo xport{};
};
inline Captured& captured()
{
    static Captured c;
    return c;
}
inline int32_t captureXport(const XportInfo* info)
{
    ++captured().calls;
    captured().xport = *info;
    return 0;
}
inline uint32_t ipToInt(const char* text)
{
    return inet_addr(text);
}

// One projector line: name, MAC, IP, group, mail flag, theft flag.
struct Proj {
    std::string name;
    std::string mac;
    std::string ip;
    std::string group;
    std::string mail = "1";
    std::string theft = "1";
};

// `count` projectors without a group: "P0" with MAC 00-00-00-00-00-00 and
// address 10.0.1.1, "P1" with ...-01 and 10.0.1.2, and so on (up to 100).
inline std::vector<Proj> ungroupedFleet(int count)
{
    std::vector<Proj> fleet;
    for (int i = 0; i < count; ++i) {
        char mac[32];
        std::snprintf(mac, sizeof mac, "00-00-00-00-00-%02d", i);
        fleet.push_back({"P" + std::to_string(i), mac, "10.0.1." + std::to_string(i + 1), ""});
    }
    return fleet;
}

inline std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

class MainFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        char tmpl[] = "/tmp/mainwin_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        vanta::resetConsoleState();
        vanta::resetLineColorTbl();
        vanta::settings().LangKind = 1;
        captured() = {};
        vanta::beamwireApi() = {};
        vanta::beamwireApi().setDataXportInfo = &captureXport;
        vanta::beamwireApi().cngIpStrToInt = &ipToInt;
    }

    void TearDown() override
    {
        main.reset();
        vanta::beamwireApi() = {};
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }

    void writeRaw(const std::string& text)
    {
        std::ofstream out("ProjSetting.csv", std::ios::binary | std::ios::trunc);
        out << text;
    }

    void writeProjectors(const std::vector<Proj>& projs)
    {
        std::string text;
        for (const Proj& p : projs) {
            text += quoted(p.name) + "," + quoted(p.mac) + "," + quoted(p.ip) + ",\"\"," + quoted(p.group) + "," +
                    quoted(p.mail) + ",\"0\"," + quoted(p.theft) + "\r\n";
        }
        writeRaw(text);
    }

    // Start-up's order: captions, the groups, the list, then filter "All".
    void openWindow(int langKind = 1, const std::vector<std::string>& groups = {})
    {
        vanta::settings().LangKind = static_cast<std::int16_t>(langKind);
        main = std::make_unique<vanta::Main>();
        if (langKind == 0)
            main->SetCaptionJp();
        else
            main->SetCaptionEn();
        for (const std::string& g : groups)
            main->addGroupFilterItem(g);
        main->DispProjList();
        main->selectGroupFilter(0);
    }

    MainControls ctl() const { return MainControls(*main); }

    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int p = 1; p <= main->rowCount(); ++p)
            out.push_back(main->cellText(p, col));
        return out;
    }

    int positionOf(const std::string& mac) const
    {
        for (int p = 1; p <= main->rowCount(); ++p) {
            if (main->cellText(p, vanta::ColMac) == mac)
                return p;
        }
        return 0;
    }

    vanta::ProjState& cur(int row) { return vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].cur; }
    vanta::ProjState& prev(int row) { return vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].prev; }

    testsupport::FakeUi ui;
    std::unique_ptr<vanta::Main> main;

private:
    std::filesystem::path dir_;
    std::filesystem::path oldDir_;
};

} // namespace maintest
