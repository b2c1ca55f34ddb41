// The group window offscreen, in both languages: its texts, adding, renaming
// and deleting a group with what each leaves in the files, the table and the
// main window's group filter, every check's message, the time boxes and the
// chart, and how it closes.
#include "console/config/group_setting_window.h"
#include "console/config/group_store.h"
#include "console/config/time_entry.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/file_entries.h"
#include "platform/text_lines.h"
#include "support/controls.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/replace_faults.h"
#include "support/window_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Element `index` of one of the window's label arrays ("PwrOnLbl3").
QLabel* labelAt(const QWidget& w, const char* name, int index)
{
    return testsupport::control<QLabel>(w, (std::string(name) + std::to_string(index)).c_str());
}

using namespace vanta;

// The main window's group filter: records what the group window does to it.
class FakeGroupFilter final : public GroupFilterLink {
public:
    int groupFilterIndex() const override { return selected; }
    std::string groupFilterItem(int index) const override
    {
        return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                            : std::string();
    }
    void addGroupFilterItem(const std::string& text) override { items.push_back(text); }
    void replaceGroupFilterItem(int index, const std::string& text) override
    {
        items.at(static_cast<std::size_t>(index)) = text;
    }
    // As the main window's box: the selection follows its entry, and is gone
    // with it.
    void removeGroupFilterItem(int index) override
    {
        items.erase(items.begin() + index);
        if (index == selected)
            selected = -1;
        else if (index < selected)
            --selected;
    }
    void selectGroupFilter(int index) override
    {
        selected = index;
        CmbGroup_Click();
    }
    void CmbGroup_Click() override { clicks.push_back(groupFilterItem(selected)); }

    std::vector<std::string> items{"All", "No Group"};
    int selected = 0;
    std::vector<std::string> clicks; // the filter text of each list rebuild
};

const std::string kEmptyDay = R"("00","00","0","00","00","0")";

std::string scheLine(const std::string& name, const std::string& monday = kEmptyDay)
{
    std::string line = AddCsvQuote(name) + "," + kEmptyDay + "," + monday;
    for (int d = 2; d < 7; ++d)
        line += "," + kEmptyDay;
    return line + "\r\n";
}

std::string projLine(const std::string& name, const std::string& group)
{
    return "\"" + name + "\",\"00-00-00-00-00-" + name + "\",\"10.0.0.1\",\"\",\"" + group + "\",\"1\",\"0\",\"1\"\r\n";
}

// 2024-03-04 is a Monday.
const platform::WallTime kMonday0930{2024, 3, 4, 1, 9, 30, 0};

class GroupSettingTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        setClockForTesting(&clock);
        clock.setWall(kMonday0930);
        settings().LangKind = 1;
    }
    void TearDown() override
    {
        setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }

    // Puts groups into the file, the table (as the start-up reads them) and
    // the filter, and selects `selected` in the filter.
    void haveGroups(const std::vector<std::string>& lines, const std::string& selected = "")
    {
        std::string text;
        for (const std::string& l : lines)
            text += l;
        writeFile("ScheSetting.csv", text);
        ReadScheSetting();
        for (const std::string& l : lines)
            filter.items.push_back(SplitCsvLine(l.substr(0, l.size() - 2)).at(0));
        for (std::size_t i = 0; i < filter.items.size(); ++i)
            if (filter.items[i] == selected)
                filter.selected = static_cast<int>(i);
    }

    std::unique_ptr<GroupSetting> open(int mode)
    {
        state().GroupSetMode = static_cast<std::int16_t>(mode);
        auto w = std::make_unique<GroupSetting>(filter);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    static QColor cell(GroupSetting& w, int row, int day)
    {
        return testsupport::control<QTableWidget>(w, "Schelist")->item(row - 1, day)->background().color();
    }

    std::vector<std::string> prompts() const
    {
        std::vector<std::string> out;
        for (const auto& b : ui.boxes)
            out.push_back(b.prompt);
        return out;
    }

    // Types `name` and presses Set, or with no name presses Delete (the
    // prompt answered Yes); the messages shown, the delete prompt left out.
    std::vector<std::string> saveAsOrDelete(GroupSetting& w, const char* name) const
    {
        if (name) {
            typeInto(testsupport::control<QLineEdit>(w, "TxtGroupName"), name);
            testsupport::control<QPushButton>(w, "BtnSet")->click();
        } else {
            testsupport::control<QPushButton>(w, "BtnDel")->click();
        }
        std::vector<std::string> shown = prompts();
        if (!name && !shown.empty())
            shown.erase(shown.begin());
        return shown;
    }

    testsupport::FakeClock clock;
    FakeGroupFilter filter;
};

// ---- Texts -----------------------------------------------------------------------

TEST_F(GroupSettingTest, CaptionsInBothLanguagesAndModes)
{
    // A field a case leaves out is the English window adding a group.
    struct Case {
        int lang = 1;
        int mode = 0; // 0 adding, 1 editing
        const char* title = "Add New Group";
        const char* set = "Add";
        std::vector<const char*> days = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
        const char* frameOn = "Power ON";
        const char* frameOff = "Power OFF";
        const char* enable = "Enable"; // both check boxes
        const char* group = "Group Name";
        const char* del = "Delete";
        const char* cancel = "Cancel";
    };
    const Case jpAdding{.lang = 0,
                        .title = "グループ設定",
                        .set = "登録",
                        .days = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
                        .frameOn = "スケジュールON",
                        .frameOff = "スケジュールOFF",
                        .enable = "有効",
                        .group = "グループ名",
                        .del = "削除",
                        .cancel = "キャンセル"};
    // Editing differs from adding only in its mode and the set button.
    Case jpEditing = jpAdding;
    jpEditing.mode = 1;
    jpEditing.set = "保存";
    const Case cases[] = {
        jpAdding,
        jpEditing,
        {}, // English, adding
        {.mode = 1, .title = "Edit Group Name", .set = "Save"},
    };
    for (const Case& c : cases) {
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        auto w = open(c.mode);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->msgTitle(), c.title);
        EXPECT_EQ(testsupport::control<QLabel>(*w, "LblGroupName")->text(), c.group);
        EXPECT_EQ(testsupport::control<QLabel>(*w, "LblGroupName")->buddy(),
                  testsupport::control<QLineEdit>(*w, "TxtGroupName"));
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(testsupport::control<QTabBar>(*w, "TabSchedule")->tabText(d),
                      c.days[static_cast<std::size_t>(d)]);
            EXPECT_EQ(labelAt(*w, "lblWeek", d)->text(), c.days[static_cast<std::size_t>(d)]);
        }
        EXPECT_EQ(testsupport::control<QGroupBox>(*w, "FrameScheduleOn")->title(), c.frameOn);
        EXPECT_EQ(testsupport::control<QGroupBox>(*w, "FrameScheduleOff")->title(), c.frameOff);
        EXPECT_EQ(testsupport::control<QCheckBox>(*w, "ChkEnableOn")->text(), c.enable);
        EXPECT_EQ(testsupport::control<QCheckBox>(*w, "ChkEnableOff")->text(), c.enable);
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "BtnSet")->text(), c.set);
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "BtnDel")->text(), c.del);
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "BtnCansel")->text(), c.cancel);
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "BtnDel")->isEnabled(), c.mode != 0);
        EXPECT_EQ(testsupport::control<QLabel>(*w, "Label100")->text(), "PowerON");
        EXPECT_EQ(testsupport::control<QLabel>(*w, "Label101")->text(), "PowerOFF");
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "btnUpOn")->text(), "up");
        EXPECT_EQ(testsupport::control<QPushButton>(*w, "btnDownOff")->text(), "down");
        std::vector<std::string> marks;
        for (int m = 0; m < 5; ++m)
            marks.push_back(labelAt(*w, "Label11", m)->text().toStdString());
        EXPECT_EQ(marks, (std::vector<std::string>{"0", "6", "12", "18", "24"}));
        // Every control the operator uses is named for a screen reader.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 testsupport::control<QLineEdit>(*w, "txtHourOn"), testsupport::control<QLineEdit>(*w, "txtMinOn"),
                 testsupport::control<QLineEdit>(*w, "txtHourOff"), testsupport::control<QLineEdit>(*w, "txtMinOff"),
                 testsupport::control<QPushButton>(*w, "btnUpOn"), testsupport::control<QPushButton>(*w, "btnDownOn"),
                 testsupport::control<QPushButton>(*w, "btnUpOff"), testsupport::control<QPushButton>(*w, "btnDownOff"),
                 testsupport::control<QCheckBox>(*w, "ChkEnableOn"),
                 testsupport::control<QCheckBox>(*w, "ChkEnableOff"), testsupport::control<QTabBar>(*w, "TabSchedule")})
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        EXPECT_NE(testsupport::control<QLineEdit>(*w, "txtHourOn")->accessibleName(),
                  testsupport::control<QLineEdit>(*w, "txtHourOff")->accessibleName());
        testsupport::expectKeyboardReachableAndNamed(*w, testsupport::windowControls(*w));
    }
}

