// What a status run writes into a projector's row: the cell of its kind and the
// row's colours, read back from ProjList.
#include "main_fixture.h"

#include "console/main/list_rules.h"

#include <cstring>

namespace maintest {
namespace {

using namespace mainwin;

const std::vector<Proj> kTwo{
    {"P1", "00-00-00-00-00-01", "10.0.0.1", "", "1", "1"},
    {"P2", "00-00-00-00-00-02", "10.0.0.2", "", "1", "0"},
};

class StatusCellFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        writeProjectors(kTwo);
        openWindow(1);
        setDevice(0, kTwo[0].mac);
        setDevice(1, kTwo[1].mac);
    }

    void setDevice(int index, const std::string& mac)
    {
        XportEntry& e = vanta::state().xportInfo.entries[index];
        std::memset(e.mac, 0, sizeof e.mac);
        std::memcpy(e.mac, mac.data(), std::min(mac.size(), sizeof e.mac - 1));
    }

    void setCell(int position, int column, const char* text)
    {
        ctl().ProjList->topLevelItem(position - 1)->setText(column, QString::fromUtf8(text));
    }
};

struct CellCase {
    const char* name;
    int kind;
    int value;          // stored into the kind's own field
    const char* before; // cell text before the run
    const char* after;  // cell text after it
    Colour text, back;  // colours read back (theft check on)
};

class StatusCellTest : public StatusCellFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(StatusCellTest, CellAndColours)
{
    const CellCase& c = GetParam();
    const int column = stateCellColumn(c.kind);
    ASSERT_GT(column, 0);
    setCell(1, column, c.before);
    vanta::ProjState& s = cur(0);
    switch (lampGroupOfKind(c.kind)) {
    case 0: s.power = static_cast<std::int16_t>(c.value); break;
    case 1: s.input = static_cast<std::int16_t>(c.value); break;
    case 2: s.mute = static_cast<std::int16_t>(c.value); break;
    default:
        s.lampState = static_cast<std::int16_t>(c.value);
        s.lampTime = "012345";
        break;
    }
    main->DispStateProjList(0, 0, c.kind);
    EXPECT_EQ(main->cellText(1, column), c.after);
    EXPECT_EQ(main->rowTextColour(1), c.text);
    EXPECT_EQ(main->rowBackground(1), c.back);
    EXPECT_EQ(cur(0).lineColor, c.text);
    EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StatusCellTest,
    ::testing::Values(CellCase{"PowerStatusOn", 2, 1, "OFF", "ON", kBlack, kWhite},
                      CellCase{"PowerStatusOff", 2, 0, "ON", "OFF", kBlack, kWhite},
                      CellCase{"PowerStatusNotReadyKeeps", 2, -10, "ON", "ON", kBlack, kWhite},
                      CellCase{"PowerStatusWarningKeeps", 2, -14, "ON", "ON", kBlack, kYellow},
                      CellCase{"PowerStatusNoAnswer", 2, -13, "ON", "***", kWhite, kRed},
                      CellCase{"PowerStatusFailed", 2, -11, "ON", "***", kRed, kWhite},
                      CellCase{"PowerStatusConnectFailed", 2, -17, "ON", "***", kBlack, kWhite},
                      CellCase{"PowerOnDone", 1, 1, "OFF", "ON", kBlack, kWhite},
                      CellCase{"PowerOnNotReadyKeeps", 1, -10, "OFF", "OFF", kBlack, kWhite},
                      CellCase{"PowerOnStillOffKeeps", 1, 0, "OFF", "OFF", kBlack, kWhite},
                      CellCase{"PowerOffDone", 0, 0, "ON", "OFF", kBlack, kWhite},
                      CellCase{"PowerOffStillOnKeeps", 0, 1, "ON", "ON", kBlack, kWhite},
                      CellCase{"PowerOffUnknown", 0, 5, "ON", "***", kBlack, kWhite},
                      CellCase{"MuteOnDone", 3, 0, "OFF", "ON", kBlack, kWhite},
                      CellCase{"MuteOnKeeps", 3, 1, "OFF", "OFF", kBlack, kWhite},
                      CellCase{"MuteOffDone", 4, 1, "ON", "OFF", kBlack, kWhite},
                      CellCase{"MuteOffFailed", 4, -11, "ON", "***", kRed, kWhite},
                      CellCase{"MuteStatusOn", 5, 0, "OFF", "ON", kBlack, kWhite},
                      CellCase{"MuteStatusNotReady", 5, -10, "OFF", "***", kBlack, kWhite},
                      CellCase{"MuteStatusNoAnswer", 5, -13, "OFF", "***", kWhite, kRed},
                      CellCase{"InputStatusVideo", 13, 2, "***", "VIDEO", kBlack, kWhite},
                      CellCase{"InputStatusWarningKeeps", 13, -14, "DIGITAL 1", "DIGITAL 1", kBlack, kYellow},
                      CellCase{"InputStatusNotReady", 13, -10, "VIDEO", "***", kBlack, kWhite},
                      CellCase{"SelectComputer2Done", 7, 1, "VIDEO", "COMPUTER 2", kBlack, kWhite},
                      CellCase{"SelectComputer2FromZero", 7, 0, "COMPUTER 1", "***", kBlack, kWhite},
                      CellCase{"SelectComputer2KeepsSVideo", 7, 3, "S-VIDEO", "S-VIDEO", kBlack, kWhite},
                      CellCase{"SelectComputer1Done", 6, 0, "VIDEO", "COMPUTER 1", kBlack, kWhite},
                      CellCase{"SelectNetworkNotReady", 12, -10, "VIDEO", "VIDEO", kBlack, kWhite},
                      CellCase{"SelectNetworkFailed", 12, -11, "VIDEO", "***", kRed, kWhite},
                      CellCase{"LampTime", 15, 0, "***", "0123hour45min", kBlack, kWhite},
                      CellCase{"LampKeepsOnNoAnswer", 15, -13, "0001hour00min", "0001hour00min", kBlack, kWhite}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StatusCellFixture, NoAnswerWithoutTheftCheckIsGreyAndSurvivesARebuild)
{
    cur(1).power = -13;
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->rowTextColour(2), kGrey);
    EXPECT_EQ(main->rowBackground(2), kWhite);
    EXPECT_EQ(cur(1).lineColor, kGrey);
    main->RefreshProjList();
    EXPECT_EQ(main->rowTextColour(2), kGrey);
}

