// The group window over the real main window: what adding, renaming and
// deleting a group do to the group filter and the projector list.
#include "console/config/group_setting_window.h"
#include "console/core/files/data_files.h"
#include "console/main/main_group_filter.h"
#include "main_fixture.h"
#include "support/controls.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace maintest;

// Builds one schedule line: the quoted group name, then seven copies of the same six quoted
// fields, ended with CRLF.
std::string scheLine(const std::string& name)
{
    std::string line = quoted(name);
    for (int d = 0; d < 7; ++d)
        line += R"(,"00","00","0","00","00","0")";
    return line + "\r\n";
}

class GroupFilterTest : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        // The schedule file must exist before ReadScheSetting runs; binary mode keeps the "\r\n"
        // line endings exactly as written.
        std::ofstream("ScheSetting.csv", std::ios::binary) << scheLine("Hall") << scheLine("Lab");
        vanta::ReadScheSetting();
        // P1 is in Lab, P2 in Hall and P3 in no group; each test checks which of these the list
        // shows.
        writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", "Lab"},
                         {"P2", "00-00-00-00-00-02", "10.0.0.2", "Hall"},
                         {"P3", "00-00-00-00-00-03", "10.0.0.3", ""}});
        // The filter entries come out as "All", "Group unsetting", then the groups in the given
        // order, so index 2 is Hall and index 3 is Lab.
        openWindow(1, {"Hall", "Lab"});
        // Built over the opened window, so it must follow openWindow; every GroupSetting in these
        // tests takes it by reference.
        filter = std::make_unique<vanta::MainGroupFilter>(*main);
    }

    std::vector<std::string> items() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < main->groupFilterCount(); ++i)
            out.push_back(main->groupFilterItem(i));
        return out;
    }

    std::unique_ptr<vanta::MainGroupFilter> filter;
};

TEST_F(GroupFilterTest, RenameShowsTheGroupsProjectorsUnderTheNewName)
{
    main->selectGroupFilter(3); // Lab
    ASSERT_EQ(column(vanta::ColProj), std::vector<std::string>{"P1"});
    // GroupSetMode must be set before the window is built; the rename and delete tests use 1, the
    // add test 0.
    vanta::state().GroupSetMode = 1;
    vanta::GroupSetting w(*filter);
    testsupport::control<QLineEdit>(w, "TxtGroupName")->setText("Lab2");
    testsupport::control<QPushButton>(w, "BtnSet")->click();
    // An empty box list means the click put up no message; on failure the last prompt is printed
    // to explain it.
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(items(), (std::vector<std::string>{"All", "Group unsetting", "Hall", "Lab2"}));
    // The renamed entry keeps its place, so the selection stays on index 3 and the list still
    // shows P1.
    EXPECT_EQ(main->groupFilterIndex(), 3);
    EXPECT_EQ(column(vanta::ColProj), std::vector<std::string>{"P1"});
    EXPECT_EQ(column(vanta::ColGroup), std::vector<std::string>{"Lab2"});
}

TEST_F(GroupFilterTest, DeleteShowsAllProjectorsAgain)
{
    main->selectGroupFilter(3); // Lab
    vanta::state().GroupSetMode = 1;
    vanta::GroupSetting w(*filter);
    testsupport::control<QPushButton>(w, "BtnDel")->click(); // the stand-in box answers Yes
    EXPECT_EQ(items(), (std::vector<std::string>{"All", "Group unsetting", "Hall"}));
    // With its entry gone the selection falls back to 0, every projector shows, and P1's group
    // cell is now empty.
    EXPECT_EQ(main->groupFilterIndex(), 0);
    EXPECT_EQ(column(vanta::ColProj), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(column(vanta::ColGroup), (std::vector<std::string>{"", "Hall", ""}));
}

TEST_F(GroupFilterTest, AddAppendsAnEntryAndLeavesTheListAlone)
{
    main->selectGroupFilter(2); // Hall
    vanta::state().GroupSetMode = 0;
    vanta::GroupSetting w(*filter);
    testsupport::control<QLineEdit>(w, "TxtGroupName")->setText("Gym");
    testsupport::control<QPushButton>(w, "BtnSet")->click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(items(), (std::vector<std::string>{"All", "Group unsetting", "Hall", "Lab", "Gym"}));
    // The new group goes after Lab, and the Hall selection and its single row are left as they
    // were.
    EXPECT_EQ(main->groupFilterIndex(), 2);
    EXPECT_EQ(column(vanta::ColProj), std::vector<std::string>{"P2"});
}

} // namespace
