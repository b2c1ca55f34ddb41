// The projector window offscreen, in both languages: its texts, the order and
// messages of its checks, and adding, saving and deleting a projector with
// the file, the per-row tables, the lamp-check list, passwd.dat and the main
// list checked together.
#include "console/config/popup_menu_window.h"
#include "console/config/projector_setting_window.h"
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/ui/proj_list_row.h"
#include "support/controls.h"
#include "support/cwd_fixture.h"
#include "support/linked_beamwire.h"
#include "support/window_checks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// Stands in for the main window's group filter box. It serves the filter entries, and selecting an
// entry or calling CmbGroup_Click records a Rebuild instead of rebuilding a list. Tests can then
// count the rebuilds and see the state each one read.
class FakeFilter final : public GroupFilterLink {
public:
    int groupFilterIndex() const override { return selected; }
    std::string groupFilterItem(int index) const override
    {
        // An index outside the entries, -1 included, gives an empty text instead of throwing.
        return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                            : std::string();
    }
    void addGroupFilterItem(const std::string& text) override { items.push_back(text); }
    // Changes to existing entries are not recorded.
    void replaceGroupFilterItem(int, const std::string&) override {}
    void removeGroupFilterItem(int) override {}
    void selectGroupFilter(int index) override
    {
        selected = index;
        // Selecting an entry rebuilds at once, as a click on the box would.
        CmbGroup_Click();
    }
    // Reads ReDispTopIndex and ReDispSelIndex from the shared console state at the moment of the
    // rebuild, so an expected Rebuild shows what the code stored there before asking for it.
    void CmbGroup_Click() override { rebuilds.push_back({selected, state().ReDispTopIndex, state().ReDispSelIndex}); }

    struct Rebuild {
        int filter;
        int top;
        int sel;
        bool operator==(const Rebuild&) const = default;
    };
    // Entry 0 admits every projector, entry 1 only those without a group, and the rest are group
    // names. The windows' group boxes are expected to offer three choices built from these: no
    // group, Hall and Lab.
    std::vector<std::string> items{"All", "Group unsetting", "Hall", "Lab"};
    // Index of the chosen entry; tests set it directly before opening a window.
    int selected = 0;
    std::vector<Rebuild> rebuilds;
};

// Stands in for the main window's projector list: rows of text cells at 1-based positions, a
// selection given as positions, and a scroll position.
class FakeList final : public ProjListLink {
public:
    int listRowCount() const override { return static_cast<int>(rows.size()); }
    std::string listCell(int position, int column) const override
    {
        // Positions are 1-based; at() throws for a position or column outside the rows.
        return rows.at(static_cast<std::size_t>(position - 1)).at(static_cast<std::size_t>(column));
    }
    std::vector<int> selectedListRows() const override { return selected; }
    std::vector<std::string> selectedListMacs() const override
    {
        std::vector<std::string> out;
        // Maps each selected position to its row's MAC cell, in selection order.
        for (int p : selected)
            out.push_back(listCell(p, ColMac));
        return out;
    }
    int listScrollPosition() const override { return scroll; }
    // Appending also records the row's text and background colours; the return value is the new
    // row's position.
    int appendListRow(const std::vector<std::string>& cells, int textColour, int background) override
    {
        rows.push_back(cells);
        colours.push_back({textColour, background});
        return listRowCount();
    }

    // Column 4 holds the MAC (showRows matches on it), column 5 the address and column 11 the
    // group.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::pair<int, int>> colours;
    // 1-based positions of the selected rows.
    std::vector<int> selected;
    int scroll = 0;
};

// Builds one ProjSetting.csv record: name, MAC, address, password, group, then "0", the source
// argument and "1", each quoted and ended by CRLF. The tests treat the sixth field as the e-mail
// flag, which the e-mail menu item sets to "1". They treat the eighth as the theft check, which
// Check Off sets to "0".
std::string line(const std::string& name, const std::string& mac, const std::string& ip, const std::string& group = "",
                 const std::string& source = "0", const std::string& password = "")
{
    return "\"" + name + "\",\"" + mac + "\",\"" + ip + "\",\"" + password + "\",\"" + group + "\",\"0\",\"" + source +
           "\",\"1\"\r\n";
}

// Only kA has a group (Hall) and only kC has "1" as its seventh field; each has its own MAC and
// address.
const std::string kA = line("A", "00-00-00-00-00-0a", "127.0.0.10", "Hall");
const std::string kB = line("B", "00-00-00-00-00-0b", "127.0.0.11");
const std::string kC = line("C", "00-00-00-00-00-0c", "127.0.0.12", "", "1");

class ProjectorSettingTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // Every test here talks to the linked beamwire library and starts in English; cases that
        // need Japanese set LangKind themselves.
        beamwireApi() = testsupport::linkedBeamwireApi();
        settings().LangKind = 1;
    }

    // The list as the main window shows the file's lines (filter "All").
    void haveProjectors(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& l : lines)
            text += l;
        // The window reads the projectors from this file; the fake list is made to mirror it.
        writeFile("ProjSetting.csv", text);
        list.rows.clear();
        // One default colour pair per line; the rows are rebuilt below.
        list.colours.assign(lines.size(), {});
        for (const std::string& l : lines) {
            std::vector<std::string> f;
            std::string cell;
            bool in = false;
            // Drops the two-byte CRLF and splits at commas outside quotes, dropping the quotes
            // themselves. None of the test lines holds a comma or a quote inside a field.
            for (char c : l.substr(0, l.size() - 2)) {
                if (c == '"')
                    in = !in;
                else if (c == ',' && !in)
                    f.push_back(cell), cell.clear();
                else
                    cell += c;
            }
            f.push_back(cell);
            // The row as the main list shows it under the filter All: blank, "X", the position,
            // name, MAC, address, four empty cells, "Disable", and the group from the fifth field.
            list.rows.push_back(
                {"", "X", std::to_string(list.rows.size() + 1), f[0], f[1], f[2], "", "", "", "", "Disable", f[4]});
        }
    }

    std::unique_ptr<ProjectorSetting> open(int mode, int selectedPosition = 0)
    {
        // 0 opens the window for adding, 1 for editing the selected row.
        state().ProjSetMode = static_cast<std::int16_t>(mode);
        // A position of 0 leaves nothing selected.
        list.selected = selectedPosition > 0 ? std::vector<int>{selectedPosition} : std::vector<int>{};
        auto w = std::make_unique<ProjectorSetting>(filter, list);
        w->show();
        w->activateWindow();
        // Waiting for activation lets key clicks and focus checks reach this window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static void typeInto(QLineEdit* box, const QString& text)
    {
        // selectAll makes the typed text replace the box's contents. An empty text is sent as
        // Delete, because typing nothing would leave the old text in place.
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    // Prompts of all the message boxes shown so far, in order; tests clear ui.boxes to look at a
    // single action.
    std::vector<std::string> prompts() const
    {
        std::vector<std::string> out;
        for (const auto& b : ui.boxes)
            out.push_back(b.prompt);
        return out;
    }

    // Every window a test opens shares these fakes, so their selection and rebuilds carry over
    // between cases unless reset.
    FakeFilter filter;
    FakeList list;
};

TEST_F(ProjectorSettingTest, CaptionsAndStartValuesInBothLanguages)
{
    // A field a case leaves out is the English window adding a projector.
    struct Case {
        int lang = 1;
        int mode = 0; // 0 adding, 1 editing
        const char* title = "Add New Projector";
        // name, MAC, IP, group, e-mail, theft
        std::vector<const char*> labels = {"Projector Name", "MAC address", "IP address",
                                           "Group Name",     "E-mail",      "Theft Check"};
        // mail on/off, check on/off
        std::vector<const char*> radios = {"Enable", "Disable", "On", "Off"};
        // set, delete, cancel, new group
        std::vector<const char*> buttons = {"Add", "Delete", "Cancel", "Add New Group"};
    };
    // Shared by both Japanese cases, which differ only in the first button.
    const std::vector<const char*> jpLabels{"プロジェクター名", "MACアドレス", "IPアドレス",
                                            "グループ名",       "メール送信",  "盗難検知"};
    const std::vector<const char*> jpRadios{"あり", "なし", "する", "しない"};
    const Case cases[] = {
        {.lang = 0,
         .title = "プロジェクター設定",
         .labels = jpLabels,
         .radios = jpRadios,
         .buttons = {"登録", "削除", "キャンセル", "グループ設定"}},
        {.lang = 0,
         .mode = 1,
         .title = "プロジェクター設定",
         .labels = jpLabels,
         .radios = jpRadios,
         .buttons = {"保存", "削除", "キャンセル", "グループ設定"}},
        {}, // English, adding
        {.mode = 1, .title = "Edit Projector Setting", .buttons = {"Save", "Delete", "Cancel", "Add New Group"}},
    };
    // kA at position 1 is the row the editing cases load.
    haveProjectors({kA});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        auto w = open(c.mode, 1);
        EXPECT_EQ(w->windowTitle(), c.title);
        // The window's messages carry the same title as its caption in each mode and language.
        EXPECT_EQ(w->msgTitle(), c.title);
        const QLabel* labels[] = {
            testsupport::control<QLabel>(*w, "LblProjName"),   testsupport::control<QLabel>(*w, "LblMacAddr"),
            testsupport::control<QLabel>(*w, "LblIpAddr"),     testsupport::control<QLabel>(*w, "LblGroupName"),
            testsupport::control<QLabel>(*w, "LblMailEnable"), testsupport::control<QLabel>(*w, "LblExistCheck")};
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(labels[i]->text(), c.labels[i]);
        // The label is the name box's buddy, so its mnemonic moves the focus into the box.
        EXPECT_EQ(testsupport::control<QLabel>(*w, "LblProjName")->buddy(),
                  testsupport::control<QLineEdit>(*w, "TxtProjectorName"));
        // The address box carries its label's text as its accessible name.
        EXPECT_EQ(testsupport::control<QLineEdit>(*w, "TxtIpAddr")->accessibleName(), c.labels[2]);
        const QRadioButton* radios[] = {testsupport::control<QRadioButton>(*w, "RadioMailOn"),
                                        testsupport::control<QRadioButton>(*w, "RadioMailOff"),
                                        testsupport::control<QRadioButton>(*w, "RadioExistCheckOn"),
                                        testsupport::control<QRadioButton>(*w, "RadioExistCheckOff")};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(radios[i]->text(), c.radios[i]);
            EXPECT_FALSE(radios[i]->accessibleName().isEmpty());
        }
        const QPushButton* buttons[] = {testsupport::control<QPushButton>(*w, "BtnSet"),
                                        testsupport::control<QPushButton>(*w, "BtnDel"),
                                        testsupport::control<QPushButton>(*w, "BtnCansel"),
                                        testsupport::control<QPushButton>(*w, "BtnAddNewGroup")};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(buttons[i]->text(), c.buttons[i]);
        // The password box stays hidden in both modes.
        EXPECT_FALSE(testsupport::control<QLineEdit>(*w, "txtPassword")->isVisible());
        testsupport::expectKeyboardReachableAndNamed(*w, testsupport::windowControls(*w));
        // Delete is enabled only when editing.
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "BtnDel")->isEnabled(), c.mode == 1);
        if (c.mode == 0) {
            // Adding starts with the theft check on, e-mail off and the first group entry.
            EXPECT_TRUE(testsupport::control<QRadioButton>(*w, "RadioExistCheckOn")->isChecked());
            EXPECT_TRUE(testsupport::control<QRadioButton>(*w, "RadioMailOff")->isChecked());
            EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->currentIndex(), 0);
        } else {
            // Editing loads the selected line: kA's name and its group Hall.
            EXPECT_EQ(testsupport::control<QLineEdit>(*w, "TxtProjectorName")->text(), "A");
            EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->currentText(), "Hall");
        }
        EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->count(), 3); // no group, Hall, Lab
    }
}