TEST_F(GroupSettingTest, AddModeOpensEmpty)
{
    auto w = open(0);
    EXPECT_TRUE(testsupport::control<QLineEdit>(*w, "TxtGroupName")->text().isEmpty());
    EXPECT_EQ(testsupport::control<QTabBar>(*w, "TabSchedule")->currentIndex(), 0);
    EXPECT_EQ(w->CurScheTab(), 1);
    for (QLineEdit* box :
         {testsupport::control<QLineEdit>(*w, "txtHourOn"), testsupport::control<QLineEdit>(*w, "txtMinOn"),
          testsupport::control<QLineEdit>(*w, "txtHourOff"), testsupport::control<QLineEdit>(*w, "txtMinOff")})
        EXPECT_EQ(box->text(), "00");
    EXPECT_FALSE(testsupport::control<QCheckBox>(*w, "ChkEnableOn")->isChecked());
    EXPECT_FALSE(testsupport::control<QCheckBox>(*w, "ChkEnableOff")->isChecked());
    for (int d = 0; d < 7; ++d) {
        for (int r = 1; r <= kChartRows; ++r)
            ASSERT_EQ(cell(*w, r, d), QColor(255, 255, 255)) << "row " << r << " day " << d;
        EXPECT_TRUE(labelAt(*w, "PwrOnLbl", d)->text().isEmpty());
    }
}

// ---- Add, rename, delete ------------------------------------------------------------

TEST_F(GroupSettingTest, AddStoresTheGroupEverywhere)
{
    haveGroups({scheLine("Hall")});
    state().RetGroupNameFlag = 1;
    auto w = open(0);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Lab");
    // Monday: ON 09:00 (passed: not pending today), OFF 18:30.
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(1).center());
    typeInto(testsupport::control<QLineEdit>(*w, "txtHourOn"), "9");
    typeInto(testsupport::control<QLineEdit>(*w, "txtHourOff"), "18");
    typeInto(testsupport::control<QLineEdit>(*w, "txtMinOff"), "30");
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->click();
    testsupport::control<QCheckBox>(*w, "ChkEnableOff")->click();
    testsupport::control<QPushButton>(*w, "BtnSet")->click();

    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("Hall") + scheLine("Lab", R"("09","00","1","18","30","1")"));
    const GroupScheInfo& g = state().GroupScheTbl[1];
    EXPECT_EQ(g.Name, "Lab");
    EXPECT_EQ(g.Day[1].OnTime, "09:00");
    EXPECT_EQ(g.Day[1].OffTime, "18:30");
    EXPECT_FALSE(g.Day[1].OnPending);
    EXPECT_TRUE(g.Day[1].OffPending);
    EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "Hall", "Lab"}));
    EXPECT_TRUE(filter.clicks.empty());
    EXPECT_EQ(state().RetGroupName, "Lab");
}

// The projector windows' way in: the window opens in add mode whatever mode
// was left behind, gives back the name added (nothing when cancelled, not a
// name left from before) and leaves no request for the name standing.
TEST_F(GroupSettingTest, AddForProjectorGivesBackOnlyTheNameAdded)
{
    struct Case {
        const char* name;
        bool save;
        const char* expected;
    };
    for (const Case& c : {Case{"Lab", true, "Lab"}, Case{"Attic", false, ""}}) {
        SCOPED_TRACE(c.name);
        state().GroupSetMode = 1;
        state().RetGroupName = "Hall";
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<GroupSetting*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            seen = true;
            EXPECT_EQ(state().GroupSetMode, 0);
            typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), c.name);
            (c.save ? testsupport::control<QPushButton>(*w, "BtnSet")
                    : testsupport::control<QPushButton>(*w, "BtnCansel"))
                ->click();
            if (w->isVisible())
                w->reject(); // a refusal would leave the test waiting
        });
        EXPECT_EQ(addGroupForProjector(filter, nullptr), c.expected);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        EXPECT_EQ(state().RetGroupNameFlag, 0);
    }
    EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "Lab"}));
}

TEST_F(GroupSettingTest, RenameCarriesTheNameToProjectorsAndFilter)
{
    haveGroups({scheLine("Hall"), scheLine("Lab", R"("07","10","1","07","20","1")"), scheLine("Gym")}, "Lab");
    const std::string others = projLine("b1", "lab") + projLine("c1", "Lab2x");
    writeFile("ProjSetting.csv", projLine("a1", "Lab") + others + projLine("d1", "Lab"));
    auto w = open(1);
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "TxtGroupName")->text(), "Lab");
    // The stored Monday shows on the chart as soon as the window opens.
    EXPECT_EQ(cell(*w, 15, 1), QColor(255, 0, 0));
    EXPECT_EQ(cell(*w, 16, 1), QColor(0, 0, 255));
    EXPECT_EQ(testsupport::control<QLabel>(*w, "PwrOnLbl1")->text(), "07:10");
    EXPECT_EQ(testsupport::control<QLabel>(*w, "PwrOffLbl1")->text(), "07:20");

    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Lab2");
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(readFile("ScheSetting.csv"),
              scheLine("Hall") + scheLine("Lab2", R"("07","10","1","07","20","1")") + scheLine("Gym"));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("a1", "Lab2") + others + projLine("d1", "Lab2"));
    EXPECT_EQ(state().GroupScheTbl[1].Name, "Lab2");
    EXPECT_EQ(filter.items[3], "Lab2");
    EXPECT_EQ(filter.clicks, std::vector<std::string>{"Lab2"});
}

TEST_F(GroupSettingTest, SaveUnderTheSameNameTouchesOnlyTheGroupLine)
{
    haveGroups({scheLine("Hall"), scheLine("Lab")}, "Lab");
    const std::string proj = projLine("a1", "Lab");
    writeFile("ProjSetting.csv", proj);
    ::chmod("ProjSetting.csv", 0644);
    auto w = open(1);
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->click(); // Sunday ON 00:00
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("Hall") + AddCsvQuote("Lab") + R"(,"00","00","1","00","00","0",)" +
                                               scheLine("").substr(3 + kEmptyDay.size() + 1));
    EXPECT_EQ(readFile("ProjSetting.csv"), proj);
    struct stat st {};
    ::stat("ProjSetting.csv", &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u); // not even rewritten
    EXPECT_TRUE(filter.clicks.empty());
    EXPECT_EQ(filter.items[3], "Lab");
}

TEST_F(GroupSettingTest, LetterCaseOnlyRenamePassesTheDuplicateCheck)
{
    haveGroups({scheLine("Lab")}, "Lab");
    auto w = open(1);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "LAB");
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("LAB"));
}

TEST_F(GroupSettingTest, DeleteAsksThenRemovesTheGroupEverywhere)
{
    haveGroups({scheLine("A"), scheLine("B"), scheLine("C")}, "A");
    state().GroupScheTbl[1].Day[1].OnPending = false;
    writeFile("ProjSetting.csv", projLine("p1", "A") + projLine("p2", "B"));

    // No: nothing happens.
    auto w = open(1);
    ui.answers.push_back(kIdNo);
    testsupport::control<QPushButton>(*w, "BtnDel")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Delete the group? : A");
    EXPECT_EQ(ui.boxes[0].style, kMbYesNo);
    EXPECT_EQ(ui.boxes[0].title, "Edit Group Name");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(state().GroupSetMode, 1);
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("A") + scheLine("B") + scheLine("C"));

    // Yes: gone from the file, the table, the projectors and the filter.
    ui.answers.push_back(kIdYes);
    testsupport::control<QPushButton>(*w, "BtnDel")->click();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(state().GroupSetMode, 2);
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("B") + scheLine("C"));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "") + projLine("p2", "B"));
    EXPECT_EQ(state().GroupScheTbl[0].Name, "B");
    EXPECT_FALSE(state().GroupScheTbl[0].Day[1].OnPending);
    EXPECT_EQ(state().GroupScheTbl[1].Name, "C");
    EXPECT_TRUE(state().GroupScheTbl[2].Name.empty());
    EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "B", "C"}));
    EXPECT_EQ(filter.selected, 0);
    EXPECT_EQ(filter.clicks, std::vector<std::string>{"All"});
}

TEST_F(GroupSettingTest, DeletingAGroupNoLongerInTheFileSaysSo)
{
    for (int lang : {0, 1}) {
        resetConsoleState();
        ui.boxes.clear();
        filter = FakeGroupFilter{};
        settings().LangKind = static_cast<std::int16_t>(lang);
        haveGroups({scheLine("A")}, "A");
        writeFile("ScheSetting.csv", scheLine("B"));
        auto w = open(1);
        testsupport::control<QPushButton>(*w, "BtnDel")->click();
        EXPECT_EQ(prompts(),
                  (std::vector<std::string>{lang == 0 ? "グループ情報を削除しますか？ : A" : "Delete the group? : A",
                                            lang == 0 ? "削除するグループ名が登録されていません"
                                                      : "No group name is registered and unable to delete."}));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("B"));
        EXPECT_EQ(filter.items.size(), 3u);
        EXPECT_EQ(state().GroupScheTbl[0].Name, "A");
    }
}

// Its projectors would move to a name of no group, and lose it at the next
// start: nothing changes.
TEST_F(GroupSettingTest, RenamingAGroupNoLongerInTheFileMovesNobody)
{
    haveGroups({scheLine("A")}, "A");
    writeFile("ScheSetting.csv", scheLine("B"));
    writeFile("ProjSetting.csv", projLine("p1", "A"));
    auto w = open(1);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "A2");
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_EQ(prompts(), std::vector<std::string>{"Error"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("B"));
    EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "A"));
    EXPECT_EQ(state().GroupScheTbl[0].Name, "A");
    EXPECT_EQ(filter.items[2], "A");
}

