// Sorting by every column in both directions, with ties, and what travels with
// a row: its cells, its text colour and its background.
#include "console/main/list_rules.h"
#include "main_fixture.h"

#include <QHeaderView>
#include <QTest>

namespace maintest {
namespace {

using namespace vanta;

// Ties on purpose: two "VIDEO" rows, two groups "A", equal names, power texts.
const std::vector<Proj> kMixed{
    {"Delta", "00-00-00-00-00-01", "10.0.0.10", "A", "1", "1"},
    {"alpha", "00-00-00-00-00-02", "10.0.0.2", "B", "0", "0"},
    {"Charlie", "00-00-00-00-00-03", "200.1.1.1", "A", "1", "1"},
    {"Bravo", "00-00-00-00-00-04", "9.255.255.255", "", "0", "1"},
    {"Echo", "00-00-00-00-00-05", "192.168.0.1", "C", "1", "0"},
};

// Five projectors with ties in group, input and power. Each column's order can be checked by the
// sequence of names it produces.
class SortFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        writeProjectors(kMixed);
        // inputs: VIDEO, ***, NETWORK, VIDEO, COMPUTER 1
        cur(0).input = 2;
        // The states are set before openWindow so the rows it builds already carry them. Row 1's
        // input is left as the reset made it.
        cur(2).input = 6;
        cur(3).input = 2;
        cur(4).input = 0;
        cur(0).power = 1;
        cur(1).power = 0;
        // Charlie's -13 with its theft flag on gives white on red. Echo's -11 gives red text. The
        // colour checks further down rely on both.
        cur(2).power = -13;
        cur(3).power = 1;
        cur(4).power = -11;
        // Filter index 0 is All and index 1 is the ungrouped entry, so these items put group A at
        // index 2.
        openWindow(1, {"A", "B", "C"});
    }

    std::vector<std::string> names() const { return column(ColProj); }
};

TEST_F(SortFixture, InputOrderRanksNamesAndKeepsTiesInBothDirections)
{
    // Input order ranks by input, not by text. The order is *** (alpha), then COMPUTER 1 (Echo),
    // then VIDEO (Delta, Bravo), then NETWORK (Charlie). Plain text order would put NETWORK before
    // VIDEO.
    main->ProjList_ColumnClick(ColInput);
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Echo", "Delta", "Bravo", "Charlie"}));
    main->ProjList_ColumnClick(ColInput);
    // From the order just made: the two VIDEO rows keep Delta before Bravo.
    EXPECT_EQ(names(), (std::vector<std::string>{"Charlie", "Delta", "Bravo", "Echo", "alpha"}));
}

TEST_F(SortFixture, NoOrderBringsBackTheRebuildOrder)
{
    // The IP sort moves the rows away from the rebuild order first, so the No click has an order
    // to restore.
    main->ProjList_ColumnClick(ColIp);
    main->ProjList_ColumnClick(ColNo);
    EXPECT_EQ(column(ColNo), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Delta", "alpha", "Charlie", "Bravo", "Echo"}));
    // A second No click reverses the numbers, so this column's direction also alternates with each
    // click.
    main->ProjList_ColumnClick(ColNo);
    EXPECT_EQ(column(ColNo), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
}

TEST_F(SortFixture, IpOrderIsNumeric)
{
    main->ProjList_ColumnClick(ColIp);
    EXPECT_EQ(column(ColIp),
              (std::vector<std::string>{"9.255.255.255", "10.0.0.2", "10.0.0.10", "192.168.0.1", "200.1.1.1"}));
    main->ProjList_ColumnClick(ColIp);
    EXPECT_EQ(column(ColIp),
              (std::vector<std::string>{"200.1.1.1", "192.168.0.1", "10.0.0.10", "10.0.0.2", "9.255.255.255"}));
    // Whatever pointer the sort shows while it works is gone once the click returns.
    EXPECT_FALSE(main->busyPointer());
}

struct BuiltInCase {
    int column;
    // For the group column the order is Bravo's empty group, then A with Delta before Charlie as
    // in the file, then B, then C. An empty vector skips the name check.
    std::vector<std::string> ascending; // names after the first click
};

class BuiltInSortTest : public SortFixture, public ::testing::WithParamInterface<BuiltInCase> {};

TEST_P(BuiltInSortTest, FirstClickAscendingSecondDescending)
{
    const BuiltInCase& c = GetParam();
    main->ProjList_ColumnClick(c.column);
    const std::vector<std::string> asc = column(c.column);
    // QString::compare works case-sensitively by code point, so capitals come before small
    // letters. The column must already be in that order.
    EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b)) < 0;
    })) << c.column;
    if (!c.ascending.empty()) {
        EXPECT_EQ(names(), c.ascending);
    }
    main->ProjList_ColumnClick(c.column);
    std::vector<std::string> desc = column(c.column);
    // Reversing the descending cells must give back the ascending ones. Tied rows have equal cell
    // texts, so their relative order does not affect this check.
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(desc, asc) << c.column;
    // The flag starts true and flips on each click, so after two clicks it is true again.
    EXPECT_TRUE(vanta::state().SortAscFlag[static_cast<std::size_t>(c.column)]);
}