// Each refusal shows its message in the window's language and moves the focus;
// the file stays as it was.
TEST_F(ProjectorSettingTest, AddChecksInOrderWithTheirMessages)
{
    struct Case {
        int lang;
        const char* name;
        const char* mac;
        const char* ip;
        const char* message;
        int focus; // 0 name, 1 MAC, 2 IP
    };
    // Each case passes the checks before the one it fails, giving the order name, MAC form, MAC
    // duplicate, address duplicate. "00-00-00-00-01" has only five groups. In English a duplicate
    // MAC gets the same text as a malformed one, so only the Japanese cases tell the two refusals
    // apart.
    const Case cases[] = {
        {1, "", "00-00-00-00-00-01", "127.0.0.20", "Please enter the projector name.", 0},
        {0, "", "00-00-00-00-00-01", "127.0.0.20", "プロジェクター名を入力してください", 0},
        {1, "N", "00-00-00-00-01", "127.0.0.20",
         "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).", 1},
        {0, "N", "00-00-00-00-00-0a", "127.0.0.20", "MACアドレスが重複しています", 1},
        // A registered MAC in other letters is the same projector.
        {1, "N", "00-00-00-00-00-0A", "127.0.0.20",
         "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).", 1},
        {0, "N", "00-00-00-00-00-0A", "127.0.0.20", "MACアドレスが重複しています", 1},
        {1, "N", "00-00-00-00-00-01", "127.0.0.11", "IP address already exists.", 2},
        // The same address written with a leading zero.
        {1, "N", "00-00-00-00-00-01", "127.0.0.010", "IP address already exists.", 2},
        {0, "N", "00-00-00-00-00-01", "127.0.0.010", "IPアドレスが重複しています", 2},
    };
    haveProjectors({kA, kB});
    const std::string before = readFile("ProjSetting.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mac) + " " + c.ip);
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        ui.boxes.clear();
        auto w = open(0);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), QString::fromUtf8(c.name));
        typeInto(testsupport::control<QLineEdit>(*w, "TxtMacAddr"), c.mac);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtIpAddr"), c.ip);
        QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
        ASSERT_EQ(prompts(), std::vector<std::string>{c.message});
        QWidget* focus[] = {testsupport::control<QLineEdit>(*w, "TxtProjectorName"),
                            testsupport::control<QLineEdit>(*w, "TxtMacAddr"),
                            testsupport::control<QLineEdit>(*w, "TxtIpAddr")};
        // The focus lands on the box whose check failed.
        EXPECT_EQ(QApplication::focusWidget(), focus[c.focus]);
        EXPECT_TRUE(w->isVisible());
        // A refusal changes neither the file nor the list.
        EXPECT_EQ(readFile("ProjSetting.csv"), before);
        EXPECT_EQ(list.rows.size(), 2u);
    }
}