// ---- Checks ---------------------------------------------------------------------

struct CheckCase {
    const char* name;
    int lang;
    int mode;
    std::function<void(GroupSetting&)> enter;
    const char* prompt;
    const char* title; // "" for the window's caption
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name << (c.lang == 0 ? " ja" : " en");
}

class GroupChecks : public GroupSettingTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GroupChecks, RefusalShowsItsMessageAndKeepsEverything)
{
    const CheckCase& c = GetParam();
    settings().LangKind = static_cast<std::int16_t>(c.lang);
    haveGroups({scheLine("Hall"), scheLine("Lab")}, "Lab");
    const std::string before = readFile("ScheSetting.csv");
    auto w = open(c.mode);
    c.enter(*w);
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, c.prompt);
    EXPECT_EQ(ui.boxes[0].title, *c.title ? std::string(c.title) : w->msgTitle());
    EXPECT_EQ(ui.boxes[0].style, kMbOk);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile("ScheSetting.csv"), before);
    EXPECT_EQ(filter.items.size(), 4u);
    EXPECT_EQ(state().GroupScheTbl[2].Name, "");
}

void name(GroupSetting& w, const char* text)
{
    testsupport::control<QLineEdit>(w, "TxtGroupName")->setText(QString::fromUtf8(text));
}

const std::vector<CheckCase> kChecks = [] {
    std::vector<CheckCase> cases;
    for (int lang : {0, 1}) {
        const bool jp = lang == 0;
        cases.push_back({"EmptyName", lang, 0, [](GroupSetting& w) { name(w, ""); },
                         jp ? "グループ名を入力してください" : "Please enter the group name.", "Settings"});
        cases.push_back(
            {"TooLongName", lang, 0, [](GroupSetting& w) { name(w, "12345678901234567"); },
             jp ? "グループ名は半角16文字で入力してください" : "Unable to set the group name more than 16 characters.",
             "Settings"});
        cases.push_back({"DoubleByteName", lang, 0, [](GroupSetting& w) { name(w, "会議室"); },
                         jp ? "グループ名は半角で入力してください" : "Please check the entered group name.",
                         "Settings"});
        cases.push_back({"FixedFilterEntry", lang, 0, [](GroupSetting& w) { name(w, "All"); },
                         jp ? "不正なグループ名です" : "Please check the entered group name.", "Settings"});
        cases.push_back({"DuplicateOnAdd", lang, 0, [](GroupSetting& w) { name(w, "Hall"); },
                         jp ? "グループ名が重複しています" : "Entered group name has already set.", "Settings"});
        cases.push_back({"DuplicateOnRename", lang, 1, [](GroupSetting& w) { name(w, "Hall"); },
                         jp ? "グループ名が重複しています" : "Entered group name has already set.", "Settings"});
        cases.push_back({"TimeOutOfRange", lang, 0,
                         [](GroupSetting& w) {
                             name(w, "New");
                             testsupport::control<QLineEdit>(w, "txtMinOff")->setText("75"); // pasted, never left
                         },
                         jp ? "存在しない時刻が入力されています" : "Invalid entry.", ""});
        cases.push_back({"EqualTimes", lang, 0,
                         [](GroupSetting& w) {
                             name(w, "New");
                             testsupport::control<QCheckBox>(w, "ChkEnableOn")->click();
                             testsupport::control<QCheckBox>(w, "ChkEnableOff")->click();
                         },
                         jp ? "ON時間とOFF時間が同じ時刻です" : "Power on time and power off time are the same.", ""});
    }
    return cases;
}();

INSTANTIATE_TEST_SUITE_P(Cases, GroupChecks, ::testing::ValuesIn(kChecks));

TEST_F(GroupSettingTest, CheckSideEffects)
{
    haveGroups({scheLine("Hall"), scheLine("Lab")}, "Lab");
    // A refused name takes the focus; a duplicate rename gets the old name back.
    auto w = open(1);
    testsupport::control<QLineEdit>(*w, "TxtGroupName")->clear();
    testsupport::control<QPushButton>(*w, "BtnSet")->setFocus();
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_TRUE(testsupport::control<QLineEdit>(*w, "TxtGroupName")->hasFocus());
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Hall");
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "TxtGroupName")->text(), "Lab");

    // Equal times on Wednesday stop the save while Friday is shown, and
    // Wednesday comes up.
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(3).center());
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->click();
    testsupport::control<QCheckBox>(*w, "ChkEnableOff")->click();
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(5).center());
    EXPECT_EQ(w->CurScheTab(), 6);
    ui.boxes.clear();
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_EQ(ui.lastPrompt(), "Power on time and power off time are the same.");
    EXPECT_EQ(testsupport::control<QTabBar>(*w, "TabSchedule")->currentIndex(), 3);
    EXPECT_EQ(w->CurScheTab(), 4);
    EXPECT_TRUE(testsupport::control<QCheckBox>(*w, "ChkEnableOn")->isChecked());
}

TEST_F(GroupSettingTest, TwoHundredGroupsRefuseAnAddBeforeTheNameIsLookedAt)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 199; ++i)
        lines.push_back(scheLine("G" + std::to_string(i)));
    haveGroups(lines);

    // 199: one more fits.
    auto w = open(0);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Last");
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
    EXPECT_EQ(platform::splitLines(readFile("ScheSetting.csv")).size(), 200u);

    for (int lang : {0, 1}) {
        settings().LangKind = static_cast<std::int16_t>(lang);
        ui.boxes.clear();
        auto full = open(0); // the name stays empty: its check never runs
        testsupport::control<QPushButton>(*full, "BtnSet")->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? "グループ登録数が上限を超えました"
                                                : "The number of registered group goes beyond the upper limit.");
        EXPECT_EQ(ui.boxes[0].title, full->msgTitle());
        EXPECT_TRUE(full->isVisible());
    }
}

// A rename at 200 groups that stopped between its files left 201 lines, G0
// to G199 and X, with its projectors in G199. After the restart the window
// deletes either name and saves another group, and refuses a rename of
// another group, a name the 201st line holds and an add, each with its own
// message.
struct LongFileCase {
    const char* name;
    const char* selected;                   // edit mode on this group; "" add mode
    const char* typed = nullptr;            // the name typed before Set; nullptr: Delete
    std::vector<std::string> messages = {}; // after the delete prompt
    const char* gone = "";                  // the group whose line goes
    const char* g5 = "G5";                  // the name G5 holds afterwards
};