// The case has no name field, so each test is named after its column number.
INSTANTIATE_TEST_SUITE_P(Columns, BuiltInSortTest,
                         ::testing::Values(BuiltInCase{ColTheftChk, {}}, BuiltInCase{ColProj, {}},
                                           BuiltInCase{ColPower, {}}, BuiltInCase{ColMute, {}},
                                           BuiltInCase{ColLamp, {}}, BuiltInCase{ColMail, {}},
                                           BuiltInCase{ColGroup, {"Bravo", "Delta", "Charlie", "alpha", "Echo"}}),
                         [](const auto& testInfo) { return "Column" + std::to_string(testInfo.param.column); });

TEST_F(SortFixture, BuiltInSortKeepsRowsAddedByALaterRebuildInOrder)
{
    main->ProjList_ColumnClick(ColGroup);
    main->ProjList_ColumnClick(ColGroup); // descending
    // Filter 0 rebuilds the whole list. The rows come back in descending group order, not in the
    // file's order.
    main->selectGroupFilter(0);
    EXPECT_EQ(column(ColGroup), (std::vector<std::string>{"C", "B", "A", "A", ""}));
    // Every row still shows its own projector's colours.
    EXPECT_EQ(main->rowBackground(positionOf(kMixed[2].mac)), kRed);
    // Rows are found by MAC because the sort moved them. Charlie keeps white on red, Echo keeps
    // red text and Delta keeps a white background.
    EXPECT_EQ(main->rowTextColour(positionOf(kMixed[2].mac)), kWhite);
    EXPECT_EQ(main->rowTextColour(positionOf(kMixed[4].mac)), kRed);
    EXPECT_EQ(main->rowBackground(positionOf(kMixed[0].mac)), kWhite);
}

TEST_F(SortFixture, MacAndFirstColumnDoNotReorder)
{
    // The IP order is made first, so the check shows that the next two clicks leave an existing
    // order alone rather than restoring the file's order.
    main->ProjList_ColumnClick(ColIp);
    const auto before = names();
    main->ProjList_ColumnClick(ColMac);
    main->ProjList_ColumnClick(0);
    EXPECT_EQ(names(), before);
    // Neither of these clicks flips its flag, unlike the sortable columns.
    EXPECT_TRUE(vanta::state().SortAscFlag[ColMac]);
    EXPECT_TRUE(vanta::state().SortAscFlag[0]);
}

