// Saves a picture of the message box shown while ./DevRangeSetting.csv is a
// link, for a look by eye: "save" presses OK in the detection ranges window
// (the save's box), "search" runs the projector search (its one box saying
// the ranges were not read; the library is a stand-in that finds nothing).
// Usage: detect_range_link_box_shot LANG save|search OUT.png (LANG 0
// Japanese, 1 English). Runs in a scratch working directory.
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
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "detect_range_link_box_shot", "save|search", lang, which, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    std::ofstream("ranges.csv", std::ios::binary) << "1,192,168,0,1,254\r\n";
    std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv");

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);
    std::unique_ptr<vanta::frmDeviceRange> window;
    if (which == "save") {
        window = std::make_unique<vanta::frmDeviceRange>([] {});
        window->show();
    }

    // The box is modal: the picture is taken from inside its own loop.
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == window.get())
            return;
        timer.stop();
        status = box->grab().save(QString::fromStdString(out)) ? 0 : 1;
        box->close();
    });
    timer.start();
    if (window) {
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