TEST_F(ProjectorSettingTest, AddAppendsLineAndBlueRowOnlyWhenFilterAdmitsIt)
{
    struct Case {
        int filterIndex;
        int groupEntry; // 0 none, 1 Hall
        bool rowAdded;
    };
    // Filters 0 (All) and 2 (Hall) admit a Hall projector and 3 (Lab) does not; filter 1 admits
    // only the ungrouped one.
    const Case cases[] = {{0, 1, true}, {2, 1, true}, {3, 1, false}, {1, 0, true}, {1, 1, false}};
    for (const Case& c : cases) {
        // The trace packs both numbers, e.g. 21 for filter 2 with group Hall.
        SCOPED_TRACE(c.filterIndex * 10 + c.groupEntry);
        haveProjectors({kA});
        // A deleted projector's leftovers in the row the new one takes.
        state().ProjInfoTbl[1].cur.power = 1;
        state().ProjInfoTbl[1].cur.lineColor = kRed;
        filter.selected = c.filterIndex;
        auto w = open(0);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), "New");
        typeInto(testsupport::control<QLineEdit>(*w, "TxtMacAddr"), "00-00-00-00-00-01");
        typeInto(testsupport::control<QLineEdit>(*w, "TxtIpAddr"), "127.0.0.20");
        testsupport::control<QComboBox>(*w, "CmbGroup")->setCurrentIndex(c.groupEntry);
        testsupport::control<QRadioButton>(*w, "RadioExistCheckOff")->setChecked(true);
        QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_FALSE(w->isVisible());
        // The line is appended after kA with an empty password and, with the theft check off, "0"
        // as its last field.
        EXPECT_EQ(readFile("ProjSetting.csv"), kA + "\"New\",\"00-00-00-00-00-01\",\"127.0.0.20\",\"\",\"" +
                                                   (c.groupEntry ? "Hall" : "") + "\",\"0\",\"0\",\"0\"\r\n");
        // Row 1 is reset: blue line colour and power -1.
        EXPECT_EQ(state().ProjInfoTbl[1].cur.lineColor, kBlue);
        EXPECT_EQ(state().ProjInfoTbl[1].cur.power, -1);
        // The list gets a row only when the current filter admits the projector; the file gets the
        // line either way.
        ASSERT_EQ(list.rows.size(), c.rowAdded ? 2u : 1u);
        if (c.rowAdded) {
            // The new row is numbered 2, with "***" in the four state cells and "Disable".
            EXPECT_EQ(list.rows[1],
                      (std::vector<std::string>{"", "", "2", "New", "00-00-00-00-00-01", "127.0.0.20", "***", "***",
                                                "***", "***", "Disable", c.groupEntry ? "Hall" : ""}));
            EXPECT_EQ(list.colours[1], (std::pair<int, int>{kBlue, kWhite}));
        }
        // An add appends the row directly and asks for no rebuild.
        EXPECT_TRUE(filter.rebuilds.empty());
    }
}

// The window stores an address in its plain form, whatever zeros were typed
// or read: the library knows a projector by the plain text of its address.
// An edit that keeps the address (in whatever form) keeps the projector's
// states.
TEST_F(ProjectorSettingTest, AddressesAreStoredInTheirPlainForm)
{
    struct Case {
        const char* name;
        int mode;
        const char* typed; // nullptr: the box as loaded
        const char* stored;
        int power; // of the edited projector, after the save
    };
    const Case cases[] = {
        {"AddPadded", 0, "127.0.0.020", "127.0.0.20", 1},
        {"EditKeepingAPaddedAddress", 1, nullptr, "127.0.0.10", 1},
        {"EditToTheSameAddressPlain", 1, "127.0.0.10", "127.0.0.10", 1},
        {"EditToAnotherPaddedAddress", 1, "127.0.0.099", "127.0.0.99", -1},
    };
    const std::string padded = line("A", "00-00-00-00-00-0a", "127.0.0.010", "Hall");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        haveProjectors({padded});
        filter.rebuilds.clear();
        state().ProjInfoTbl[0].cur.power = 1;
        // Adding opens with nothing selected; editing selects position 1, the padded line.
        auto w = open(c.mode, c.mode == 0 ? 0 : 1);
        if (c.mode == 0) {
            typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), "New");
            typeInto(testsupport::control<QLineEdit>(*w, "TxtMacAddr"), "00-00-00-00-00-01");
        } else {
            typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), "Renamed");
        }
        // An edit with no typed address saves the box as loaded, and that too must come out plain.
        if (c.typed)
            typeInto(testsupport::control<QLineEdit>(*w, "TxtIpAddr"), c.typed);
        QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
        EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        EXPECT_FALSE(w->isVisible());
        const std::string text = readFile("ProjSetting.csv");
        if (c.mode == 0) {
            EXPECT_EQ(text,
                      padded + "\"New\",\"00-00-00-00-00-01\",\"" + c.stored + "\",\"\",\"\",\"0\",\"0\",\"1\"\r\n");
            ASSERT_EQ(list.rows.size(), 2u);
            // The list row shows the plain address as well.
            EXPECT_EQ(list.rows[1][5], c.stored);
        } else {
            // The edited line keeps kA's MAC and group and takes the plain address.
            EXPECT_EQ(text, line("Renamed", "00-00-00-00-00-0a", c.stored, "Hall"));
            EXPECT_EQ(state().ProjInfoTbl[0].cur.power, c.power);
        }
    }
}