TEST_F(SortFixture, OwnOrdersCarryColoursBackgroundsAndBold)
{
    // The snapshot is sorted by MAC, so only the colours tied to each projector are compared, not
    // the row positions.
    const auto snapshot = [&] {
        std::vector<std::tuple<std::string, Colour, Colour>> out;
        for (int p = 1; p <= main->rowCount(); ++p)
            out.emplace_back(main->cellText(p, ColMac), main->rowTextColour(p), main->rowBackground(p));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = snapshot();
    // IP and Input each run twice with No in between. Each own order therefore starts from an
    // order that another one made.
    for (int col : {ColIp, ColInput, ColNo, ColIp, ColInput}) {
        main->ProjList_ColumnClick(col);
        EXPECT_EQ(snapshot(), before) << col;
        // After each own order, the top row is bold in every column except the first.
        QTreeWidgetItem* item = ctl().ProjList->topLevelItem(0);
        for (int c = 1; c < kColumnCount; ++c)
            EXPECT_TRUE(item->font(c).bold());
    }
    // Charlie does not answer, theft check on: white on red wherever it is.
    EXPECT_EQ(main->rowBackground(positionOf(kMixed[2].mac)), kRed);
    // The hidden scratch list keeps the copy of the last own order.
    EXPECT_EQ(ctl().SortList->topLevelItemCount(), 5);
    EXPECT_FALSE(ctl().SortList->isVisible());
}

TEST_F(SortFixture, InputOrderResetsTheStoredColoursOfTheShownProjectors)
{
    main->selectGroupFilter(2); // group A: Delta (row 0) and Charlie (row 2)
    cur(2).lineColor = kBlack;  // no answer, black in the table
    cur(1).power = -13;         // alpha, not shown
    cur(1).lineColor = kBlack;
    // Input order rewrites the stored colour of each shown row from its state. Charlie does not
    // answer and has the theft check on, so it gets white.
    main->ProjList_ColumnClick(ColInput);
    EXPECT_EQ(cur(2).lineColor, kWhite);
    // alpha is not in the list: its stored colour is left to its own rebuild.
    EXPECT_EQ(cur(1).lineColor, kBlack);
}

TEST_F(SortFixture, NoOrderUnderAFilterWritesEachRowsOwnProjector)
{
    main->selectGroupFilter(2); // Delta (row 0), Charlie (row 2)
    cur(1).lineColor = kBlue;   // alpha, not shown
    main->ProjList_ColumnClick(ColNo);
    main->ProjList_ColumnClick(ColNo);
    EXPECT_EQ(names(), (std::vector<std::string>{"Charlie", "Delta"}));
    // Only shown rows are written back, each into its own projector's entry. Charlie's slot gets
    // white and alpha's blue stays.
    EXPECT_EQ(cur(1).lineColor, kBlue);
    EXPECT_EQ(cur(2).lineColor, kWhite);
    // Charlie is on top after the descending No order, so position 1 shows its white text.
    EXPECT_EQ(main->rowTextColour(1), kWhite);
}

TEST_F(MainFixture, DuplicateIpRefusesAndFlipsTheFlag)
{
    // P2's address has blanks around it yet counts as equal to P1's. The duplicate check therefore
    // compares the addresses without those blanks.
    writeProjectors({{"P1", "m1", "10.0.0.1", ""}, {"P2", "m2", " 10.0.0.1 ", ""}, {"P3", "m3", "10.0.0.0", ""}});
    openWindow(0);
    main->ProjList_ColumnClick(ColIp);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "IPアドレスが重複しているため、ソートできません。");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1", "P2", "P3"}));
    // The refusal still flips the IP flag from true to false, so the next IP click sorts
    // descending.
    EXPECT_FALSE(vanta::state().SortAscFlag[ColIp]);
    EXPECT_FALSE(main->busyPointer());
}

