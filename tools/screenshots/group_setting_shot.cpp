// Shows the group window in edit mode for a group with a varied week and
// saves a picture of it, for a look by eye. Usage: group_setting_shot LANG
// OUT.png (LANG 0 Japanese, 1 English). Runs in a scratch working directory.
#include "console/config/group_filter_link.h"
#include "console/config/group_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "shot_common.h"
#include "shot_group_filter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>

#include <fstream>
#include <string>
#include <vector>

namespace {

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
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "group_setting_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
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

    shot::FixedGroupFilter filter(3);
    vanta::GroupSetting window(filter);
    window.findChild<QTabBar*>(QStringLiteral("TabSchedule"))->setCurrentIndex(1);
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("txtMinOn"))->setFocus();
    return shot::grabWhenSettled(window, out);
}
