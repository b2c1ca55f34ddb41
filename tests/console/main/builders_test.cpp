// The device list and run list builders: all projectors, the selected rows (also
// after a re-sort), one group; entry i describes device i. The builders for a
// run keep what the entries hold besides the projector (the answer and the
// input terminal masks), a missing file leaves the lists alone, and a damaged
// line keeps the projectors read before it.
#include "console/main/device_lists.h"
#include "main_fixture.h"

#include <cstring>
#include <ostream>

namespace maintest {
namespace {

using namespace vanta;

const std::vector<Proj> kSix{
    {"P0", "00-00-00-00-00-00", "10.0.0.9", "A"}, {"P1", "00-00-00-00-00-01", "10.0.0.3", ""},
    {"P2", "00-00-00-00-00-02", "10.0.0.7", "A"}, {"P3", "00-00-00-00-00-03", "10.0.0.1", "B"},
    {"P4", "00-00-00-00-00-04", "10.0.0.5", "A"}, {"P5", "00-00-00-00-00-05", "10.0.0.2", ""},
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

// What an input terminal query leaves in the run entries.
std::string answerOf(int i)
{
    return "ans" + std::to_string(i);
}
int terminalOf(int i, int t)
{
    return 100 * i + t + 1;
}

void fillOtherFields()
{
    for (int i = 0; i < BW_MAX_DEVICES; ++i) {
        IssueEntry& e = vanta::state().issueList.entries[i];
        std::memset(e.answer, 0, sizeof e.answer);
        std::memcpy(e.answer, answerOf(i).data(), answerOf(i).size());
        for (int t = 0; t < BW_TERMINAL_CATEGORIES; ++t)
            e.terminals[t] = terminalOf(i, t);
    }
}

void expectOtherFieldsKept(int entries)
{
    for (int i = 0; i < entries; ++i) {
        const IssueEntry& e = vanta::state().issueList.entries[i];
        bool kept = std::string(e.answer, strnlen(e.answer, sizeof e.answer)) == answerOf(i);
        for (int t = 0; t < BW_TERMINAL_CATEGORIES; ++t)
            kept = kept && e.terminals[t] == terminalOf(i, t);
        if (!kept) {
            ADD_FAILURE() << "answer or terminal masks of entry " << i << " were changed";
            return;
        }
    }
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
    fillOtherFields();
    vanta::state().issueList.mode = ISSUE_MODE_COMMAND;
    captured() = {};
    std::filesystem::remove("ProjSetting.csv");
    EXPECT_TRUE(SetAllProjInfo());
    // Both lists stay as they were, and the library is not called.
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(vanta::state().issueList.mode, ISSUE_MODE_COMMAND);
    expectOtherFieldsKept(BW_MAX_DEVICES);
    EXPECT_EQ(captured().calls, 0);

    writeRaw("");
    captured() = {};
    EXPECT_TRUE(SetAllProjInfo());
    EXPECT_EQ(captured().calls, 1);
    EXPECT_EQ(captured().xport.count, 0);
}

// A damaged line ends the build with its message; the projectors read before
// it stay, and the library holds exactly them, so the run that follows
// reaches the devices its entries name.
TEST_F(MainFixture, AllProjectorsDamagedLineKeepsTheLinesBeforeIt)
{
    writeRaw("\"P0\",\"m0\",\"10.0.0.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n"
             "\"P1\",\"m1\",\"10.0.0.2\",\"\",\"\",\"1\",\"0\",\"1\"\r\n\"P2\",\"m2\"\r\n");
    fillOtherFields();
    EXPECT_FALSE(SetAllProjInfo());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    const XportInfo& x = vanta::state().xportInfo;
    const IssueList& l = vanta::state().issueList;
    ASSERT_EQ(x.count, 2);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(macOf(x.entries[0]), "m0");
    EXPECT_EQ(macOf(x.entries[1]), "m1");
    EXPECT_EQ(l.entries[1].number, 2);
    EXPECT_EQ(l.mode, ISSUE_MODE_STATUS);
    expectOtherFieldsKept(3);
    EXPECT_EQ(captured().xport.count, 2);
    EXPECT_EQ(macOf(captured().xport.entries[1]), "m1");
}

// The answers and the input terminal masks of the entries belong to the
// input terminal query; the builders for a run fill only the projector part.
struct KeepCase {
    const char* name;
    std::vector<int> selected; // list positions; none: every projector
    std::vector<int> rows;     // file rows of the entries built
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

class BuilderKeepsOtherFields : public MainFixture, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(BuilderKeepsOtherFields, AnswersAndTerminalMasksStay)
{
    const KeepCase& c = GetParam();
    writeProjectors(kSix);
    openWindow(1);
    for (int p : c.selected)
        main->setRowSelected(p, true);
    fillOtherFields();
    EXPECT_FALSE(c.selected.empty() ? SetAllProjInfo() : main->ChkSelectProjList());
    EXPECT_EQ(rowsOfBuild(kSix), c.rows);
    expectOtherFieldsKept(BW_MAX_DEVICES);
}

INSTANTIATE_TEST_SUITE_P(Builders, BuilderKeepsOtherFields,
                         ::testing::Values(KeepCase{"AllProjectors", {}, {0, 1, 2, 3, 4, 5}},
                                           KeepCase{"SelectedRows", {2, 5}, {1, 4}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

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
    // No run starts; the run list keeps its count.
    EXPECT_EQ(vanta::state().issueList.count, 6);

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

// A damaged line stops the group's build with its message; the group's
// projectors read before it get the scheduled command, and the library holds
// exactly those devices.
TEST_F(MainFixture, GroupBuildDamagedLineKeepsTheMembersBeforeIt)
{
    auto text = [](const Proj& p) {
        return quoted(p.name) + "," + quoted(p.mac) + "," + quoted(p.ip) + ",\"\"," + quoted(p.group) +
               ",\"1\",\"0\",\"1\"\r\n";
    };
    writeRaw(text(kSix[0]) + text(kSix[1]) + text(kSix[2]) + "\"P3\",\"00-00-00-00-00-03\"\r\n" + text(kSix[4]));
    vanta::GroupScheInfo group;
    group.Name = "A";
    SetGroupProjInfo(group);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(rowsOfBuild(kSix), (std::vector<int>{0, 2}));
    EXPECT_EQ(vanta::state().issueList.mode, 0);
    ASSERT_EQ(captured().xport.count, 2);
    EXPECT_EQ(macOf(captured().xport.entries[0]), kSix[0].mac);
    EXPECT_EQ(macOf(captured().xport.entries[1]), kSix[2].mac);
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