TEST_F(MainFixture, IpOrderKeepsEveryRowOnEqualValues)
{
    // 255.255.255.255 and an unreadable octet share the "no value" number, and
    // 10.0.0.010 equals 10.0.0.8 once read: all rows stay, ties keep order.
    writeProjectors({{"P1", "m1", "255.255.255.255", ""},
                     {"P2", "m2", "10.0.0.8", ""},
                     {"P3", "m3", "10.0.x.1", ""},
                     {"P4", "m4", "10.0.0.010", ""},
                     {"P5", "m5", "1.2.3.4", ""}});
    openWindow(1);
    // P1 and P3 both read as 0xFFFFFFFF, and P2 and P4 both read as 10.0.0.8. Ascending gives P5
    // first and keeps P2 before P4 and P1 before P3, as listed.
    main->ProjList_ColumnClick(ColIp);
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P5", "P2", "P4", "P1", "P3"}));
    // Descending starts from the order just made, so the ties stay as they were: P1, P3, then P2,
    // P4, then P5.
    main->ProjList_ColumnClick(ColIp);
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1", "P3", "P2", "P4", "P5"}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MainFixture, OrdersThatCannotReadAValueLeaveTheListWhole)
{
    // P2's address has only two dots, which is the form that ReverseIpOctets rejects in the rule
    // test below.
    writeProjectors({{"P1", "m1", "10.0.0.1", ""}, {"P2", "m2", "10.0.0", ""}});
    openWindow(1);
    main->ProjList_ColumnClick(ColIp);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(main->rowCount(), 2);

    // A row number that is not a number makes the No order fail in the same way: a second box
    // appears and both rows are kept.
    ctl().ProjList->topLevelItem(0)->setText(ColNo, "x");
    main->ProjList_ColumnClick(ColNo);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(main->rowCount(), 2);
}

TEST_F(MainFixture, NoOrderKeepsRowsWithRepeatedNumbers)
{
    writeProjectors({{"P1", "m1", "1.0.0.1", ""}, {"P2", "m2", "1.0.0.2", ""}, {"P3", "m3", "1.0.0.3", ""}});
    openWindow(1);
    ctl().ProjList->topLevelItem(2)->setText(ColNo, "1"); // a row appended out of step
    // The numbers 1, 2, 1 sort to P1, P3, P2. The two rows numbered 1 keep their list order and no
    // row is dropped.
    main->ProjList_ColumnClick(ColNo);
    EXPECT_EQ(column(ColProj), (std::vector<std::string>{"P1", "P3", "P2"}));
}

TEST_F(SortFixture, ClicksWhileBusyChangeNothing)
{
    // While operation is disabled every click leaves the list alone: the order stays as in the
    // file and every flag stays true.
    vanta::state().OperateEnable = false;
    for (int col = 0; col < kColumnCount; ++col)
        main->ProjList_ColumnClick(col);
    EXPECT_EQ(names(), (std::vector<std::string>{"Delta", "alpha", "Charlie", "Bravo", "Echo"}));
    for (bool flag : vanta::state().SortAscFlag)
        EXPECT_TRUE(flag);
}

TEST_F(SortFixture, EmptyListSortsQuietly)
{
    // With no rows, no column's sort finds a duplicate or an unreadable value, so no box is
    // raised.
    main->clearRows();
    for (int col = 0; col < kColumnCount; ++col)
        main->ProjList_ColumnClick(col);
    EXPECT_EQ(main->rowCount(), 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SortFixture, HeaderClickGoesThroughTheColumnHandler)
{
    // The header has section geometry only once the window is shown.
    main->show();
    QHeaderView* header = ctl().ProjList->header();
    const auto click = [&](int col) {
        // The click lands in the middle of the section so the press hits that column's header.
        const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The list's own text comparison: capitals before small letters.
    click(ColProj);
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "Charlie", "Delta", "Echo", "alpha"}));
    click(ColProj);
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Echo", "Delta", "Charlie", "Bravo"}));
    // Disabled operation also blocks the header path, so the descending order stays.
    vanta::state().OperateEnable = false;
    click(ColProj);
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Echo", "Delta", "Charlie", "Bravo"}));
}

TEST(SortRules, ReverseOctetsAndUnsignedCompare)
{
    // The text is split at the first three dots and the four parts are reversed. The last part
    // keeps any further dots, as with 4.5, and blanks stay where they were.
    EXPECT_EQ(ReverseIpOctets("1.2.3.4"), "4.3.2.1");
    EXPECT_EQ(ReverseIpOctets("   "), "0.0.0.0");
    EXPECT_EQ(ReverseIpOctets(" 1.2.3.4.5"), "4.5.3.2. 1");
    EXPECT_THROW(ReverseIpOctets("1.2.3"), std::invalid_argument);
    EXPECT_EQ(ipSortValue("10.0.0.2"), 0x0A000002u);
    EXPECT_EQ(ipSortValue("200.1.1.1"), 0xC8010101u);
    EXPECT_TRUE(HikakuParam(static_cast<int32_t>(0xC8010101u), 0x0A000002));
    EXPECT_FALSE(HikakuParam(0x0A000002, static_cast<int32_t>(0xC8010101u)));
    EXPECT_TRUE(HikakuParam(3, 2));
    // -2 and -1 read as 0xFFFFFFFE and 0xFFFFFFFF, so the first is not the greater.
    EXPECT_FALSE(HikakuParam(-2, -1));
}

} // namespace
} // namespace maintest
