// Saves a picture of the message box the start-up shows when a folder stands
// under the name of ./ScheSetting.csv ("schedule") or ./ProjSetting.csv
// ("projectors"), for a look by eye. Usage: start_file_box_shot LANG
// schedule|projectors OUT.png (LANG 0 Japanese, 1 English). Prints the path,
// then the box's buttons: caption, name as a screen reader reads it, whether
// Tab reaches it, and which one Enter presses. Runs in a scratch working
// directory.
#include "console/core/files/data_files.h"
#include "shot_boxes.h"
#include "shot_common.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "start_file_box_shot", "schedule|projectors", lang, which, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    const bool schedule = which == "schedule";
    std::filesystem::create_directory(schedule ? "ScheSetting.csv" : "ProjSetting.csv");

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);

    // The box is modal: the picture is taken from inside its own loop.
    const shot::FirstBoxPicture picture(out);
    if (schedule)
        vanta::ReadScheSetting();
    else
        vanta::ConvertProjCsv();
    return picture.status();
}
