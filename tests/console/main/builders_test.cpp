// The device list and run list builders: all projectors, the selected rows (also
// after a re-sort), one group; entry i describes device i and every builder
// starts from empty lists.
#include "main_fixture.h"

#include "console/main/device_lists.h"

#include <cstring>

namespace maintest {
namespace {

using namespace mainwin;

const std::vector<Proj> kSix{
    {"P0", "00-00-00-00-00-00", "10.0.0.9", "A"},  {"P1", "00-00-00-00-00-01", "10.0.0.3", ""},
    {"P2", "00-00-00-00-00-02", "10.0.0.7", "A"},  {"P3", "00-00-00-00-00-03", "10.0.0.1", "B"},
    {"P4", "00-00-00-00-00-04", "10.0.0.5", "A"},  {"P5", "00-00-00-00-00-05", "10.0.0.2", ""},
};

std::string macOf(const XportEntry& e)
{
    return std::string(e.mac, strnlen(e.mac, sizeof e.mac));
}

void setLastStatus(int k, const std::string& mac, int status)
{
    vanta::LastStatusInfo& row = vanta::state().LastStatusTbl[static_cast<std::size_t>(k)];
    row.used = true;
    std::memset(row.dev.mac, 0, sizeof row.dev.mac);
    std::memcpy(row.dev.mac, mac.data(), mac.size());
    row.status = status;
}

// Checks the invariants of a build and returns the file rows of the entries.
std::vector<int> rowsOfBuild(const std::vector<Proj>& file)
{
    const XportInfo& x = vanta::state().xportInfo;
    const IssueList& l = vanta::state().issueList;
    EXPECT_EQ(l.count, x.count);
    EXPECT_EQ(l.next, 0);
    std::vector<int> rows;
    for (int i = 0; i < x.count; ++i) {
        const IssueEntry& e = l.entries[i];
        EXPECT_EQ(e.xportIndex, i);
        EXPECT_EQ(e.newSystem, -1);
        const int row = e.number - 1;
        rows.push_back(row);
        EXPECT_EQ(macOf(x.entries[i]), file[static_cast<std::size_t>(row)].mac);
        EXPECT_STREQ(x.entries[i].ipText, file[static_cast<std::size_t>(row)].ip.c_str());
        EXPECT_EQ(x.entries[i].ip, inet_addr(file[static_cast<std::size_t>(row)].ip.c_str()));
    }
    return rows;
}

TEST_F(MainFixture, AllProjectorsWithTheirLastStatus)
{
    writeProjectors(kSix);
    setLastStatus(0, kSix[4].mac, -17);
    setLastStatus(1, kSix[0].mac, 1);
    setLastStatus(2, "00-00-00-00-00-0A", -17);
    EXPECT_FALSE(SetAllProjInfo());
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const IssueList& l = vanta::state().issueList;
    EXPECT_EQ(l.mode, ISSUE_MODE_STATUS);
    EXPECT_EQ(l.entries[4].status, -17);
    EXPECT_EQ(l.entries[0].status, 1);
    EXPECT_EQ(l.entries[1].status, 0);
    EXPECT_EQ(captured().calls, 1);
    EXPECT_EQ(captured().xport.count, 6);
}

TEST_F(MainFixture, AllProjectorsMissingOrEmptyFile)
{
    writeProjectors(kSix);
    ASSERT_FALSE(SetAllProjInfo());
    std::filesystem::remove("ProjSetting.csv");
    EXPECT_TRUE(SetAllProjInfo());
    // The earlier build is gone: a run that follows has nothing to send to.
    EXPECT_EQ(vanta::state().xportInfo.count, 0);
    EXPECT_EQ(vanta::state().issueList.count, 0);

    writeRaw("");
    captured() = {};
    EXPECT_TRUE(SetAllProjInfo());
    EXPECT_EQ(captured().calls, 1);
    EXPECT_EQ(captured().xport.count, 0);
}

TEST_F(MainFixture, AllProjectorsDamagedLineLeavesNoHalfBuild)
{
    writeRaw("\"P0\",\"m0\",\"10.0.0.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n\"P1\",\"m1\"\r\n");
    EXPECT_FALSE(SetAllProjInfo());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(vanta::state().issueList.count, 0);
    EXPECT_EQ(captured().xport.count, 0);
}

TEST_F(MainFixture, SelectedRowsInListOrderAlsoAfterAReSort)
{
    writeProjectors(kSix);
    setLastStatus(0, kSix[3].mac, -17);
    openWindow(1);
    main->setRowSelected(2, true);
    main->setRowSelected(5, true);
    vanta::state().issueList.mode = ISSUE_MODE_COMMAND;
    EXPECT_FALSE(main->ChkSelectProjList());
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{1, 4}));
    EXPECT_EQ(vanta::state().issueList.mode, ISSUE_MODE_COMMAND);

