// Deletes a group from the group window while its projectors cannot leave it,
// or renames one while ScheSetting.csv holds 201 groups, and saves a picture
// of the message box the change ends with, for a look by eye. Usage:
// group_delete_box_shot LANG toolong|notwritten|renamenamed|renameunnamed
// OUT.png (LANG 0 Japanese, 1 English). "toolong": ProjSetting.csv holds 201
// lines; "notwritten": every replacement of ProjSetting.csv fails;
// "renamenamed": Lab is renamed after a rename of Hall to "Hall 2" stopped in
// the same run; "renameunnamed": the same after a restart. Runs in a scratch
// working directory.
#include "console/config/group_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "console/core/ui/msgbox_captions.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/msgbox.h"
#include "shot_common.h"
#include "shot_group_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void writeProjectors(int count)
{
    std::ofstream file("ProjSetting.csv", std::ios::binary);
    for (int i = 1; i <= count; ++i)
        file << "\"Hall " << i << "\",\"00-20-4a-bc-01-" << (i < 10 ? "0" : "") << i % 100 << "\",\"192.168.1." << i
             << "\",\"\",\"Hall\",\"1\",\"0\",\"1\"\r\n";
}

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "group_delete_box_shot", "toolong|notwritten|renamenamed|renameunnamed", lang,
                        which, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    const bool rename = which == "renamenamed" || which == "renameunnamed";
    {
        std::vector<std::string> names{"Hall", "Lab"};
        if (rename) {
            // 200 groups, and the name a stopped rename of Hall left.
            names.insert(names.begin() + 1, "Hall 2");
            for (int i = 3; i <= 200; ++i)
                names.push_back("Room " + std::to_string(i));
        }
        std::ofstream file("ScheSetting.csv", std::ios::binary);
        for (const std::string& name : names) {
            file << '"' << name << '"';
            for (int d = 0; d < 7; ++d)
                file << R"(,"08","00","1","17","00","1")";
            file << "\r\n";
        }
    }
    writeProjectors(which == "toolong" ? 201 : 2);
    if (which == "notwritten")
        vanta::setReplaceFaultForTesting([](const std::string& path) { return path == vanta::kProjSettingFile; });

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::SetMsgBoxCaptions(lang);
    vanta::QtMessageBoxService boxes;
    vanta::setMessageBoxService(&boxes);
    vanta::ReadScheSetting();
    vanta::state().GroupSetMode = 1;
    if (which == "renamenamed")
        vanta::state().stoppedRenames.push_back({"Hall", "Hall 2"});

    shot::FixedGroupFilter filter(rename ? 3 : 2);
    vanta::GroupSetting window(filter);
    window.show();

    // The delete prompt is answered Yes; the box after it, or the box the
    // rename ends with, is the picture.
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons()) {
            if (button->property("msgBoxId").toInt() == vanta::kIdYes) {
                button->click();
                return;
            }
        }
        timer.stop();
        status = box->grab().save(QString::fromStdString(out)) ? 0 : 1;
        box->close();
    });
    timer.start();
    QTimer::singleShot(400, &window, [&] {
        if (rename) {
            window.findChild<QLineEdit*>(QStringLiteral("TxtGroupName"))->setText(QStringLiteral("Lab 2"));
            window.findChild<QPushButton*>(QStringLiteral("BtnSet"))->click();
        } else {
            window.findChild<QPushButton*>(QStringLiteral("BtnDel"))->click();
        }
    });
    QTimer::singleShot(15000, &app, [] { QApplication::quit(); });
    QObject::connect(&window, &QDialog::finished, &app, [] { QApplication::quit(); });
    QApplication::exec();
    vanta::setMessageBoxService(nullptr);
    vanta::setReplaceFaultForTesting(nullptr);
    if (status == 0)
        std::cout << out << '\n';
    return status;
}
