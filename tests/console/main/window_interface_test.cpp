// What the console's other windows use of the main window: the group filter's
// entries, rows written from outside the list's own rebuild, the scroll
// position they note and hand back, and the menu items and buttons they
// connect and enable.
#include "main_controls.h"
#include "main_fixture.h"

#include <QCoreApplication>

#include <stdexcept>

namespace maintest {
namespace {

using namespace vanta;

// P2 has no group, and P1 and P3 are in A and B, so selecting the B entry later shows only P3.
const std::vector<Proj> kFleet{
    {"P1", "00-00-00-00-00-01", "10.0.0.1", "A"},
    {"P2", "00-00-00-00-00-02", "10.0.0.2", ""},
    {"P3", "00-00-00-00-00-03", "10.0.0.3", "B"},
};

// Collects all filter entries in order so that whole lists can be compared.
std::vector<std::string> entries(const Main& w)
{
    std::vector<std::string> out;
    for (int i = 0; i < w.groupFilterCount(); ++i)
        out.push_back(w.groupFilterItem(i));
    return out;
}

TEST_F(MainFixture, GroupFilterEntriesChangeWithoutRebuildingTheList)
{
    writeProjectors(kFleet);
    openWindow(1, {"A", "B"});
    ASSERT_EQ(main->rowCount(), 3);
    // A rebuild from now on would show an empty list.
    writeRaw("");

    // Adding and replacing entries changes only the filter: the selection stays 0 and the three
    // rows stay, though a rebuild would now read an empty file.
    main->addGroupFilterItem("C");
    main->replaceGroupFilterItem(2, "Z");
    EXPECT_EQ(entries(*main), (std::vector<std::string>{"All", "Group unsetting", "Z", "B", "C"}));
    EXPECT_EQ(main->groupFilterIndex(), 0);
    EXPECT_EQ(main->rowCount(), 3);

    // Removing an entry above the selected one keeps the selected entry.
    main->selectGroupFilter(3);
    // Puts the fleet back on file so the rebuilds that selecting entries starts show rows again.
    writeProjectors(kFleet);
    // Moving to another entry and back leaves entry 3, B, selected with the fleet on file, so only
    // P3 is shown.
    main->selectGroupFilter(4);
    main->selectGroupFilter(3);
    ASSERT_EQ(column(ColProj), (std::vector<std::string>{"P3"}));
    // Removing "Z" at index 2, above the selected B at index 3, moves the selection to index 2,
    // which is still B.
    main->removeGroupFilterItem(2);
    EXPECT_EQ(main->groupFilterIndex(), 2);
    EXPECT_EQ(main->groupFilterItem(2), "B");
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P3"}));

    // Removing the selected entry leaves none selected and the rows as shown.
    main->removeGroupFilterItem(2);
    EXPECT_EQ(main->groupFilterIndex(), -1);
    EXPECT_EQ(entries(*main), (std::vector<std::string>{"All", "Group unsetting", "C"}));
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P3"}));

    // Entries that are not there change nothing.
    main->replaceGroupFilterItem(7, "X");
    main->removeGroupFilterItem(-1);
    main->removeGroupFilterItem(3);
    EXPECT_EQ(entries(*main), (std::vector<std::string>{"All", "Group unsetting", "C"}));
}

TEST_F(MainFixture, AddingToAnEmptyGroupFilterSelectsNothing)
{
    writeProjectors(kFleet);
    main = std::make_unique<Main>();
    // The filter had no entry before, so adding one selects nothing; no rebuild runs and the
    // projectors on file do not appear.
    main->addGroupFilterItem("A");
    EXPECT_EQ(main->groupFilterIndex(), -1);
    EXPECT_EQ(main->rowCount(), 0);
}

TEST_F(MainFixture, RowsWrittenByAnotherWindowKeepTheirCellsAndColours)
{
    writeProjectors(kFleet);
    openWindow(1);
    ListRow added;
    added[ColTheftChk] = "X";
    added[ColNo] = "4";
    added[ColProj] = "New";
    added[ColMac] = "00-00-00-00-00-09";
    added[ColIp] = "10.0.0.9";
    for (int c : {ColPower, ColInput, ColMute, ColLamp})
        added[static_cast<std::size_t>(c)] = "***";
    added[ColMail] = "Enable";
    added[ColGroup] = "A";

    // Rows are numbered from 1: after the three fleet rows the new row is 4, and both 0 and 5 are
    // out of range for changeListLineColor.
    ASSERT_EQ(main->appendRow(added), 4);
    EXPECT_EQ(main->row(4), added);
    EXPECT_FALSE(main->isRowSelected(4));
    main->changeListLineColor(4, kBlue, kWhite);
    EXPECT_EQ(main->rowTextColour(4), kBlue);
    EXPECT_EQ(main->rowBackground(4), kWhite);
    EXPECT_THROW(main->changeListLineColor(5, kBlue, kWhite), std::out_of_range);
    EXPECT_THROW(main->changeListLineColor(0, kBlue, kWhite), std::out_of_range);

    // SortList keeps its copy while the list is emptied and refilled.
    const ListRow second = main->row(2);
    // The copy is kept apart from the list, so clearRows leaves it whole; reading past its last
    // row, at 5, gives an empty ListRow instead of throwing.
    main->copyRowsToSortList();
    main->clearRows();
    EXPECT_EQ(main->rowCount(), 0);
    ASSERT_EQ(main->sortListRowCount(), 4);
    EXPECT_EQ(main->sortListRow(2), second);
    EXPECT_EQ(main->sortListRow(4), added);
    EXPECT_EQ(main->sortListRow(5), ListRow{});
}

TEST_F(MainFixture, SelectionAndScrollPositionSurviveTheRebuildTheyAskFor)
{
    // Forty rows, so the list can scroll to row 7.
    writeProjectors(ungroupedFleet(40));
    openWindow(1);
    main->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->listScrollPosition(), 0);