void PrintTo(const LongFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AfterStoppedRename : public GroupSettingTest, public ::testing::WithParamInterface<LongFileCase> {};

const char* const kRenameRefusedEn =
    "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stops between its "
    "files leaves a group under both its old and its new name, its projectors in one of the two: delete the one no "
    "projector is in, or another group, then rename the group again.";

TEST_P(AfterStoppedRename, WindowWorksOnTheLineItLeftAndNeverGrowsTheFile)
{
    const LongFileCase& c = GetParam();
    std::vector<std::string> names;
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        names.push_back("G" + std::to_string(i));
    names.push_back("X");
    for (const std::string& n : names)
        lines.push_back(scheLine(n));
    haveGroups(lines, c.selected);
    writeFile("ProjSetting.csv", projLine("p1", "G199") + projLine("p5", "G5"));
    auto w = open(*c.selected ? 1 : 0);
    EXPECT_EQ(saveAsOrDelete(*w, c.typed), c.messages);
    EXPECT_EQ(w->isVisible(), !c.messages.empty());

    std::erase(names, std::string(c.gone));
    std::replace(names.begin(), names.end(), std::string("G5"), std::string(c.g5));
    std::string expected;
    for (const std::string& n : names)
        expected += scheLine(n);
    EXPECT_EQ(readFile("ScheSetting.csv"), expected);
    EXPECT_LE(names.size(), 201u);
    EXPECT_EQ(readFile("ProjSetting.csv"),
              projLine("p1", std::string(c.gone) == "G199" ? "" : "G199") + projLine("p5", c.g5));
    EXPECT_EQ(std::vector<std::string>(filter.items.begin() + 2, filter.items.end()), names);
    std::vector<std::string> tableNames;
    for (const GroupScheInfo& g : state().GroupScheTbl) {
        if (!g.Name.empty())
            tableNames.push_back(g.Name);
    }
    EXPECT_EQ(tableNames, names);
}

INSTANTIATE_TEST_SUITE_P(
    TwoHundredGroups, AfterStoppedRename,
    ::testing::Values(LongFileCase{.name = "DeleteTheNewName", .selected = "X", .gone = "X"},
                      LongFileCase{.name = "DeleteTheOldName", .selected = "G199", .gone = "G199"},
                      LongFileCase{.name = "SaveAnotherGroup", .selected = "G5", .typed = "G5"},
                      LongFileCase{
                          .name = "RenameAnotherGroup", .selected = "G5", .typed = "Y", .messages = {kRenameRefusedEn}},
                      LongFileCase{.name = "RenameToTheNameOfTheLastLine",
                                   .selected = "G5",
                                   .typed = "X",
                                   .messages = {"Entered group name has already set."}},
                      LongFileCase{.name = "Add",
                                   .selected = "",
                                   .typed = "New",
                                   .messages = {"The number of registered group goes beyond the upper limit."}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// At 200 groups G5 is renamed to X and the folder turns read-only after the
// first write: 201 lines. A rename of G7 to Y, which would leave 202 lines
// should it stop too, is refused, in the same session naming the two names
// the stopped rename left, after a restart saying what such a rename leaves;
// deleting X brings the file back to 200 groups, and the rename goes through.
TEST_F(GroupSettingTest, RenameOnMoreThanTwoHundredGroupsIsRefusedUntilADeleteMakesRoom)
{
    struct Case {
        const char* name;
        int lang;
        bool restart;
        const char* message;
    };
    const Case cases[] = {
        {"SameSessionEn", 1, false,
         "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
         "its files left both \"G5\" and \"X\" there; the group's projectors in ./ProjSetting.csv are in \"G5\" "
         "and none is in \"X\": delete \"X\", then rename the group again."},
        {"SameSessionJp", 0, false,
         "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まったグループ名の"
         "変更により「G5」と「X」の両方が残っています。./ProjSetting.csv のプロジェクターは「G5」にあり、「X」には"
         "ありません。「X」を削除してから、もう一度変更してください。"},
        {"AfterRestartEn", 1, true, kRenameRefusedEn},
        {"AfterRestartJp", 0, true,
         "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。グループ名の変更が途中で"
         "止まると、変更前と変更後の両方の名前が残り、プロジェクターはその一方にあります。プロジェクターのない方、"
         "または他のグループを削除してから、もう一度変更してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.boxes.clear();
        filter = FakeGroupFilter{};
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i)
            lines.push_back(scheLine("G" + std::to_string(i)));
        haveGroups(lines, "G5");
        writeFile("ProjSetting.csv", projLine("p5", "G5") + projLine("p7", "G7"));
        {
            auto w = open(1);
            testsupport::ReplaceFaults faults(testsupport::ReplaceFaults::fromOn(2));
            typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "X");
            testsupport::control<QPushButton>(*w, "BtnSet")->click();
            ASSERT_EQ(ui.boxes.size(), 1u); // the rename stopped with both names
        }
        if (c.restart) {
            resetConsoleState();
            filter = FakeGroupFilter{};
            for (const std::string& n : ReadScheSetting().groupNames)
                filter.items.push_back(n);
        }
        const std::string stopped = readFile("ScheSetting.csv");
        const std::vector<std::string> items = filter.items;
        const auto select = [&](const std::string& name) {
            filter.selected =
                static_cast<int>(std::find(filter.items.begin(), filter.items.end(), name) - filter.items.begin());
        };

        select("G7");
        ui.boxes.clear();
        auto w = open(1);
        EXPECT_EQ(saveAsOrDelete(*w, "Y"), std::vector<std::string>{c.message});
        EXPECT_EQ(ui.boxes[0].title, c.lang == 0 ? "グループ設定" : "Edit Group Name");
        EXPECT_EQ(ui.boxes[0].style, kMbOk);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(readFile("ScheSetting.csv"), stopped);
        EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p5", "G5") + projLine("p7", "G7"));
        EXPECT_EQ(filter.items, items);
        EXPECT_EQ(state().GroupScheTbl[200].Name, "G199");
        w.reset();

        select("X");
        ui.boxes.clear();
        w = open(1);
        EXPECT_TRUE(saveAsOrDelete(*w, nullptr).empty());
        EXPECT_EQ(platform::splitLines(readFile("ScheSetting.csv")).size(), 200u);
        select("G7");
        ui.boxes.clear();
        w = open(1);
        EXPECT_TRUE(saveAsOrDelete(*w, "Y").empty()) << ui.lastPrompt();
        EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p5", "G5") + projLine("p7", "Y"));
        EXPECT_TRUE(state().stoppedRenames.empty());
    }
}

// A rename to a name projectors still carry asks its question only once the
// rename can go through: a refused one shows its refusal alone, so a Yes is
// never followed by a refusal; one that can go through asks, and No leaves
// everything as it was.
TEST_F(GroupSettingTest, RenameAsksAboutProjectorsOfTheNameOnlyOnceItCanGoThrough)
{
    const std::string stale = projLine("p9", "Y");
    struct Case {
        const char* name;
        int groups;    // lines of ScheSetting.csv: G0, G1, ...
        int projLines; // lines of ProjSetting.csv besides p9's: p7 in G1, the rest in G0
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"MoreThanTwoHundredGroups", 201, 1, {kRenameRefusedEn}},
        {"ProjectorFileTooLong",
         3,
         200,
         {"The group \"G1\" was not renamed, because its projectors in ./ProjSetting.csv could not be moved to \"Y\": "
          "the file holds more than 200 lines."}},
        {"GoesThroughOnceAsked",
         3,
         1,
         {"1 projector in ./ProjSetting.csv (p9) still names the group \"Y\". If the group \"G1\" is renamed to "
          "\"Y\", it becomes a member of the group and follows its schedule. Rename the group?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.boxes.clear();
        ui.answers = {kIdNo};
        filter = FakeGroupFilter{};
        settings().LangKind = 1;
        std::vector<std::string> lines;
        for (int i = 0; i < c.groups; ++i)
            lines.push_back(scheLine("G" + std::to_string(i)));
        haveGroups(lines, "G1");
        std::string proj = stale;
        for (int i = 0; i < c.projLines; ++i)
            proj += projLine("p" + std::to_string(i == 0 ? 7 : 10 + i), i == 0 ? "G1" : "G0");
        writeFile("ProjSetting.csv", proj);
        const std::string sche = readFile("ScheSetting.csv");
        auto w = open(1);
        EXPECT_EQ(saveAsOrDelete(*w, "Y"), c.messages);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(readFile("ScheSetting.csv"), sche);
        EXPECT_EQ(readFile("ProjSetting.csv"), proj);
    }
}

// ---- Files that cannot be written -----------------------------------------------------

// A rename whose projectors cannot move to the new name changes nothing and
// says which file stopped it and why; a group none of whose projectors
// ProjSetting.csv holds, on any line, is renamed all the same.
TEST_F(GroupSettingTest, RenameStoppedByTheProjectorFileSaysWhyUnlessTheGroupHasNoProjectors)
{
    // A field a case leaves out: an English rename of Lab to Lab2, refused.
    struct Case {
        const char* name;
        int lang = 1;
        int lines = 201;                      // lines of ProjSetting.csv
        std::vector<int> inLab = {0, 1, 200}; // the rows in Lab; the others are in Gym
        bool notWritable = false;             // every write of ProjSetting.csv fails
        const char* damaged = nullptr;        // replaces row 1
        const char* message = nullptr;        // nullptr: renamed, without a message
    };
    const char* const tooLongEn = "The group \"Lab\" was not renamed, because its projectors in ./ProjSetting.csv "
                                  "could not be moved to \"Lab2\": the file holds more than 200 lines.";
    const char* const damagedEn = "The group \"Lab\" was not renamed, because its projectors in ./ProjSetting.csv "
                                  "could not be moved to \"Lab2\": line 2 of the file is damaged.";
    const char* const twoFields = "\"broken\",\"00\"\r\n";
    const std::string longLine = "\"" + std::string(kMaxCsvLineChars, 'x') + "\"\r\n";
    const Case cases[] = {
        {.name = "TooLongEn", .message = tooLongEn},
        {.name = "TooLongJp",
         .lang = 0,
         .message = "./ProjSetting.csv が 200 行を超えているため、グループ「Lab」のプロジェクターを「Lab2」に移せません"
                    "でした。グループ名は変更していません。"},
        // The one projector of the group is on the 201st line.
        {.name = "TooLongOnlyTheLastLine", .inLab = {200}, .message = tooLongEn},
        {.name = "TooLongWithoutProjectors", .inLab = {}},
        {.name = "NotWritableEn",
         .lines = 2,
         .notWritable = true,
         .message = "The group \"Lab\" was not renamed, because its projectors in ./ProjSetting.csv could not be "
                    "moved to \"Lab2\": the file could not be written."},
        {.name = "NotWritableJp",
         .lang = 0,
         .lines = 2,
         .notWritable = true,
         .message =
             "./ProjSetting.csv に書き込めなかったため、グループ「Lab」のプロジェクターを「Lab2」に移せませんでした。"
             "グループ名は変更していません。"},
        {.name = "NotWritableWithoutProjectors", .lines = 2, .inLab = {}, .notWritable = true},
        {.name = "DamagedLine", .lines = 3, .damaged = twoFields, .message = damagedEn},
        // A line without a group field names no group.
        {.name = "DamagedLineWithoutProjectors", .lines = 3, .inLab = {}, .damaged = twoFields},
        // A line too long to read is a damaged line, whose group cannot be told.
        {.name = "LongLineEn", .lines = 3, .damaged = longLine.c_str(), .message = damagedEn},
        {.name = "LongLineJp",
         .lang = 0,
         .lines = 3,
         .damaged = longLine.c_str(),
         .message = "./ProjSetting.csv の 2 行目が壊れているため、グループ「Lab」のプロジェクターを「Lab2」に移せません"
                    "でした。グループ名は変更していません。"},
        // With no projector of the group seen, the message says what could not
        // be checked, never that projectors could not be moved.
        {.name = "LongLineWithoutProjectors",
         .lines = 3,
         .inLab = {},
         .damaged = longLine.c_str(),
         .message = "The group \"Lab\" was not renamed, because line 2 of ./ProjSetting.csv is damaged: whether "
                    "projectors there are in the group, and would have to move to \"Lab2\", could not be checked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.boxes.clear();
        filter = FakeGroupFilter{};
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        haveGroups({scheLine("Gym"), scheLine("Lab")}, "Lab");
        std::string proj;
        for (int i = 0; i < c.lines; ++i) {
            const bool inLab = std::find(c.inLab.begin(), c.inLab.end(), i) != c.inLab.end();
            proj += i == 1 && c.damaged ? c.damaged : projLine("p" + std::to_string(i), inLab ? "Lab" : "Gym");
        }
        writeFile("ProjSetting.csv", proj);
        auto w = open(1);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Lab2");
        {
            testsupport::ReplaceFaults faults(
                [&](int, const std::string& path) { return c.notWritable && path == "./ProjSetting.csv"; });
            testsupport::control<QPushButton>(*w, "BtnSet")->click();
        }
        const bool renamed = !c.message;
        EXPECT_EQ(prompts(), renamed ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (!renamed) {
            EXPECT_EQ(ui.boxes[0].title, c.lang == 0 ? "グループ設定" : "Edit Group Name");
            EXPECT_EQ(ui.boxes[0].style, kMbOk);
        }
        EXPECT_EQ(w->isVisible(), !renamed);
        const char* group = renamed ? "Lab2" : "Lab";
        EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("Gym") + scheLine(group));
        EXPECT_EQ(readFile("ProjSetting.csv"), proj);
        EXPECT_EQ(state().GroupScheTbl[1].Name, group);
        EXPECT_TRUE(state().GroupScheTbl[2].Name.empty());
        EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "Gym", group}));
    }
}

// A delete whose projectors cannot leave the group still deletes it, and says
// which file keeps the name, why, and what becomes of them: the next start
// takes them out of the group, keeping the file as it was, at once when the
// file is too long, and otherwise at the first start after the obstacle is
// gone (a start before that keeps the name). A group that no line of the file
// names is deleted without a word, whatever stands in the file's way.
TEST_F(GroupSettingTest, DeleteWhoseProjectorsCannotFollowSaysWhyAndTheNextStartTakesThemOut)
{
    enum class Obstacle {
        TooLong,     // ProjSetting.csv holds 201 lines
        NotWritable, // every write of ProjSetting.csv fails
        Unreadable,  // ProjSetting.csv is a link, which is never read
        DamagedLine, // its second line has two fields
        LongLine,    // its second line is longer than a line may be
    };
    struct Case {
        const char* name;
        int lang;
        Obstacle obstacle;
        const char* message;        // nullptr: deleted without a message
        const char* group = "Hall"; // the group of the projectors
    };
    const char* const damagedEn =
        "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: line 2 of the file is "
        "damaged. They keep the name until that line is mended or removed; the next start after that takes them "
        "out of the group and keeps the file as it was in ./ProjSetting.csv.bak.";
    const char* const damagedJp =
        "グループ「Hall」を削除しましたが、./ProjSetting.csv の 2 行目が壊れているため、このグループのプロジェクターは"
        "「Hall」のままです。この行が修正または削除されるまでグループから外れません。"
        "その後の起動時にグループから外し、元のファイルを ./ProjSetting.csv.bak に退避します。";
    const Case cases[] = {
        {"TooLongEn", 1, Obstacle::TooLong,
         "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file holds more "
         "than 200 lines. The next start takes them out of the group and keeps the file as it was in "
         "./ProjSetting.csv.bak."},
        {"TooLongJp", 0, Obstacle::TooLong,
         "グループ「Hall」を削除しましたが、./ProjSetting.csv が 200 行を超えているため、このグループのプロジェクターは"
         "「Hall」のままです。次回の起動時にグループから外し、元のファイルを ./ProjSetting.csv.bak に退避します。"},
        {"NotWritableEn", 1, Obstacle::NotWritable,
         "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file could not be "
         "written. The next start takes them out of the group, once the file can be written, and keeps the file as "
         "it was in ./ProjSetting.csv.bak."},
        {"NotWritableJp", 0, Obstacle::NotWritable,
         "グループ「Hall」を削除しましたが、./ProjSetting.csv に書き込めなかったため、このグループのプロジェクターは"
         "「Hall」のままです。次回の起動時、ファイルに書き込めればグループから外し、元のファイルを "
         "./ProjSetting.csv.bak に退避します。"},
        // A file that cannot be read shows no projector: the message says
        // what could not be checked.
        {"UnreadableEn", 1, Obstacle::Unreadable,
         "The group \"Hall\" was deleted, but ./ProjSetting.csv could not be read, so whether projectors there still "
         "name it could not be checked. The next start takes any that do out of the group, once the file can be read "
         "and written, and keeps the file as it was in ./ProjSetting.csv.bak."},
        {"UnreadableJp", 0, Obstacle::Unreadable,
         "グループ「Hall」を削除しましたが、./ProjSetting.csv を読み込めなかったため、このグループ名が残っている"
         "プロジェクターがあるかどうかを確認できませんでした。次回の起動時、ファイルを読み書きできれば、該当する"
         "プロジェクターをグループから外し、元のファイルを ./ProjSetting.csv.bak に退避します。"},
        {"DamagedLineEn", 1, Obstacle::DamagedLine, damagedEn},
        {"DamagedLineJp", 0, Obstacle::DamagedLine, damagedJp},
        // A line too long to read is a damaged line: whether it names the
        // group cannot be told, and every start refuses the file while it stands.
        {"LongLineEn", 1, Obstacle::LongLine, damagedEn},
        {"LongLineJp", 0, Obstacle::LongLine, damagedJp},
        // Every projector is in Gym: none has to leave the deleted group.
        {"TooLongNoneInTheGroup", 1, Obstacle::TooLong, nullptr, "Gym"},
        {"NotWritableNoneInTheGroup", 0, Obstacle::NotWritable, nullptr, "Gym"},
        {"DamagedLineNoneInTheGroup", 1, Obstacle::DamagedLine, nullptr, "Gym"},
    };
    // A start, as far as it reads the group and projector files.
    const auto nextStart = [] {
        resetConsoleState();
        std::vector<std::string> items{"All", "No Group"};
        for (const std::string& n : ReadScheSetting().groupNames)
            items.push_back(n);
        bool setAside = false;
        ConvertProjCsv(&setAside);
        return CheckProjGroup(items, setAside);
    };
    const auto lines = [](const std::string& group, int count, Obstacle damage = Obstacle::TooLong) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i == 1 && damage == Obstacle::DamagedLine)
                text += "\"broken\",\"00\"\r\n";
            else if (i == 1 && damage == Obstacle::LongLine)
                text += "\"" + std::string(kMaxCsvLineChars, 'x') + "\"\r\n";
            else
                text += projLine("p" + std::to_string(i), group);
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.boxes.clear();
        filter = FakeGroupFilter{};
        std::filesystem::remove("ProjSetting.csv");
        std::remove("ProjSetting.csv.bak");
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        haveGroups({scheLine("Gym"), scheLine("Hall")}, "Hall");
        const int count = c.obstacle == Obstacle::TooLong ? 201 : 3;
        const std::string proj = lines(c.group, count, c.obstacle);
        writeFile(c.obstacle == Obstacle::Unreadable ? "held.csv" : "ProjSetting.csv", proj);
        if (c.obstacle == Obstacle::Unreadable)
            std::filesystem::create_symlink("held.csv", "ProjSetting.csv");
        const auto notWritable = [&](int, const std::string& path) {
            return c.obstacle == Obstacle::NotWritable && path == "./ProjSetting.csv";
        };
        auto w = open(1);
        {
            testsupport::ReplaceFaults faults(notWritable);
            testsupport::control<QPushButton>(*w, "BtnDel")->click();
        }
        if (c.message) {
            ASSERT_EQ(ui.boxes.size(), 2u);
            EXPECT_EQ(ui.boxes[1].prompt, c.message);
            EXPECT_EQ(ui.boxes[1].title, c.lang == 0 ? "グループ設定" : "Edit Group Name");
            EXPECT_EQ(ui.boxes[1].style, kMbOk);
        } else {
            EXPECT_EQ(ui.boxes.size(), 1u) << ui.lastPrompt(); // the delete's question only
        }
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("Gym"));
        EXPECT_EQ(readFile("ProjSetting.csv"), proj);
        EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "Gym"}));
        EXPECT_EQ(filter.selected, 0);
        EXPECT_EQ(filter.clicks, std::vector<std::string>{"All"});
        EXPECT_EQ(state().GroupScheTbl[0].Name, "Gym");
        EXPECT_TRUE(state().GroupScheTbl[1].Name.empty());

        if (c.obstacle != Obstacle::TooLong) {
            // A start while the obstacle stands keeps the name.
            {
                testsupport::ReplaceFaults faults(notWritable);
                EXPECT_FALSE(nextStart());
            }
            EXPECT_EQ(readFile("ProjSetting.csv"), proj);
            // The obstacle goes.
            std::filesystem::remove("ProjSetting.csv");
            writeFile("ProjSetting.csv", lines(c.group, count));
        }
        const std::string before = readFile("ProjSetting.csv");
        EXPECT_TRUE(nextStart());
        const bool leave = std::string(c.group) == "Hall";
        EXPECT_EQ(readFile("ProjSetting.csv"), lines(leave ? "" : c.group, std::min(count, 200)));
        // The file as it was is kept when projectors leave a group, or lines
        // beyond the 200th go.
        if (leave || count > 200)
            EXPECT_EQ(readFile("ProjSetting.csv.bak"), before);
        else
            EXPECT_FALSE(fileExists("ProjSetting.csv.bak"));
    }
}

