// Saves a picture of the box a configuration window shows when its change
// needs the file as it was kept beside it first (the file holds a line after
// an empty line, which the rewrite leaves out) and a folder stands where that
// copy goes, for a look by eye. Usage: copy_box_shot LANG BOX OUT.png (LANG 0
// Japanese, 1 English). BOX:
//   projector   the projector window's Save of the projector "Room 101",
//       with a folder at ./ProjSetting.csv.bak
//   group-add, group-save   the group window adding "Room" or saving "Hall"
//       under its own name, with a folder at ./ScheSetting.csv.bak
//   group-rename   the group window renaming "Hall", whose projectors
//       ProjSetting.csv holds, to "Hall2", with a folder at
//       ./ProjSetting.csv.bak: refused before anything is asked or written
// Prints the path, then the box's buttons: caption, name as a screen reader
// reads it, whether Tab reaches it, and which one Enter presses. Runs in a
// scratch working directory.
#include "console/config/group_setting_window.h"
#include "console/config/proj_list_link.h"
#include "console/config/projector_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/data_files.h"
#include "shot_boxes.h"
#include "shot_common.h"
#include "shot_group_filter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The projector of ProjSetting.csv, selected in the list.
class ShotList final : public vanta::ProjListLink {
public:
    int listRowCount() const override { return 1; }
    std::string listCell(int, int column) const override
    {
        switch (column) {
        case 3: return "Room 101";
        case 4: return "00-12-34-ab-cd-ef";
        case 5: return "127.0.0.21";
        default: return {};
        }
    }
    std::vector<int> selectedListRows() const override { return {1}; }
    std::vector<std::string> selectedListMacs() const override { return {"00-12-34-ab-cd-ef"}; }
    int listScrollPosition() const override { return 0; }
    int appendListRow(const std::vector<std::string>&, int, int) override { return 0; }
};

// The data files, each with a line after an empty line that a rewrite leaves
// out, and the folder in the way of the copy of `blocked`.
void writeFiles(const char* blocked)
{
    std::ofstream sche("ScheSetting.csv", std::ios::binary);
    for (const char* name : {"Hall", "Lab", "", "Old"}) {
        if (*name == '\0') {
            sche << "\r\n";
            continue;
        }
        sche << '"' << name << '"';
        for (int d = 0; d < 7; ++d)
            sche << R"(,"08","00","1","17","00","1")";
        sche << "\r\n";
    }
    std::ofstream("ProjSetting.csv", std::ios::binary)
        << R"("Room 101","00-12-34-ab-cd-ef","127.0.0.21","","Hall","0","0","1")"
        << "\r\n\r\n"
        << R"("Room 9","00-12-34-ab-cd-09","127.0.0.9","","Old","0","0","1")"
        << "\r\n";
    std::filesystem::create_directories(std::string(blocked) + ".bak/kept");
}

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "copy_box_shot", "projector|group-add|group-save|group-rename", lang, which, out))
        return 2;
    const bool projector = which == "projector";
    const bool add = which == "group-add";
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    writeFiles(projector || which == "group-rename" ? "ProjSetting.csv" : "ScheSetting.csv");

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);
    vanta::ReadScheSetting();
    vanta::state().ProjSetMode = 1;
    vanta::state().GroupSetMode = add ? 0 : 1;

    // The filter shows Hall selected (entry 2).
    shot::FixedGroupFilter filter(2);
    ShotList list;
    std::unique_ptr<QDialog> window;
    if (projector)
        window = std::make_unique<vanta::ProjectorSetting>(filter, list);
    else
        window = std::make_unique<vanta::GroupSetting>(filter);
    window->show();

    // The window stays open after the refusal.
    const shot::FirstBoxPicture picture(
        out, [&window] { QTimer::singleShot(0, window.get(), [&window] { window->reject(); }); });
    QTimer::singleShot(400, window.get(), [&] {
        if (!projector && which != "group-save")
            window->findChild<QLineEdit*>(QStringLiteral("TxtGroupName"))
                ->setText(QString::fromLatin1(add ? "Room" : "Hall2"));
        window->findChild<QPushButton*>(QStringLiteral("BtnSet"))->click();
    });
    QTimer::singleShot(15000, &app, [] { QApplication::quit(); });
    QObject::connect(window.get(), &QDialog::finished, &app, [] { QApplication::quit(); });
    QApplication::exec();
    return picture.status();
}