    // IP order: 10.0.0.1 (P3) .. 10.0.0.9 (P0). Select P3, P5 and P0 there.
    main->ProjList_ColumnClick(ColIp);
    ASSERT_EQ(column(ColProj), (std::vector<std::string>{"P3", "P5", "P1", "P4", "P2", "P0"}));
    ctl().ProjList->clearSelection();
    for (int p : {1, 2, 6})
        main->setRowSelected(p, true);
    EXPECT_FALSE(main->ChkSelectProjList());
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{3, 5, 0}));
    EXPECT_EQ(vanta::state().issueList.entries[0].status, -17);
    EXPECT_EQ(captured().xport.count, 3);

    // Built-in order by name, descending: P5 P4 ... P0; select the first two.
    main->ProjList_ColumnClick(ColProj);
    main->ProjList_ColumnClick(ColProj);
    ctl().ProjList->clearSelection();
    main->setRowSelected(1, true);
    main->setRowSelected(2, true);
    EXPECT_FALSE(main->ChkSelectProjList());
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{5, 4}));
}

TEST_F(MainFixture, NothingSelectedOrRowsGoneFromTheFile)
{
    writeProjectors(kSix);
    openWindow(1);
    ASSERT_FALSE(SetAllProjInfo());
    captured() = {};
    EXPECT_TRUE(main->ChkSelectProjList());
    EXPECT_EQ(captured().calls, 0);
    EXPECT_EQ(vanta::state().xportInfo.count, 0);
    EXPECT_EQ(vanta::state().issueList.count, 0);

    // The file changed since the list was built: the selected row is left out,
    // and the run that follows has no entry.
    main->setRowSelected(3, true);
    writeProjectors({kSix[0], kSix[1]});
    EXPECT_FALSE(main->ChkSelectProjList());
    EXPECT_EQ(vanta::state().xportInfo.count, 0);
    EXPECT_EQ(vanta::state().issueList.count, 0);
}

TEST_F(MainFixture, GroupBuildStartsFromEmptyLists)
{
    writeProjectors(kSix);
    vanta::GroupScheInfo group;
    group.Name = "A";
    setLastStatus(0, kSix[2].mac, -17);
    SetGroupProjInfo(group);
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(vanta::state().issueList.entries[1].status, 0);
    EXPECT_EQ(vanta::state().issueList.mode, 0);
    EXPECT_EQ(captured().xport.count, 3);

    group.Name = "a"; // case-sensitive: no member
    SetGroupProjInfo(group);
    EXPECT_EQ(vanta::state().issueList.count, 0);

    // Without the projector file the previous build must not survive for the
    // group's power command.
    group.Name = "A";
    SetGroupProjInfo(group);
    ASSERT_EQ(vanta::state().issueList.count, 3);
    std::filesystem::remove("ProjSetting.csv");
    SetGroupProjInfo(group);
    EXPECT_EQ(vanta::state().xportInfo.count, 0);
    EXPECT_EQ(vanta::state().issueList.count, 0);
    EXPECT_EQ(captured().xport.count, 0);
}

TEST_F(MainFixture, SelectionButtonsAndClick)
{
    writeProjectors(kSix);
    openWindow(1);
    ctl().BtnAllSel->click();
    EXPECT_EQ(main->selectedMacs().size(), 6u);
    ctl().BtnAllCan->click();
    EXPECT_TRUE(main->selectedMacs().empty());
    EXPECT_EQ(ctl().ProjList->currentItem(), ctl().ProjList->topLevelItem(0));

    // A click clears only rows above the first selected one.
    for (int p : {3, 5})
        main->setRowSelected(p, true);
    main->ProjList_Click();
    EXPECT_EQ(main->selectedMacs(), (std::vector<std::string>{kSix[2].mac, kSix[4].mac}));

    vanta::state().OperateEnable = false;
    ctl().BtnAllSel->click();
    EXPECT_EQ(main->selectedMacs().size(), 2u);
}

TEST_F(MainFixture, DoubleClickOpensTheRemoteControllerOrAsksForASelection)
{
    writeProjectors(kSix);
    openWindow(0);
    int opened = 0;
    QObject::connect(main.get(), &Main::remoteControllerRequested, [&] { ++opened; });
    main->ProjList_DblClick();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "プロジェクターを選択してください");
    main->setRowSelected(1, true);
    main->ProjList_DblClick();
    EXPECT_EQ(opened, 1);

    main->clearRows();
    main->ProjList_DblClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

} // namespace
} // namespace maintest