// After a delete whose projectors could not leave the group, they still name
// it: adding a group of that name, or renaming another group to it, asks
// first, naming them (an unnamed one by its MAC address). No, the default,
// leaves everything as it was and the window open; Yes adds or renames the
// group, with them as its members.
TEST_F(GroupSettingTest, AddOfANameProjectorsStillCarryAsksFirstAndNamesThem)
{
    // A field a case leaves out: an English add, answered No.
    struct Case {
        const char* name;
        int lang = 1;
        bool rename = false;           // Lab renamed to Hall instead of an add
        std::vector<std::string> hall; // the projectors left in Hall ("" unnamed)
        int answer = kIdNo;
        const char* question;
    };
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("p" + std::to_string(i));
    const char* const twelveEn =
        "12 projectors in ./ProjSetting.csv (p0, p1, p2, p3, p4, p5, p6, p7, p8, p9 and 2 more) "
        "still name the group \"Hall\". If the group is added, they become members of the "
        "group and follow its schedule. Add the group?";
    const Case cases[] = {
        {.name = "OneUnnamedEn",
         .hall = {""},
         .question = "1 projector in ./ProjSetting.csv (00-00-00-00-00-) still names the group \"Hall\". If the group "
                     "is added, it becomes a member of the group and follows its schedule. Add the group?"},
        {.name = "OneJp",
         .lang = 0,
         .hall = {"p0"},
         .question =
             "./ProjSetting.csv のプロジェクター 1 台（p0）には、グループ名「Hall」が残っています。このグループを"
             "登録すると、このプロジェクターはグループのメンバーになり、グループのスケジュールに従います。"
             "登録しますか？"},
        {.name = "TwoEn",
         .hall = {"p0", "p1"},
         .question = "2 projectors in ./ProjSetting.csv (p0, p1) still name the group \"Hall\". If the group is added, "
                     "they become members of the group and follow its schedule. Add the group?"},
        {.name = "TwelveEn", .hall = twelve, .question = twelveEn},
        {.name = "TwelveJp",
         .lang = 0,
         .hall = twelve,
         .question =
             "./ProjSetting.csv のプロジェクター 12 台（p0、p1、p2、p3、p4、p5、p6、p7、p8、p9 ほか 2 台）には、"
             "グループ名「Hall」が残っています。このグループを登録すると、これらのプロジェクターはグループの"
             "メンバーになり、グループのスケジュールに従います。登録しますか？"},
        {.name = "TwelveYes", .hall = twelve, .answer = kIdYes, .question = twelveEn},
        {.name = "RenameOneEn",
         .rename = true,
         .hall = {"p0"},
         .question = "1 projector in ./ProjSetting.csv (p0) still names the group \"Hall\". If the group \"Lab\" is "
                     "renamed to \"Hall\", it becomes a member of the group and follows its schedule. Rename the "
                     "group?"},
        {.name = "RenameTwelveEnYes",
         .rename = true,
         .hall = twelve,
         .answer = kIdYes,
         .question = "12 projectors in ./ProjSetting.csv (p0, p1, p2, p3, p4, p5, p6, p7, p8, p9 and 2 more) still "
                     "name the group \"Hall\". If the group \"Lab\" is renamed to \"Hall\", they become members of "
                     "the group and follow its schedule. Rename the group?"},
        {.name = "RenameOneJpYes",
         .lang = 0,
         .rename = true,
         .hall = {"p0"},
         .answer = kIdYes,
         .question = "./ProjSetting.csv のプロジェクター 1 台（p0）には、グループ名「Hall」が残っています。グループ名を"
                     "「Lab」から「Hall」に変更すると、このプロジェクターはグループのメンバーになり、グループの"
                     "スケジュールに従います。変更しますか？"},
        {.name = "RenameTwelveJp",
         .lang = 0,
         .rename = true,
         .hall = twelve,
         .question = "./ProjSetting.csv のプロジェクター 12 台（p0、p1、p2、p3、p4、p5、p6、p7、p8、p9 ほか 2 台）"
                     "には、グループ名「Hall」が残っています。グループ名を「Lab」から「Hall」に変更すると、これらの"
                     "プロジェクターはグループのメンバーになり、グループのスケジュールに従います。変更しますか？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        filter = FakeGroupFilter{};
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        haveGroups({scheLine("Gym"), scheLine("Hall"), scheLine("Lab")}, "Hall");
        std::string proj = projLine("g0", "Gym");
        for (const std::string& name : c.hall)
            proj += projLine(name, "Hall");
        writeFile("ProjSetting.csv", proj + projLine("l0", "Lab"));
        {
            auto w = open(1);
            testsupport::ReplaceFaults faults([](int, const std::string& path) { return path == "./ProjSetting.csv"; });
            testsupport::control<QPushButton>(*w, "BtnDel")->click();
            ASSERT_EQ(w->result(), QDialog::Accepted);
        }
        ui.boxes.clear();

        state().RetGroupNameFlag = 1;
        state().RetGroupName.clear();
        filter.selected = 3; // Lab
        auto w = open(c.rename ? 1 : 0);
        typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "Hall");
        ui.answers.push_back(c.answer);
        testsupport::control<QPushButton>(*w, "BtnSet")->click();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, c.question);
        EXPECT_EQ(ui.boxes[0].title, c.lang == 0 ? "グループ設定" : c.rename ? "Edit Group Name" : "Add New Group");
        EXPECT_EQ(ui.boxes[0].style, kMbYesNo | kMbDefButton2);
        const bool done = c.answer == kIdYes;
        EXPECT_EQ(w->isVisible(), !done);
        // Lab's projector follows its group when it is renamed.
        std::vector<std::string> groups{"Gym", "Lab"};
        if (done && c.rename)
            groups[1] = "Hall";
        else if (done)
            groups.push_back("Hall");
        std::string sche;
        for (const std::string& g : groups)
            sche += scheLine(g);
        EXPECT_EQ(readFile("ScheSetting.csv"), sche);
        EXPECT_EQ(readFile("ProjSetting.csv"), proj + projLine("l0", done && c.rename ? "Hall" : "Lab"));
        EXPECT_EQ(std::vector<std::string>(filter.items.begin() + 2, filter.items.end()), groups);
        for (std::size_t i = 0; i < groups.size(); ++i)
            EXPECT_EQ(state().GroupScheTbl[i].Name, groups[i]);
        EXPECT_TRUE(state().GroupScheTbl[groups.size()].Name.empty());
        EXPECT_EQ(state().RetGroupName, done && !c.rename ? "Hall" : "");
        state().RetGroupNameFlag = 0;
    }
}

