// Shows the projector window in edit mode for a registered projector, or
// (built as join_group_shot) the group choice of the list's context menu, and
// saves a picture of it, for a look by eye. Usage: projector_setting_shot
// LANG OUT.png (LANG 0 Japanese, 1 English). Runs in a scratch working
// directory.
#include "console/config/group_filter_link.h"
#include "console/config/popup_menu_window.h"
#include "console/config/proj_list_link.h"
#include "console/config/projector_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "shot_common.h"
#include "shot_group_filter.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <fstream>
#include <string>
#include <vector>

namespace {

// One row selected: the projector in the file below.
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

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "projector_setting_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    std::ofstream("ProjSetting.csv", std::ios::binary)
        << R"("Room 101","00-12-34-ab-cd-ef","127.0.0.21","","Lab","1","0","1")"
        << "\r\n";

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::state().ProjSetMode = 1;

    shot::FixedGroupFilter filter(0);
#ifdef VANTA_SHOT_JOIN_GROUP
    vanta::frmJoinExistingGroup window(filter);
    auto* group = window.findChild<QComboBox*>(QStringLiteral("CmbGroup"));
    group->setCurrentIndex(2);
    window.show();
    group->setFocus();
#else
    ShotList list;
    vanta::ProjectorSetting window(filter, list);
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("TxtProjectorName"))->setFocus();
#endif
    return shot::grabWhenSettled(window, out);
}
