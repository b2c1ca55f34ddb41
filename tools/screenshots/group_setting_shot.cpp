// Shows the group window in edit mode for a group with a varied week and
// saves a picture of it, for a look by eye. Usage: group_setting_shot LANG
// OUT.png (LANG 0 Japanese, 1 English). Runs in a scratch working directory.
#include "console/config/group_filter_link.h"
#include "console/config/group_setting.h"
#include "console/core/console_state.h"
#include "console/core/data_files.h"
#include "console/core/settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The main window's filter with the group selected.
class ShotFilter final : public vanta::GroupFilterLink {
public:
    int groupFilterIndex() const override { return 3; }
    std::string groupFilterText(int index) const override
    {
        return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index)]
                                                                     : std::string();
    }
    void addGroupFilterItem(const std::string&) override {}
    void setGroupFilterText(int, const std::string&) override {}
    void removeGroupFilterItem(int) override {}
    void selectGroupFilter(int) override {}
    void CmbGroup_Click() override {}

private:
    std::vector<std::string> items_{"All", "No Group", "Hall", "Lab"};
};

// Sunday off all day; weekdays on in the morning and off in the evening
// (Monday's two times in one half hour, Friday's in the last one); Saturday
// on only.
const char* const kLab = R"("Lab",)"
                         R"("00","00","0","00","00","0",)"
                         R"("07","10","1","07","20","1",)"
                         R"("08","00","1","18","30","1",)"
                         R"("08","00","1","18","30","1",)"
                         R"("08","30","1","21","00","1",)"
                         R"("23","45","1","23","50","1",)"
                         R"("09","15","1","00","00","0")";

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: group_setting_shot LANG OUT.png\n";
        return 2;
    }
    const int lang = std::atoi(argv[1]);
    const std::string out = std::filesystem::absolute(argv[2]).string();

    char tmpl[] = "/tmp/group_setting_shot_XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    std::filesystem::current_path(tmpl);
    {
        std::ofstream file("ScheSetting.csv", std::ios::binary);
        file << "\"Hall\"";
        for (int d = 0; d < 7; ++d)
            file << R"(,"08","00","1","17","00","1")";
        file << "\r\n" << kLab << "\r\n";
    }

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::ReadScheSetting();
    vanta::state().GroupSetMode = 1;

    ShotFilter filter;
    vanta::GroupSetting window(filter);
    window.TabSchedule->setCurrentIndex(1);
    window.show();
    window.txtMinOn->setFocus();

    int status = 1;
    QTimer::singleShot(800, &window, [&] {
        status = window.grab().save(QString::fromStdString(out)) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(tmpl);
    if (status == 0)
        std::cout << out << '\n';
    return status;
}