TEST_F(GroupSettingTest, GroupFileThatCannotBeRewrittenIsReported)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"Missing", [] { std::remove("ScheSetting.csv"); }},
        // A scratch name that cannot be cleared away blocks the replacement.
        {"NotReplaceable", [] { std::filesystem::create_directories("tmp.csv/x"); }},
    };
    for (const Case& c : cases) {
        resetConsoleState();
        filter = FakeGroupFilter{};
        std::filesystem::remove_all("tmp.csv");
        haveGroups({scheLine("Lab")}, "Lab");
        writeFile("ProjSetting.csv", projLine("p1", "Lab"));
        c.spoil();
        const std::string before = fileExists("ScheSetting.csv") ? readFile("ScheSetting.csv") : "";
        auto w = open(1);
        testsupport::control<QCheckBox>(*w, "ChkEnableOn")->click();
        ui.boxes.clear();
        testsupport::control<QPushButton>(*w, "BtnSet")->click();
        EXPECT_EQ(prompts(), std::vector<std::string>{"Error"}) << c.name;
        ui.boxes.clear();
        testsupport::control<QPushButton>(*w, "BtnDel")->click();
        EXPECT_EQ(prompts(), (std::vector<std::string>{"Delete the group? : Lab", "Error"})) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
        // Projectors, table and filter keep the group.
        EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "Lab")) << c.name;
        EXPECT_EQ(state().GroupScheTbl[0].Name, "Lab") << c.name;
        EXPECT_EQ(filter.items[2], "Lab") << c.name;
        if (fileExists("ScheSetting.csv")) {
            EXPECT_EQ(readFile("ScheSetting.csv"), before) << c.name;
        }
    }
}