TEST_F(ProjectorSettingTest, AddRefusedAtTwoHundredProjectorsTouchesNothing)
{
    // 200 records that all share one address, with MACs that repeat every 90 lines.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += line("P" + std::to_string(i), "00-00-00-00-01-" + std::to_string(10 + i % 90), "127.0.1.1");
    writeFile("ProjSetting.csv", text);
    // Row 200, the one a 201st projector would take, must keep this value.
    state().ProjInfoTbl[200].cur.power = 1;
    // Only the name is typed. A refusal that names the limit while MAC and address are empty shows
    // the count is checked ahead of them.
    auto w = open(0);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), "New");
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
    EXPECT_EQ(prompts(), std::vector<std::string>{"The number of registered projectors goes beyond the upper limit."});
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    EXPECT_EQ(state().ProjInfoTbl[200].cur.power, 1);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ProjectorSettingTest, EditSavesOwnLineByMacAndRebuildsList)
{
    // Two projectors share a name and an address: the selected row's own line
    // is the one loaded and saved.
    const std::string twin = line("A", "00-00-00-00-00-0d", "127.0.0.10", "Lab", "0", "sealed");
    haveProjectors({kA, twin});
    // Row 1 is the twin's row; the address change must clear its state.
    state().ProjInfoTbl[1].cur.power = 1;
    filter.selected = 0;
    // The rebuild after the save is expected to see this scroll position as its top index.
    list.scroll = 3;
    auto w = open(1, 2);
    // The twin's group and password are loaded, not kA's, so the line was found by its MAC.
    EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->currentText(), "Lab");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtPassword")->text(), "sealed");
    // Only the letter case of its own MAC and its own address's form change:
    // no duplicate of itself.
    typeInto(testsupport::control<QLineEdit>(*w, "TxtMacAddr"), "00-00-00-00-00-0D");
    typeInto(testsupport::control<QLineEdit>(*w, "TxtIpAddr"), "127.0.0.99");
    testsupport::control<QRadioButton>(*w, "RadioMailOn")->setChecked(true);
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
    // E-mail on without mail settings: the warning, and the save stands.
    EXPECT_EQ(prompts(), std::vector<std::string>{"Please set SMTP IP address and the E-mail address."});
    // The window closes even though the warning was shown.
    EXPECT_FALSE(w->isVisible());
    const std::string text = readFile("ProjSetting.csv");
    // kA, the first line, is untouched.
    EXPECT_EQ(text.substr(0, kA.size()), kA);
    EXPECT_NE(text.find("\"A\",\"00-00-00-00-00-0D\",\"127.0.0.99\",\""), std::string::npos);
    // The twin's line keeps the group Lab and now has "1" in the e-mail field.
    EXPECT_NE(text.find("\",\"Lab\",\"1\",\"0\",\"1\"\r\n"), std::string::npos);
    EXPECT_EQ(state().ProjInfoTbl[1].cur.power, -1); // the state of the old address
    ASSERT_EQ(filter.rebuilds.size(), 2u);
    // The last of two rebuilds sees filter 0, top index 3 from the list's scroll and selection 2,
    // the edited position.
    EXPECT_EQ(filter.rebuilds.back(), (FakeFilter::Rebuild{0, 3, 2}));
}

TEST_F(ProjectorSettingTest, EditChecksOnlyWhatChangedAndNeedsAGroup)
{
    // Group "Gone" is not in the filter; the MAC and IP are locked (found by
    // the search).
    haveProjectors({kA, line("C", "00-00-00-00-00-0c", "127.0.0.10", "Gone", "1")});
    auto w = open(1, 2);
    // The MAC box is locked while editing.
    EXPECT_FALSE(testsupport::control<QLineEdit>(*w, "TxtMacAddr")->isEnabled());
    // A group that is not among the entries leaves the box without a current entry.
    EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->currentIndex(), -1);
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
    // The missing group is the only refusal; the focus goes to the group box.
    EXPECT_EQ(prompts(), std::vector<std::string>{"Please enter the group name."});
    EXPECT_EQ(QApplication::focusWidget(), testsupport::control<QComboBox>(*w, "CmbGroup"));
    // Entry 0 is "no group".
    testsupport::control<QComboBox>(*w, "CmbGroup")->setCurrentIndex(0);
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnSet"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Saved with an empty group and "0" in the e-mail field; the seventh field's "1" is kept.
    EXPECT_NE(readFile("ProjSetting.csv").find("\"C\",\"00-00-00-00-00-0c\",\"127.0.0.10\",\"\",\"\",\"0\",\"1\""),
              std::string::npos);
}