    main->setRowSelected(3, true);
    main->setRowSelected(9, true);
    // Row numbers past the last row are ignored; selectedRows lists the rest in ascending order.
    main->setRowSelected(41, true); // no such row
    EXPECT_EQ(main->selectedRows(), (std::vector<int>{3, 9}));
    EXPECT_TRUE(main->isRowSelected(9));

    // A window notes the position and selection, and the rebuild restores them.
    main->setReDispTopIndex(7);
    main->selectGroupFilter(1);
    QCoreApplication::processEvents();
    const int noted = main->listScrollPosition();
    EXPECT_EQ(noted, 7);

    main->setReDispTopIndex(noted);
    main->setReDispSelIndex(9);
    main->selectGroupFilter(0);
    QCoreApplication::processEvents();
    // Both noted indexes are back to 0 after the rebuild that used them, and the earlier selection
    // of row 3 is not kept.
    EXPECT_EQ(main->ReDispTopIndex(), 0);
    EXPECT_EQ(main->ReDispSelIndex(), 0);
    EXPECT_EQ(main->listScrollPosition(), noted);
    EXPECT_EQ(main->selectedRows(), (std::vector<int>{9}));
}

struct CommandCase {
    Command command;
    const char* control;
};

class CommandTest : public MainFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, ControlRunsItsHandlerOnlyWhileEnabled)
{
    openWindow(1);
    int runs = 0;
    main->connectCommand(GetParam().command, [&runs] { ++runs; });
    const auto choose = [&] {
        // Menu items are QActions found by objectName; any other control, ChkMsgDisp included, is
        // clicked as a QAbstractButton.
        if (auto* action = main->findChild<QAction*>(QString::fromLatin1(GetParam().control)))
            action->trigger();
        else
            control<QAbstractButton>(*main, GetParam().control)->click();
    };

    main->setCommandEnabled(GetParam().command, false);
    EXPECT_FALSE(main->commandEnabled(GetParam().command));
    // While the command is disabled, triggering or clicking its control must not reach the
    // handler.
    choose();
    EXPECT_EQ(runs, 0);

    main->setCommandEnabled(GetParam().command, true);
    EXPECT_TRUE(main->commandEnabled(GetParam().command));
    choose();
    EXPECT_EQ(runs, 1);
}

// One case per command, each paired with its control's objectName, which also names the test.
INSTANTIATE_TEST_SUITE_P(
    Controls, CommandTest,
    ::testing::Values(
        CommandCase{Command::MenuGroupNew, "MenuGroupNew"}, CommandCase{Command::MenuGroupExist, "MenuGroupExist"},
        CommandCase{Command::MenuProjectorNew, "MenuProjectorNew"},
        CommandCase{Command::MenuProjectorExist, "MenuProjectorExist"}, CommandCase{Command::MenuMail, "MenuMail"},
        CommandCase{Command::MenuDeviceRange, "MenuDeviceRange"}, CommandCase{Command::MenuEditIni, "MenuEditIni"},
        CommandCase{Command::MenuAutoDet, "MenuAutoDet"}, CommandCase{Command::MenuReload, "MenuReload"},
        CommandCase{Command::MenuEndWindow, "MenuEndWindow"}, CommandCase{Command::MenuAbout, "MenuAbout"},
        CommandCase{Command::BtnTelnet, "BtnTelnet"}, CommandCase{Command::BtnLumerix, "BtnLumerix"},
        CommandCase{Command::BtnAssignIP, "BtnAssignIP"}, CommandCase{Command::BtnOvertext, "BtnOvertext"},
        CommandCase{Command::BtnExit, "BtnExit"}, CommandCase{Command::BtnRemoCtrl, "BtnRemoCtrl"},
        CommandCase{Command::ChkMsgDisp, "ChkMsgDisp"}),
    [](const auto& testInfo) { return std::string(testInfo.param.control); });

} // namespace
} // namespace maintest