// ScheSetting.csv holds a line after an empty line, which a rewrite leaves
// out once the file is kept as it was in ./ScheSetting.csv.bak; a folder
// stands there. Every change of the file is refused, and the box names what
// stands in the way instead of a bare error, in both languages; a rename says
// it did not rename. Nothing changes, and the window stays open.
TEST_F(GroupSettingTest, CopyInTheWayIsNamedByEverySave)
{
    const std::string copyEn = "./ScheSetting.csv.bak is a folder, not a regular file: ./ScheSetting.csv cannot be "
                               "kept there as it was, so it was left unchanged. Move ./ScheSetting.csv.bak away.";
    const std::string copyJp =
        "./ScheSetting.csv.bak が通常のファイルではなくフォルダーのため、./ScheSetting.csv "
        "の元のファイルを退避できず、./ScheSetting.csv は変更していません。./ScheSetting.csv.bak "
        "を別の場所に移動してください。";
    struct Case {
        const char* name;
        int mode;          // 0 add, 1 edit
        const char* typed; // nullptr: Delete, answered Yes
        int lang;
        std::string message;
    };
    const Case cases[] = {
        {"AddEn", 0, "New", 1, copyEn},
        {"AddJp", 0, "New", 0, copyJp},
        {"SaveEn", 1, "Lab", 1, copyEn},
        {"RenameEn", 1, "Lab2", 1, "The group \"Lab\" was not renamed to \"Lab2\". " + copyEn},
        {"RenameJp", 1, "Lab2", 0, "グループ「Lab」の名前は「Lab2」に変更していません。" + copyJp},
        {"DeleteEn", 1, nullptr, 1, copyEn},
        {"DeleteJp", 1, nullptr, 0, copyJp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleState();
        ui.boxes.clear();
        filter = FakeGroupFilter{};
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        std::filesystem::remove_all("ScheSetting.csv.bak");
        haveGroups({scheLine("Gym"), scheLine("Lab")}, "Lab");
        const std::string sche = scheLine("Gym") + scheLine("Lab") + "\r\n" + scheLine("Old");
        writeFile("ScheSetting.csv", sche);
        writeFile("ProjSetting.csv", projLine("p1", "Lab"));
        std::filesystem::create_directories("ScheSetting.csv.bak/kept");
        auto w = open(c.mode);
        EXPECT_EQ(saveAsOrDelete(*w, c.typed), std::vector<std::string>{c.message});
        EXPECT_EQ(ui.boxes.back().title, c.lang == 0   ? "グループ設定"
                                         : c.mode == 0 ? "Add New Group"
                                                       : "Edit Group Name");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(readFile("ScheSetting.csv"), sche);
        EXPECT_EQ(readFile("ProjSetting.csv"), projLine("p1", "Lab"));
        EXPECT_TRUE(std::filesystem::is_directory("ScheSetting.csv.bak"));
        EXPECT_EQ(state().GroupScheTbl[1].Name, "Lab");
        EXPECT_TRUE(state().GroupScheTbl[2].Name.empty());
        EXPECT_EQ(filter.items, (std::vector<std::string>{"All", "No Group", "Gym", "Lab"}));
        EXPECT_EQ(ui.errorWindow, "");
    }
}

const std::vector<std::string> kGroupsBefore{"Gym", "Hall", "Lab"};
const std::vector<std::string> kGroupsBoth{"Gym", "Hall", "Hall2", "Lab"};

// A rename whose write fails between the two files, with its undo failing too
// or not, and a delete whose projectors cannot leave the group: the window
// says what the files hold, and the table, the filter and the list show the
// groups as the files hold them.
//
// A row that leaves fields out is an English rename whose second write (ProjSetting.csv's) fails once and is undone:
// nothing changes, and the window says which file stopped it.
const char* const kRenameNotWrittenEn =
    "The group \"Hall\" was not renamed, because its projectors in ./ProjSetting.csv could not be moved to \"Hall2\": "
    "the file could not be written.";

struct HalfDoneCase {
    const char* name = "";
    bool rename = true; // Hall to Hall2; else delete Hall
    std::function<bool(int, const std::string&)> fails = testsupport::ReplaceFaults::only(2);
    int lang = 1;
    const char* message = kRenameNotWrittenEn; // the window's one message after the delete prompt
    bool closes = false;
    // The groups ScheSetting.csv holds, and so the table and the filter.
    std::vector<std::string> sche = kGroupsBefore;
    const char* projectorsIn = "Hall"; // the group of p1 and p3 in ProjSetting.csv
    int selected = 3;                  // the filter's item: 3 Hall, 0 All
    std::vector<std::string> listRebuiltFor{};
};

void PrintTo(const HalfDoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class HalfDone : public GroupSettingTest, public ::testing::WithParamInterface<HalfDoneCase> {};

TEST_P(HalfDone, WindowTellsWhatTheFilesHoldAndShowsThem)
{
    const HalfDoneCase& c = GetParam();
    settings().LangKind = static_cast<std::int16_t>(c.lang);
    const std::string hallMonday = R"("08","00","1","17","00","1")";
    const auto scheFile = [&](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names)
            text += scheLine(n, n == "Hall" || n == "Hall2" ? hallMonday : kEmptyDay);
        return text;
    };
    const auto projFile = [](const std::string& group) {
        return projLine("p1", group) + projLine("p2", "Gym") + projLine("p3", group);
    };
    haveGroups({scheLine("Gym"), scheLine("Hall", hallMonday), scheLine("Lab")}, "Hall");
    writeFile("ProjSetting.csv", projFile("Hall"));
    auto w = open(1);
    {
        testsupport::ReplaceFaults faults(c.fails);
        EXPECT_EQ(saveAsOrDelete(*w, c.rename ? "Hall2" : nullptr), std::vector<std::string>{c.message});
    }
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().title, c.lang == 0 ? "グループ設定" : "Edit Group Name");
    EXPECT_EQ(w->isVisible(), !c.closes);
    EXPECT_EQ(readFile("ScheSetting.csv"), scheFile(c.sche));
    EXPECT_EQ(readFile("ProjSetting.csv"), projFile(c.projectorsIn));
    std::vector<std::string> filterGroups(filter.items.begin() + 2, filter.items.end());
    EXPECT_EQ(filterGroups, c.sche);
    std::vector<std::string> table;
    for (const GroupScheInfo& g : state().GroupScheTbl) {
        if (!g.Name.empty())
            table.push_back(g.Name);
    }
    EXPECT_EQ(table, c.sche);
    EXPECT_EQ(filter.selected, c.selected);
    EXPECT_EQ(filter.clicks, c.listRebuiltFor);
    // The group the file holds twice keeps its schedule; the new one has the
    // window's.
    for (const GroupScheInfo& g : state().GroupScheTbl) {
        if (g.Name == "Hall" || g.Name == "Hall2") {
            EXPECT_EQ(g.Day[1].OnTime, "08:00") << g.Name;
        }
    }
}

const char* const kBothInOldEn =
    "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv holds both \"Hall\" "
    "and \"Hall2\", and the group's projectors in ./ProjSetting.csv are still in \"Hall\".";
const char* const kBothInOldJp =
    "グループ名を変更できず、元に戻すこともできませんでした。./ScheSetting.csv には"
    "「Hall」と「Hall2」の両方があり、./ProjSetting.csv のプロジェクターは「Hall」のままです。";
const char* const kBothInNewEn =
    "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv holds both \"Hall\" "
    "and \"Hall2\", and the group's projectors in ./ProjSetting.csv are already in \"Hall2\".";
const char* const kGoneEn =
    "The group \"Hall\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file could not be "
    "written. The next start takes them out of the group, once the file can be written, and keeps the file as it was "
    "in ./ProjSetting.csv.bak.";
const char* const kGoneJp =
    "グループ「Hall」を削除しましたが、./ProjSetting.csv に書き込めなかったため、このグループのプロジェクターは"
    "「Hall」のままです。次回の起動時、ファイルに書き込めればグループから外し、元のファイルを ./ProjSetting.csv.bak "
    "に退避します。";

