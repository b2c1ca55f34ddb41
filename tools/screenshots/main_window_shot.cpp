// Shows the main window with a dozen projectors in mixed states and saves a
// picture of it, for a look by eye. Usage: main_window_shot LANG OUT.png
// (LANG 0 Japanese, 1 English). Runs in a scratch working directory.
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/ui/line_colors.h"
#include "console/main/main_window.h"
#include "shot_common.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

struct Sample {
    const char* name;
    const char* group;
    const char* theft;
    int power, input, mute;
    const char* lamp;
};

// A fleet with every look the list has: on and off, each input, mute on,
// no answer with and without the theft check, a failed command, a lamp
// warning, not ready, and a projector never reached.
const Sample kFleet[] = {
    {"Hall-Left", "Hall", "1", 1, 0, 1, "012345"}, {"Hall-Right", "Hall", "1", 1, 1, 0, "001200"},
    {"Hall-Rear", "Hall", "1", -13, -13, -13, ""}, {"Lab-1", "Lab", "0", -13, -13, -13, ""},
    {"Lab-2", "Lab", "1", 1, -11, 1, "000530"},    {"Lab-3", "Lab", "1", -14, 2, 1, "250000"},
    {"Room 101", "", "1", 0, 3, 1, "000010"},      {"Room 102", "", "1", 1, 4, 1, "004500"},
    {"Room 103", "", "0", -10, 5, -10, "000000"},  {"Library", "", "1", 1, 6, 1, "010101"},
    {"Foyer", "Hall", "1", -1, -1, -1, ""},        {"Gym", "", "1", 0, 2, 1, "003015"},
};

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "main_window_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    {
        std::ofstream file("ProjSetting.csv", std::ios::binary);
        int i = 0;
        for (const Sample& s : kFleet) {
            ++i;
            char mac[32];
            std::snprintf(mac, sizeof mac, "00-80-91-3a-00-%02x", i);
            file << '"' << s.name << "\",\"" << mac << "\",\"192.168.10." << 10 + i * 7 << "\",\"\",\"" << s.group
                 << "\",\"" << (i % 3 ? "1" : "0") << "\",\"0\",\"" << s.theft << "\"\r\n";
        }
    }

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::resetLineColorTbl();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    auto& tbl = vanta::state().ProjInfoTbl;
    int row = 0;
    for (const Sample& s : kFleet) {
        vanta::ProjInfo& info = tbl[static_cast<std::size_t>(row)];
        info.prev.power = 1;
        info.cur.power = static_cast<std::int16_t>(s.power);
        info.cur.input = static_cast<std::int16_t>(s.input);
        info.cur.mute = static_cast<std::int16_t>(s.mute);
        info.cur.lampTime = s.lamp;
        ++row;
    }
    // A lamp warning found by the power query for Room 102 (row 7).
    vanta::state().LampChkList[0].cur.number[7] = 7;
    vanta::state().LampChkList[0].cur.code[7] = -14;

    vanta::Main window;
    if (lang == 0)
        window.SetCaptionJp();
    else
        window.SetCaptionEn();
    window.addGroupFilterItem("Hall");
    window.addGroupFilterItem("Lab");
    window.showErrorWindow(true);
    window.DispProjList();
    window.selectGroupFilter(0);
    window.appendErrorWindowText(
        "2026/12/14 09:00:05 Hall-Rear :: " +
        std::string(lang == 0 ? "ソケット接続できていません" : "Cannot make connection to socket.") + "\r\n");
    window.appendErrorWindowText("2026/12/14 09:00:07 Lab-2 :: [" +
                                 std::string(lang == 0 ? "入力切替状態取得" : "Input Status") + "] " +
                                 (lang == 0 ? "Lumerix で確認してください" : "Please check Lumerix.") + "\r\n");
    window.setStatusText(lang == 0 ? "完了" : "Done");
    window.setRowSelected(2, true);
    window.show();
    return shot::grabWhenSettled(window, out);
}
