// Saves a picture of a message box the group window shows when ProjSetting.csv
// stands in the way of a group's projectors, for a look by eye. Usage:
// group_delete_box_shot LANG BOX OUT.png (LANG 0 Japanese, 1 English). BOX:
//   toolong, notwritten, unreadable, damaged   the box a delete of "Hall" ends
//       with when ProjSetting.csv holds 201 lines, every replacement of it
//       fails, it is a link (never read), or its second line is damaged
//   unchecked   the box a delete of "Hall" ends with when no projector is
//       in it but the second line of ProjSetting.csv is too long to read
//   rename-toolong, rename-notwritten, rename-unreadable, rename-unchecked
//       the box of a rename of "Hall" to "Hall2" refused for the same reasons
//   renamenamed, renameunnamed   the box of a rename of "Lab" to "Lab 2"
//       refused while ScheSetting.csv holds 201 groups, after a rename of
//       "Hall" to "Hall 2" stopped in the same run with its projectors still
//       in "Hall" (naming the two and the one to delete) or before a restart
//       (naming none)
//   renamenamedline   the same box as renamenamed while the second line of
//       ProjSetting.csv is too long to read (naming that line)
//   join   the question before adding "Hall" while twelve projectors (one
//       unnamed) still name it
//   renamejoin   the same question before renaming "Lab" to "Hall"
// Prints the path, then the box's buttons: caption, name as a screen reader
// reads it, whether Tab reaches it, and which one Enter presses. Runs in a
// scratch working directory.
#include "console/config/group_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/ui/ui_services.h"
#include "shot_boxes.h"
#include "shot_common.h"
#include "shot_group_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// `count` projectors in `group`, "Hall 1" upwards; `unnamed` leaves the first
// without a name, as the search adds them. `second`, when given, is written
// as the second line instead.
void writeProjectors(const char* path, int count, const char* group, bool unnamed,
                     const std::string& second = std::string())
{
    std::ofstream file(path, std::ios::binary);
    for (int i = 1; i <= count; ++i) {
        if (!second.empty() && i == 2) {
            file << second << "\r\n";
            continue;
        }
        const std::string name = unnamed && i == 1 ? "" : "Hall " + std::to_string(i);
        file << '"' << name << "\",\"00-20-4a-bc-01-" << (i < 10 ? "0" : "") << i % 100 << "\",\"192.168.1." << i
             << "\",\"\",\"" << group << "\",\"1\",\"0\",\"1\"\r\n";
    }
}

void writeGroups(const std::vector<std::string>& names)
{
    std::ofstream file("ScheSetting.csv", std::ios::binary);
    for (const std::string& name : names) {
        file << '"' << name << '"';
        for (int d = 0; d < 7; ++d)
            file << R"(,"08","00","1","17","00","1")";
        file << "\r\n";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "group_delete_box_shot",
                        "toolong|notwritten|unreadable|damaged|unchecked|rename-toolong|rename-notwritten|"
                        "rename-unreadable|rename-unchecked|renamenamed|renamenamedline|renameunnamed|join|renamejoin",
                        lang, which, out))
        return 2;
    // Projectors still name Hall: it is added, or Lab is renamed to it.
    const bool joinRename = which == "renamejoin";
    const bool join = which == "join" || joinRename;
    const bool rename = which.starts_with("rename-");
    // A rename refused because ScheSetting.csv holds more than 200 groups.
    const bool tooMany = which == "renamenamed" || which == "renamenamedline" || which == "renameunnamed";
    const std::string obstacle = rename ? which.substr(7) : which;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    if (tooMany) {
        // 200 groups, and the name a stopped rename of Hall left.
        std::vector<std::string> names{"Hall", "Hall 2", "Lab"};
        for (int i = 3; i <= 200; ++i)
            names.push_back("Room " + std::to_string(i));
        writeGroups(names);
        writeProjectors("ProjSetting.csv", 3, "Lab", false,
                        which == "renamenamedline" ? "\"" + std::string(vanta::kMaxCsvLineChars, 'x') + "\""
                                                   : std::string());
        std::ofstream("ProjSetting.csv", std::ios::binary | std::ios::app)
            << R"("Hall 1","00-20-4a-bc-01-09","192.168.1.9","","Hall","1","0","1")"
            << "\r\n";
    } else if (join) {
        // A delete of Hall left its projectors with the name.
        writeGroups({"Lab"});
        writeProjectors("ProjSetting.csv", 12, "Hall", true);
    } else {
        writeGroups({"Hall", "Lab"});
        const bool unreadable = obstacle == "unreadable";
        const bool unchecked = obstacle == "unchecked";
        const std::string second = obstacle == "damaged" ? "\"Hall 2\",\"00-20-4a-bc-01-02\""
                                   : unchecked           ? "\"" + std::string(vanta::kMaxCsvLineChars, 'x') + "\""
                                                         : std::string();
        writeProjectors(unreadable ? "held.csv" : "ProjSetting.csv", obstacle == "toolong" ? 201 : 3,
                        unchecked ? "Lab" : "Hall", false, second);
        if (unreadable)
            std::filesystem::create_symlink("held.csv", "ProjSetting.csv");
    }
    if (obstacle == "notwritten")
        vanta::setReplaceFaultForTesting([](const std::string& path) { return path == vanta::kProjSettingFile; });

    QApplication app(argc, argv);
    const shot::ConsoleBoxes boxes(lang);
    vanta::ReadScheSetting();
    vanta::state().GroupSetMode = join && !joinRename ? 0 : 1;
    if (which == "renamenamed" || which == "renamenamedline")
        vanta::state().stoppedRenames.push_back({"Hall", "Hall 2"});

    shot::FixedGroupFilter filter(tooMany || joinRename ? 3 : 2);
    vanta::GroupSetting window(filter);
    window.show();

    // A delete's prompt is answered Yes; the box after it is the picture. A
    // rename's and an add's first box is the picture.
    const bool edit = join || rename || tooMany;
    int prompts = edit ? 0 : 1;
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (prompts > 0) {
            --prompts;
            for (QAbstractButton* button : box->buttons()) {
                if (button->property("msgBoxId").toInt() == vanta::kIdYes)
                    button->click();
            }
            return;
        }
        timer.stop();
        status = box->grab().save(QString::fromStdString(out)) ? 0 : 1;
        if (status == 0)
            std::cout << out << '\n';
        shot::printButtons(*box);
        box->close();
        if (box->isVisible())
            box->buttons().back()->click(); // a Yes/No box has no close; No changes nothing
        // A refused rename or add leaves the window open.
        if (edit)
            QTimer::singleShot(0, &window, [&window] { window.reject(); });
    });
    timer.start();
    QTimer::singleShot(400, &window, [&] {
        if (edit)
            window.findChild<QLineEdit*>(QStringLiteral("TxtGroupName"))
                ->setText(QString::fromLatin1(join      ? "Hall"
                                              : tooMany ? "Lab 2"
                                                        : "Hall2"));
        window.findChild<QPushButton*>(QString::fromLatin1(edit ? "BtnSet" : "BtnDel"))->click();
    });
    QTimer::singleShot(15000, &app, [] { QApplication::quit(); });
    QObject::connect(&window, &QDialog::finished, &app, [] { QApplication::quit(); });
    QApplication::exec();
    vanta::setReplaceFaultForTesting(nullptr);
    return status;
}
