// Saves a picture of a message box shown while the projector search does not
// read ./DevRangeSetting.csv, for a look by eye. WHAT stands under the name:
// "link" (a link to a file of ranges), "unreadable" (a file the console may
// not read) or "longline" (a file whose second line is longer than 1023
// characters). STEP: "open" opens the detection ranges window (the box it
// opens with), "save" presses its OK (the save's box), "search" runs the
// projector search (its one box; the library is a stand-in that finds
// nothing).
// Usage: detect_range_box_shot LANG WHAT-STEP OUT.png (LANG 0 Japanese, 1
// English). Runs in a scratch working directory.
#include "console/core/console_state.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/projector_search.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/detect_range_window.h"
#include "shot_boxes.h"
#include "shot_common.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string box;
    std::string out;
    if (!shot::readArgs(argc, argv, "detect_range_box_shot", "(link|unreadable|longline)-(open|save|search)", lang, box,
                        out))
        return 2;
    const std::size_t dash = box.find('-');
    const std::string what = box.substr(0, dash);
    const std::string step = dash == std::string::npos ? "" : box.substr(dash + 1);
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    const std::string ranges = "1,192,168,0,1,254\r\n";
    if (what == "link") {
        std::ofstream("ranges.csv", std::ios::binary) << ranges;
        std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv");
    } else if (what == "unreadable") {
        std::ofstream("DevRangeSetting.csv", std::ios::binary) << ranges;
        std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms::none);
    } else {
        std::ofstream("DevRangeSetting.csv", std::ios::binary)
            << ranges << "0,,,,,," << std::string(1100, 'n') << "\r\n";
    }
    shot::dropReadOverride();

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);

    // The box is modal: the picture is taken from inside its own loop. The
    // box the window opens with is closed unseen before its OK is pressed.
    std::unique_ptr<vanta::frmDeviceRange> window;
    int passOver = step == "save" ? 1 : 0;
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == window.get())
            return;
        if (passOver > 0) {
            --passOver;
            shown->close();
            return;
        }
        timer.stop();
        status = shown->grab().save(QString::fromStdString(out)) ? 0 : 1;
        shown->close();
    });
    timer.start();
    if (step == "open" || step == "save") {
        window = std::make_unique<vanta::frmDeviceRange>([] {});
        window->show();
        if (step == "save")
            window->findChild<QPushButton*>(QStringLiteral("BtnSet"))->click();
    } else {
        vanta::BeamwireApi& api = vanta::beamwireApi();
        api.setDataXportInfo = [](const XportInfo*) -> int32_t { return 0; };
        api.searchProjector = [](int32_t, int32_t* found) -> int32_t {
            *found = 0;
            return 0;
        };
        api.getDataXportInfo = [](XportInfo* info) -> int32_t {
            *info = XportInfo{};
            return 0;
        };
        vanta::runProjectorSearch({});
    }
    if (status == 0)
        std::cout << out << '\n';
    return status;
}