TEST_F(StatusCellFixture, LampWarningOfAnotherGroupColoursOnlyAfterTheLampQuery)
{
    cur(0).power = 1;
    auto& input = vanta::state().LampChkList[1].cur;
    input.number[0] = 0;
    input.code[0] = -14;
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(1), kWhite);
    auto& power = vanta::state().LampChkList[0].cur;
    power.number[5] = 0;
    power.code[5] = -14;
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(1), kYellow);

    power.number[5] = -1;
    cur(0).lampTime = "000100";
    cur(0).lampState = 0;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->rowBackground(1), kYellow); // the input group's warning counts now
}

TEST_F(StatusCellFixture, LampQueryLooksAtAllThreeFields)
{
    cur(0).power = 1;
    cur(0).input = 2;
    cur(0).mute = -13;
    cur(0).lampTime = "";
    cur(0).lampState = -13;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->cellText(1, ColLamp), "***");
    EXPECT_EQ(main->rowBackground(1), kRed);

    vanta::state().MuteNotReady = true;
    main->DispStateProjList(0, 0, 15);
    EXPECT_EQ(main->rowBackground(1), kWhite);
    EXPECT_EQ(main->rowTextColour(1), kBlack);

    // A mute query itself still paints a mute that does not answer.
    main->DispStateProjList(0, 0, 5);
    EXPECT_EQ(main->rowBackground(1), kRed);
}

TEST_F(StatusCellFixture, StatusOfAMacNoRowShowsIsSkipped)
{
    // The projector of row 0 has been re-addressed: its device MAC is on no
    // row. Its status must not land in the row at its old position.
    setDevice(0, "00-00-00-00-00-99");
    cur(0).power = -13;
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->cellText(1, ColPower), "***");
    EXPECT_EQ(main->cellText(2, ColPower), "***");
    EXPECT_EQ(main->rowBackground(1), kWhite);
    EXPECT_EQ(main->rowBackground(2), kWhite);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StatusCellFixture, TrailingBlanksOfTheDeviceMacAreIgnored)
{
    setDevice(1, "00-00-00-00-00-02  ");
    cur(1).power = 1;
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->cellText(2, ColPower), "ON");
}

TEST_F(StatusCellFixture, FilteredProjectorsAreSkipped)
{
    writeProjectors({{"P1", "00-00-00-00-00-01", "10.0.0.1", "A"}, {"P2", "00-00-00-00-00-02", "10.0.0.2", ""}});
    main->addGroupFilterItem("A");
    main->selectGroupFilter(1); // Group unsetting: P2 only
    ASSERT_EQ(main->rowCount(), 1);
    cur(0).power = 1;
    cur(1).power = 1;
    main->DispStateProjList(0, 0, 2);
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->cellText(1, ColPower), "ON");
    EXPECT_EQ(main->cellText(1, ColMac), "00-00-00-00-00-02");
}

TEST_F(StatusCellFixture, ColoursFollowTheProjectorThroughABuiltInSort)
{
    // Name order descending puts P2 first; a status for P1 must colour P1.
    main->ProjList_ColumnClick(ColProj);
    main->ProjList_ColumnClick(ColProj);
    ASSERT_EQ(main->cellText(1, ColProj), "P2");
    cur(0).power = -13;
    main->DispStateProjList(0, 0, 2);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[0].mac)), kRed);
    EXPECT_EQ(main->rowTextColour(positionOf(kTwo[0].mac)), kWhite);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[1].mac)), kWhite);
    EXPECT_EQ(main->rowTextColour(positionOf(kTwo[1].mac)), kBlack);

    cur(1).power = 1;
    vanta::state().LampChkList[0].cur.number[1] = 1;
    vanta::state().LampChkList[0].cur.code[1] = -14;
    main->DispStateProjList(1, 1, 2);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[0].mac)), kRed);
    EXPECT_EQ(main->rowBackground(positionOf(kTwo[1].mac)), kYellow);
}

TEST_F(StatusCellFixture, BadDeviceIndexShowsTheError)
{
    main->DispStateProjList(0, 500, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
}

TEST_F(StatusCellFixture, EmptyListOrMissingFileEndQuietly)
{
    std::filesystem::remove("ProjSetting.csv");
    main->DispStateProjList(0, 0, 2);
    main->clearRows();
    main->DispStateProjList(0, 0, 2);
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
} // namespace maintest