INSTANTIATE_TEST_SUITE_P(
    Writes, HalfDone,
    ::testing::Values(
        // A failed write that is undone changes nothing, as before.
        HalfDoneCase{.name = "RenameUndone"},
        HalfDoneCase{.name = "RenameLastWriteUndone", .fails = testsupport::ReplaceFaults::only(3), .message = "Error"},
        // The folder turns read-only after the first write.
        HalfDoneCase{.name = "RenameStuckEn",
                     .fails = testsupport::ReplaceFaults::fromOn(2),
                     .message = kBothInOldEn,
                     .closes = true,
                     .sche = kGroupsBoth,
                     .listRebuiltFor = {"Hall"}},
        HalfDoneCase{.name = "RenameStuckJp",
                     .fails = testsupport::ReplaceFaults::fromOn(2),
                     .lang = 0,
                     .message = kBothInOldJp,
                     .closes = true,
                     .sche = kGroupsBoth,
                     .listRebuiltFor = {"Hall"}},
        // ... after the second: the projectors are in the new group already.
        HalfDoneCase{.name = "RenameStuckMoved",
                     .fails = testsupport::ReplaceFaults::fromOn(3),
                     .message = kBothInNewEn,
                     .closes = true,
                     .sche = kGroupsBoth,
                     .projectorsIn = "Hall2",
                     .listRebuiltFor = {"Hall"}},
        // A delete stands once the group's line is gone; the projectors keep
        // its name until the next start.
        HalfDoneCase{.name = "DeleteWhoseProjectorsFailOnce",
                     .rename = false,
                     .message = kGoneEn,
                     .closes = true,
                     .sche = {"Gym", "Lab"},
                     .selected = 0,
                     .listRebuiltFor = {"All"}},
        HalfDoneCase{.name = "DeleteStuckEn",
                     .rename = false,
                     .fails = testsupport::ReplaceFaults::fromOn(2),
                     .message = kGoneEn,
                     .closes = true,
                     .sche = {"Gym", "Lab"},
                     .selected = 0,
                     .listRebuiltFor = {"All"}},
        HalfDoneCase{.name = "DeleteStuckJp",
                     .rename = false,
                     .fails = testsupport::ReplaceFaults::fromOn(2),
                     .lang = 0,
                     .message = kGoneJp,
                     .closes = true,
                     .sche = {"Gym", "Lab"},
                     .selected = 0,
                     .listRebuiltFor = {"All"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Time entry and chart ---------------------------------------------------------------

TEST_F(GroupSettingTest, TypingIsFilteredAndCleanedUpOnLeaving)
{
    auto w = open(0);
    testsupport::control<QLineEdit>(*w, "txtHourOn")->setFocus();
    testsupport::control<QLineEdit>(*w, "txtHourOn")->clear();
    QTest::keyClicks(testsupport::control<QLineEdit>(*w, "txtHourOn"), "30"); // 30 is above 23
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "3");
    QTest::keyClicks(testsupport::control<QLineEdit>(*w, "txtHourOn"), "a-");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "3");
    testsupport::control<QLineEdit>(*w, "txtMinOn")->setFocus();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "03");
    EXPECT_EQ(w->weekScheEdit()[0].HourOn, 3);

    // With the "2" of "23" selected, 1 gives 13.
    testsupport::control<QLineEdit>(*w, "txtHourOff")->setFocus();
    testsupport::control<QLineEdit>(*w, "txtHourOff")->setText("23");
    testsupport::control<QLineEdit>(*w, "txtHourOff")->setSelection(0, 1);
    QTest::keyClick(testsupport::control<QLineEdit>(*w, "txtHourOff"), Qt::Key_1);
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOff")->text(), "13");
    // A full box refuses; Backspace goes through.
    QTest::keyClick(testsupport::control<QLineEdit>(*w, "txtHourOff"), Qt::Key_5);
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOff")->text(), "13");
    testsupport::control<QLineEdit>(*w, "txtHourOff")->end(false);
    QTest::keyClick(testsupport::control<QLineEdit>(*w, "txtHourOff"), Qt::Key_Backspace);
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOff")->text(), "1");
    // Pasted text is caught on leaving.
    testsupport::control<QLineEdit>(*w, "txtMinOff")->setFocus();
    testsupport::control<QLineEdit>(*w, "txtMinOff")->setText("ab");
    testsupport::control<QLineEdit>(*w, "txtHourOn")->setFocus();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtMinOff")->text(), "00");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOff")->text(), "01");
    testsupport::control<QLineEdit>(*w, "txtMinOff")->setFocus();
    testsupport::control<QLineEdit>(*w, "txtMinOff")->setText("75");
    testsupport::control<QLineEdit>(*w, "txtHourOn")->setFocus();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtMinOff")->text(), "59");
    EXPECT_EQ(w->weekScheEdit()[0].MinOff, 59);
}

TEST_F(GroupSettingTest, UpAndDownStepTheBoxLastFocused)
{
    auto w = open(0);
    // No box focused yet: the hour steps, wrapping from 00 to 23.
    testsupport::control<QPushButton>(*w, "btnDownOn")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "23");
    testsupport::control<QPushButton>(*w, "btnUpOn")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "00");

    // After the ON minute box had the focus, the ON buttons step minutes;
    // the OFF buttons still step their hour.
    testsupport::control<QLineEdit>(*w, "txtMinOn")->setFocus();
    testsupport::control<QPushButton>(*w, "btnUpOn")->setFocus();
    testsupport::control<QPushButton>(*w, "btnDownOn")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtMinOn")->text(), "59");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "00");
    testsupport::control<QPushButton>(*w, "btnUpOff")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOff")->text(), "01");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtMinOff")->text(), "00");

    // A click on a weekday tab steps hours again.
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(2).center());
    EXPECT_EQ(w->OnMinFocus(), 0);
    testsupport::control<QPushButton>(*w, "btnUpOn")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "01");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtMinOn")->text(), "00");
    // Sunday kept what was entered there.
    EXPECT_EQ(w->weekScheEdit()[0], (DayScheEdit{0, 59, 1, 0, 0, 0}));
    EXPECT_EQ(w->weekScheEdit()[2].HourOn, 1);
}

TEST_F(GroupSettingTest, EveryChangeRepaintsTheChartAtOnce)
{
    auto w = open(0);
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(1).center()); // Monday
    typeInto(testsupport::control<QLineEdit>(*w, "txtHourOn"), "07");
    typeInto(testsupport::control<QLineEdit>(*w, "txtMinOn"), "10");
    typeInto(testsupport::control<QLineEdit>(*w, "txtHourOff"), "07");
    typeInto(testsupport::control<QLineEdit>(*w, "txtMinOff"), "20");
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->setFocus();
    EXPECT_EQ(cell(*w, 15, 1), QColor(255, 255, 255)); // nothing enabled yet
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->click();
    EXPECT_EQ(cell(*w, 15, 1), QColor(255, 0, 0));
    EXPECT_EQ(testsupport::control<QLabel>(*w, "PwrOnLbl1")->text(), "07:10");
    testsupport::control<QCheckBox>(*w, "ChkEnableOff")->click();
    EXPECT_EQ(cell(*w, 16, 1), QColor(0, 0, 255));
    EXPECT_EQ(testsupport::control<QLabel>(*w, "PwrOffLbl1")->text(), "07:20");

    // OFF 07:05: the ON cell moves down, OFF stays in row 15.
    typeInto(testsupport::control<QLineEdit>(*w, "txtMinOff"), "05");
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->setFocus();
    EXPECT_EQ(cell(*w, 15, 1), QColor(0, 0, 255));
    EXPECT_EQ(cell(*w, 16, 1), QColor(255, 0, 0));
    // A button step repaints too: OFF hour 08.
    testsupport::control<QLineEdit>(*w, "txtHourOff")->setFocus();
    testsupport::control<QCheckBox>(*w, "ChkEnableOn")->setFocus();
    testsupport::control<QPushButton>(*w, "btnUpOff")->click();
    EXPECT_EQ(cell(*w, 15, 1), QColor(255, 0, 0));
    EXPECT_EQ(cell(*w, 16, 1), QColor(255, 255, 255));
    EXPECT_EQ(cell(*w, 17, 1), QColor(0, 0, 255));
    EXPECT_EQ(testsupport::control<QLabel>(*w, "PwrOffLbl1")->text(), "08:05");
    // Other days stay white.
    EXPECT_EQ(cell(*w, 15, 0), QColor(255, 255, 255));
}

// ---- Closing and the idle flag ------------------------------------------------------------

TEST_F(GroupSettingTest, EscRunsCancelWithItsIdleTestAndTheCloseBoxAlwaysCloses)
{
    haveGroups({scheLine("Lab")}, "Lab");
    state().RetGroupNameFlag = 1;
    auto w = open(0);
    typeInto(testsupport::control<QLineEdit>(*w, "TxtGroupName"), "New");
    state().OperateEnable = false;
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    testsupport::control<QPushButton>(*w, "BtnCansel")->click();
    EXPECT_TRUE(w->isVisible());
    state().OperateEnable = true;
    QTest::keyClick(testsupport::control<QLineEdit>(*w, "TxtGroupName"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);

    // The close box closes even while the console is busy, storing nothing.
    auto w2 = open(1);
    typeInto(testsupport::control<QLineEdit>(*w2, "TxtGroupName"), "Other");
    state().OperateEnable = false;
    w2->close();
    EXPECT_FALSE(w2->isVisible());
    state().OperateEnable = true;
    EXPECT_EQ(readFile("ScheSetting.csv"), scheLine("Lab"));
    EXPECT_EQ(filter.items.size(), 3u);
    EXPECT_EQ(state().RetGroupName, "");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GroupSettingTest, WhileBusyButtonsKeysAndTabsDoNothing)
{
    haveGroups({scheLine("Lab")}, "Lab");
    auto w = open(1);
    testsupport::control<QLineEdit>(*w, "txtHourOn")->setFocus();
    state().OperateEnable = false;
    QTest::keyClicks(testsupport::control<QLineEdit>(*w, "txtHourOn"), "1");
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "00");
    testsupport::control<QPushButton>(*w, "btnUpOn")->click();
    EXPECT_EQ(testsupport::control<QLineEdit>(*w, "txtHourOn")->text(), "00");
    QTest::mouseClick(testsupport::control<QTabBar>(*w, "TabSchedule"), Qt::LeftButton, {},
                      testsupport::control<QTabBar>(*w, "TabSchedule")->tabRect(4).center());
    EXPECT_EQ(testsupport::control<QTabBar>(*w, "TabSchedule")->currentIndex(), 0);
    EXPECT_EQ(w->CurScheTab(), 1);
    testsupport::control<QPushButton>(*w, "BtnSet")->click();
    testsupport::control<QPushButton>(*w, "BtnDel")->click();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(w->isVisible());
    state().OperateEnable = true;
}

} // namespace