TEST_F(ProjectorSettingTest, DeleteMovesTablesAndTidiesPasswd)
{
    const std::string kD = line("D", "00-00-00-00-00-0d", "127.0.0.13");
    // Rows 0 to 3 are A to D; position 2 selects B, row 1.
    haveProjectors({kA, kB, kC, kD});
    // passwd.dat holds B's MAC and a MAC of no projector, but no line for A.
    writeFile("passwd.dat", "\"00-00-00-00-00-0b\",\"\"\r\n\"00-00-00-00-00-99\",\"\"\r\n");
    auto& s = state();
    // C and D get lamp times so their move down can be seen.
    s.ProjInfoTbl[2].cur.lampTime = "000012";
    s.ProjInfoTbl[3].cur.lampTime = "000013";
    // Lamp-check entries hold row numbers: 1 is B, the row deleted, and 3 is D.
    auto& power = s.LampChkList[LAMP_CHK_POWER];
    power.cur.number[0] = 1;
    power.cur.number[1] = 3;
    power.prev.number[0] = 3; // rotated: the previous block holds other rows
    power.prev.number[1] = 1;
    power.prev.code[1] = -14;
    filter.selected = 0;
    auto w = open(1, 2);
    // No answer is queued in ui.answers, and the question does not stop the delete.
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnDel"), Qt::LeftButton);
    EXPECT_EQ(prompts(), std::vector<std::string>{"Delete the projector? : B"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readFile("ProjSetting.csv"), kA + kC + kD);
    // The rows after B move down one: C's lamp time goes to row 1 and D's to row 2, and the freed
    // last row returns to ProjState's start value.
    EXPECT_EQ(s.ProjInfoTbl[1].cur.lampTime, "000012");
    EXPECT_EQ(s.ProjInfoTbl[2].cur.lampTime, "000013");
    EXPECT_EQ(s.ProjInfoTbl[3].cur, ProjState::startValue());
    // In both blocks, a reference to the deleted row becomes -1 and a higher one drops by one; the
    // cleared entry's code returns to 0.
    EXPECT_EQ(power.cur.number[0], -1);
    EXPECT_EQ(power.cur.number[1], 2);
    EXPECT_EQ(power.prev.number[0], 2);
    EXPECT_EQ(power.prev.number[1], -1);
    EXPECT_EQ(power.prev.code[1], 0);
    // ProjSetMode is 2 after a delete.
    EXPECT_EQ(s.ProjSetMode, 2);
    ASSERT_FALSE(filter.rebuilds.empty());
    // The rebuild sees top index 0 and selection 1.
    EXPECT_EQ(filter.rebuilds.back(), (FakeFilter::Rebuild{0, 0, 1}));
    // passwd.dat: the deleted and the unknown projector's lines are gone.
    const std::string passwd = readFile("passwd.dat");
    // The lines of B and of the unknown MAC are gone, and A's MAC now appears although the old
    // file lacked it.
    EXPECT_EQ(passwd.find("0b"), std::string::npos);
    EXPECT_EQ(passwd.find("99"), std::string::npos);
    EXPECT_NE(passwd.find("00-00-00-00-00-0a"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat("passwd.dat", &st), 0);
    // passwd.dat ends up readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(ProjectorSettingTest, DeleteAnsweredNoOrFailedLeavesFileAndTables)
{
    haveProjectors({kA, kB, kC});
    state().ProjInfoTbl[2].cur.lampTime = "000012";
    // A lamp-check entry pointing at row 2 (C), which deleting B would move.
    state().LampChkList[LAMP_CHK_MUTE].cur.number[0] = 2;
    writeFile("passwd.dat", "\"00-00-00-00-00-99\",\"\"\r\n");

    // No: nothing deleted, passwd.dat tidied all the same.
    ui.answers.push_back(kIdNo);
    auto w = open(1, 2);
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnDel"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile("ProjSetting.csv"), kA + kB + kC);
    // passwd.dat is tidied although the delete was refused.
    EXPECT_EQ(readFile("passwd.dat").find("99"), std::string::npos);

    // A failed rewrite (the scratch file cannot be made): file, tables and
    // list as they were.
    ASSERT_EQ(::mkdir("tmp.csv", 0700), 0);
    ASSERT_EQ(::mkdir("tmp.csv/x", 0700), 0);
    ui.boxes.clear();
    QTest::mouseClick(testsupport::control<QPushButton>(*w, "BtnDel"), Qt::LeftButton);
    // The question is asked again and not refused, and the failed rewrite then shows "Error".
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Delete the projector? : B", "Error"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile("ProjSetting.csv"), kA + kB + kC);
    // C's lamp time and the entry pointing at it are not moved.
    EXPECT_EQ(state().ProjInfoTbl[2].cur.lampTime, "000012");
    EXPECT_EQ(state().LampChkList[LAMP_CHK_MUTE].cur.number[0], 2);
    EXPECT_TRUE(filter.rebuilds.empty());
}

// While the console is busy every button, and Esc (the Cancel button's key),
// does nothing: the window stays open and nothing is written or asked. Once
// the console is idle again, Cancel and Esc close it.
TEST_F(ProjectorSettingTest, ButtonsDoNothingWhileTheConsoleIsBusy)
{
    struct Case {
        const char* name;
        std::function<void(ProjectorSetting&)> press;
    };
    const Case cases[] = {
        {"Save",
         [](ProjectorSetting& w) {
             QTest::mouseClick(testsupport::control<QPushButton>(w, "BtnSet"), Qt::LeftButton);
         }},
        {"Delete",
         [](ProjectorSetting& w) {
             QTest::mouseClick(testsupport::control<QPushButton>(w, "BtnDel"), Qt::LeftButton);
         }},
        {"Cancel",
         [](ProjectorSetting& w) {
             QTest::mouseClick(testsupport::control<QPushButton>(w, "BtnCansel"), Qt::LeftButton);
         }},
        {"AddNewGroup",
         [](ProjectorSetting& w) {
             QTest::mouseClick(testsupport::control<QPushButton>(w, "BtnAddNewGroup"), Qt::LeftButton);
         }},
        {"Esc", [](ProjectorSetting& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    haveProjectors({kA, kB});
    const std::string before = readFile("ProjSetting.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.boxes.clear();
        // Operations are allowed while the window opens and takes the typing, then forbidden
        // before the press.
        state().OperateEnable = true;
        auto w = open(1, 2);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtProjectorName"), "Renamed");
        state().OperateEnable = false;
        c.press(*w);
        EXPECT_TRUE(w->isVisible());
        // 0: the dialog was neither accepted nor rejected.
        EXPECT_EQ(w->result(), 0);
        EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        EXPECT_EQ(readFile("ProjSetting.csv"), before);
        // Still in edit mode, so no delete ran.
        EXPECT_EQ(state().ProjSetMode, 1);
        // Add New Group added nothing to the group box.
        EXPECT_EQ(testsupport::control<QComboBox>(*w, "CmbGroup")->count(), 3);
        EXPECT_TRUE(filter.rebuilds.empty());
    }
    state().OperateEnable = true;
    // Once idle again, Cancel (cases[2]) and Esc (cases[4]) close the window as Rejected.
    for (const Case& c : {cases[2], cases[4]}) {
        SCOPED_TRACE(c.name);
        auto w = open(1, 2);
        c.press(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
    EXPECT_EQ(readFile("ProjSetting.csv"), before);
}

TEST_F(ProjectorSettingTest, ChkEmailSettingWarnsWithoutServerOrRecipient)
{
    struct Case {
        const char* file; // nullptr: no file
        bool ok;
        const char* message;
    };
    // No file, no recipient or an empty server gives the warning. A server with only the third
    // recipient passes. An empty file fails to read and shows "Error" instead.
    const Case cases[] = {
        {nullptr, false, "Please set SMTP IP address and the E-mail address."},
        {"\"127.0.0.1\",\"f@x\",\"s\",\"\",\"\",\"\"\r\n", false, "Please set SMTP IP address and the E-mail address."},
        {"\"\",\"f@x\",\"s\",\"a@x\",\"\",\"\"\r\n", false, "Please set SMTP IP address and the E-mail address."},
        {"\"127.0.0.1\",\"f@x\",\"s\",\"\",\"\",\"c@x\"\r\n", true, nullptr},
        {"", false, "Error"},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        // Removes the previous case's file, so each case sees only its own file or none.
        std::remove("MailSetting.csv");
        if (c.file)
            writeFile("MailSetting.csv", c.file);
        EXPECT_EQ(ChkEmailSetting(""), c.ok);
        EXPECT_EQ(prompts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// ---- The list's context menu and the group choice ----------------------------

class PopupMenuTest : public ProjectorSettingTest {
protected:
    // The list shows rows in another order than the file (sorted, filtered).
    void showRows(const std::vector<std::string>& macs)
    {
        // Keeps only the rows whose MAC cell matches, in the listed order, so positions then
        // follow the shown order, not the file's.
        std::vector<std::vector<std::string>> shown;
        for (const std::string& mac : macs)
            for (const auto& r : list.rows)
                if (r[4] == mac)
                    shown.push_back(r);
        list.rows = shown;
    }
};

TEST_F(PopupMenuTest, FlagsWrittenToTheSelectedProjectorsLines)
{
    const std::string kD = line("D", "00-00-00-00-00-0d", "127.0.0.13", "Hall");
    struct Case {
        const char* item;
        void (frmPopupMenu::*click)();
        std::string a, b, c, d; // expected lines
    };
    const std::string aOff = "\"A\",\"00-00-00-00-00-0a\",\"127.0.0.10\",\"\",\"Hall\",\"0\",\"0\",\"0\"\r\n";
    const std::string dOff = "\"D\",\"00-00-00-00-00-0d\",\"127.0.0.13\",\"\",\"Hall\",\"0\",\"0\",\"0\"\r\n";
    const std::string aMail = "\"A\",\"00-00-00-00-00-0a\",\"127.0.0.10\",\"\",\"Hall\",\"1\",\"0\",\"1\"\r\n";
    const std::string dMail = "\"D\",\"00-00-00-00-00-0d\",\"127.0.0.13\",\"\",\"Hall\",\"1\",\"0\",\"1\"\r\n";
    const Case cases[] = {
        {"Check Off", &frmPopupMenu::MenuExistCheckOff_Click, aOff, kB, kC, dOff},
        {"Enable", &frmPopupMenu::MenuEmailOn_Click, aMail, kB, kC, dMail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        haveProjectors({kA, kB, kC, kD});
        // Filter "Hall", list sorted by name downwards: D, A; both selected.
        filter.selected = 2;
        showRows({"00-00-00-00-00-0d", "00-00-00-00-00-0a"});
        // Positions 1 and 2 are D and A, the reverse of the file order, so the menu must find the
        // lines by MAC.
        list.selected = {1, 2};
        frmPopupMenu menu(filter, list);
        filter.rebuilds.clear();
        ui.boxes.clear();
        (menu.*c.click)();
        // Only A's and D's lines change, each in place; B and C stay as they were.
        EXPECT_EQ(readFile("ProjSetting.csv"), c.a + c.b + c.c + c.d);
        // One rebuild per menu action.
        EXPECT_EQ(filter.rebuilds.size(), 1u);
    }
    // E-mail on without mail settings warns after writing.
    EXPECT_EQ(prompts(), std::vector<std::string>{"Please set SMTP IP address and the E-mail address."});
}

TEST_F(PopupMenuTest, JoinExistingGroupChoosesGroupNoneOrNothing)
{
    struct Case {
        const char* what;
        int entry;         // combo entry chosen; -1: Cancel
        const char* group; // group written to the selected line, nullptr: no change
    };
    const Case cases[] = {{"Lab", 2, "Lab"}, {"none", 0, ""}, {"cancel", -1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        haveProjectors({kA, kB, kC});
        list.selected = {1};
        frmPopupMenu menu(filter, list);
        // Replaces the join window's launch with a function that builds and drives the window, so
        // the choice is made inside MenuJoinExistingGroup_Click.
        menu.showJoinExistingGroup = [&] {
            frmJoinExistingGroup window(filter);
            // No group, Hall and Lab, starting on no group.
            EXPECT_EQ(testsupport::control<QComboBox>(window, "CmbGroup")->count(), 3);
            EXPECT_EQ(testsupport::control<QComboBox>(window, "CmbGroup")->currentIndex(), 0);
            // JoinGroupOK is false before any choice is made.
            EXPECT_FALSE(state().JoinGroupOK);
            if (c.entry >= 0) {
                testsupport::control<QComboBox>(window, "CmbGroup")->setCurrentIndex(c.entry);
                testsupport::control<QPushButton>(window, "BtnSet")->click();
            } else {
                testsupport::control<QPushButton>(window, "BtnCansel")->click();
            }
        };
        filter.rebuilds.clear();
        menu.MenuJoinExistingGroup_Click();
        // Only the selected line, kA, takes the chosen group; B and C stay.
        const std::string expected = c.group ? line("A", "00-00-00-00-00-0a", "127.0.0.10", c.group) : kA;
        EXPECT_EQ(readFile("ProjSetting.csv"), expected + kB + kC);
        EXPECT_FALSE(filter.rebuilds.empty()); // rebuilt also after Cancel
    }
}

TEST_F(PopupMenuTest, FailedRewriteLeavesFileAndList)
{
    haveProjectors({kA, kB});
    list.selected = {1, 2};
    // The same blocked scratch folder as in the delete test.
    ASSERT_EQ(::mkdir("tmp.csv", 0700), 0);
    ASSERT_EQ(::mkdir("tmp.csv/x", 0700), 0);
    frmPopupMenu menu(filter, list);
    // Turning e-mail on for both selected lines needs a rewrite, which the folder makes fail.
    menu.MenuEmailOn_Click();
    EXPECT_EQ(prompts(), std::vector<std::string>{"Error"}); // and no mail check
    EXPECT_EQ(readFile("ProjSetting.csv"), kA + kB);
    EXPECT_TRUE(filter.rebuilds.empty());
}

TEST_F(PopupMenuTest, CaptionsInBothLanguages)
{
    // A field a case leaves out is the English menu and its join window.
    struct Case {
        int lang = 1;
        // New group, join, e-mail, on, off, theft, on, off.
        std::vector<const char*> items = {"Add New Group", "Join Existing Group", "E-mail Setting", "Enable",
                                          "Disable",       "Theft Check Setting", "Check On",       "Check Off"};
        const char* joinTitle = "Join Existing Group";
        const char* cancel = "Cancel";
    };
    const Case cases[] = {
        {.lang = 0,
         .items = {"グループ名 (新規)", "グループ一括割当", "メール設定", "Enable", "Disable", "盗難検知設定",
                   "設定する", "設定しない"},
         .joinTitle = "グループ一括割当",
         .cancel = "キャンセル"},
        {}, // English
    };
    for (const Case& c : cases) {
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        // The menu is built in the language just set.
        frmPopupMenu menu(filter, list);
        const QString texts[] = {testsupport::control<QAction>(menu, "MenuAddNewGroup")->text(),
                                 testsupport::control<QAction>(menu, "MenuJoinExistingGroup")->text(),
                                 testsupport::control<QMenu>(menu, "MenuEmailSetting")->title(),
                                 testsupport::control<QAction>(menu, "MenuEmailOn")->text(),
                                 testsupport::control<QAction>(menu, "MenuEmailOff")->text(),
                                 testsupport::control<QMenu>(menu, "MenuExistCheckSetting")->title(),
                                 testsupport::control<QAction>(menu, "MenuExistCheckOn")->text(),
                                 testsupport::control<QAction>(menu, "MenuExistCheckOff")->text()};
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(texts[i], c.items[i]);
        frmJoinExistingGroup window(filter);
        EXPECT_EQ(window.windowTitle(), c.joinTitle);
        // The OK button reads "OK" in both languages.
        EXPECT_EQ(testsupport::control<QPushButton>(window, "BtnSet")->text(), "OK");
        EXPECT_EQ(testsupport::control<QPushButton>(window, "BtnCansel")->text(), c.cancel);
        EXPECT_EQ(testsupport::control<QLabel>(window, "LblGroupName")->buddy(),
                  testsupport::control<QComboBox>(window, "CmbGroup"));
        testsupport::expectKeyboardReachableAndNamed(window, testsupport::windowControls(window));
    }
}

} // namespace
