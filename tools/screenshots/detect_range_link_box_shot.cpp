// Presses OK in the detection ranges window while ./DevRangeSetting.csv is a
// link and saves a picture of the message box the save ends with, for a look
// by eye. Usage: detect_range_link_box_shot LANG OUT.png (LANG 0 Japanese,
// 1 English). Runs in a scratch working directory.
#include "console/core/console_state.h"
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
#include <string>

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "detect_range_link_box_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    std::ofstream("ranges.csv", std::ios::binary) << "1,192,168,0,1,254\r\n";
    std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv");

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);
    vanta::frmDeviceRange window([] {});
    window.show();

    // The box is modal: the picture is taken from inside its own loop.
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == &window)
            return;
        timer.stop();
        status = box->grab().save(QString::fromStdString(out)) ? 0 : 1;
        box->close();
    });
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("BtnSet"))->click();
    if (status == 0)
        std::cout << out << '\n';
    return status;
}
