// Captions in both languages, the design texts before start-up, and the layout
// that follows the window's size.
#include "console/main/main_layout.h"
#include "console/main/main_texts.h"
#include "main_fixture.h"
#include "support/window_checks.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace maintest {
namespace {

using namespace vanta;

// Converts with QString::toStdString, which gives UTF-8, so the checks compare against the UTF-8
// literals of the Japanese case and failures print readable text.
std::string text(const QString& s)
{
    return s.toStdString();
}

// The captions of one language that the main window shows.
struct LangCase {
    // PrintTo prints this for the parameter, and the instantiation's name generator uses it as the
    // test-name suffix, so it must stay a plain identifier.
    const char* name = "";
    int langKind = 0;
    const char* menuSetting = "";
    const char* projectorNew = "";
    const char* chkMsgDisp = "";
    const char* colMute = "";
    const char* colLamp = "";
    const char* groupAll = "";
    const char* groupUnset = "";
    const char* header = "";
};

// gtest finds this through argument-dependent lookup, so a failing case reports its language name
// instead of a byte dump of the struct.
void PrintTo(const LangCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptionTest : public MainFixture, public ::testing::WithParamInterface<LangCase> {};

TEST_P(CaptionTest, SetsEveryTextOfItsLanguage)
{
    const LangCase& c = GetParam();
    // The two group names become filter entries 2 and 3, after the two fixed entries checked
    // below.
    openWindow(c.langKind, {"A", "B"});
    // Captions not listed in LangCase are compared against the same table the window takes them
    // from, so those checks show the table was applied, not its wording.
    const MainTexts& t = mainTexts(c.langKind);

    // Both the stored title and the Qt window title are checked; before a language is set
    // titleText is empty.
    EXPECT_EQ(main->titleText(), "Lumerix Vanta+");
    EXPECT_EQ(text(main->windowTitle()), "Lumerix Vanta+");
    EXPECT_EQ(text(ctl().MenuSetting->title()), c.menuSetting);
    EXPECT_EQ(text(ctl().MenuProjectorNew->text()), c.projectorNew);
    EXPECT_EQ(text(ctl().ChkMsgDisp->text()), c.chkMsgDisp);
    EXPECT_EQ(text(ctl().MenuGroupNew->text()), t.menuGroupNew);
    EXPECT_EQ(text(ctl().MenuEndWindow->text()), t.menuEndWindow);
    EXPECT_EQ(text(ctl().MenuAbout->text()), t.menuAbout);
    EXPECT_EQ(text(ctl().BtnRemoCtrl->text()), t.btnRemoCtrl);
    testsupport::expectKeyboardReachableAndNamed(*main, testsupport::windowControls(*main));

    // Columns are found by key: every header carries the text of its key.
    QTreeWidgetItem* header = ctl().ProjList->headerItem();
    // The header item is indexed by the column constants; these two texts change with the
    // language, while the next two keep one text.
    EXPECT_EQ(text(header->text(ColMute)), c.colMute);
    EXPECT_EQ(text(header->text(ColLamp)), c.colLamp);
    EXPECT_EQ(text(header->text(ColTheftChk)), "Check");
    EXPECT_EQ(text(header->text(ColNo)), "No.");
    EXPECT_EQ(text(header->text(0)), "");

    // Fixed captions are the same in both languages.
    EXPECT_EQ(text(ctl().BtnTelnet->text()), "TELNET");
    EXPECT_EQ(text(ctl().BtnLumerix->text()), "Lumerix");
    EXPECT_EQ(text(ctl().BtnAssignIP->text()), "Assign IP");
    EXPECT_EQ(text(ctl().BtnOvertext->text()), "Overtext");
    EXPECT_EQ(text(ctl().BtnExit->text()), "EXIT");

    // Asserted so that indexes 0 to 3 below stay in range: two fixed entries plus A and B make 4.
    ASSERT_EQ(main->groupFilterCount(), 4);
    EXPECT_EQ(main->groupFilterItem(0), c.groupAll);
    EXPECT_EQ(main->groupFilterItem(1), c.groupUnset);
    EXPECT_EQ(main->groupFilterItem(2), "A");
    EXPECT_EQ(main->groupFilterItem(3), "B");

    // With nothing appended yet, the error window holds only its header line, ended by CR LF.
    EXPECT_EQ(main->errorWindowText(), std::string(c.header) + "\r\n");
}

// The lambda names each instance after LangCase::name, giving the suffixes Japanese and English.
INSTANTIATE_TEST_SUITE_P(Languages, CaptionTest,
                         ::testing::Values(LangCase{.name = "Japanese",
                                                    .langKind = 0,
                                                    .menuSetting = "設定",
                                                    .projectorNew = "プロジェクター (新規)",
                                                    .chkMsgDisp = "メッセージ表示",
                                                    .colMute = "ミュート",
                                                    .colLamp = "ランプ時間",
                                                    .groupAll = "すべて",
                                                    .groupUnset = "未設定",
                                                    .header = "異常メッセージを表示"},
                                           LangCase{.name = "English",
                                                    .langKind = 1,
                                                    .menuSetting = "Set Configuration",
                                                    .projectorNew = "Add New Projector",
                                                    .chkMsgDisp = "   ErrorMsg   Enable / Disable",
                                                    .colMute = "AV Mute",
                                                    .colLamp = "LAMP TIME(LOW)",
                                                    .groupAll = "All",
                                                    .groupUnset = "Group unsetting",
                                                    .header = "Error Message Window"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainFixture, DesignTextsShowBeforeTheLanguageIsSet)
{
    // Built directly instead of through openWindow, so no language is applied and the design texts
    // stay.
    main = std::make_unique<Main>();
    EXPECT_EQ(text(main->windowTitle()), "Vantrix Control System");
    EXPECT_EQ(text(ctl().MenuProjectorNew->text()), "Register New Projector");
    EXPECT_EQ(text(ctl().ProjList->headerItem()->text(ColMute)), "Mute");
    // The number column has no header until a language is set, when it becomes "No.".
    EXPECT_EQ(text(ctl().ProjList->headerItem()->text(ColNo)), "");
    EXPECT_EQ(main->groupFilterCount(), 0);
    EXPECT_EQ(main->errorWindowText(), "");
    EXPECT_TRUE(main->titleText().empty());
}

TEST_F(MainFixture, ErrorWindowAppendsKeepCrLfAndShowLines)
{
    openWindow(1);
    // Appended text is stored as given, CR LF included, while the plain-text view shows the same
    // lines split on newlines only.
    main->appendErrorWindowText("line one\r\n");
    main->appendErrorWindowText("line two\r\n");
    EXPECT_EQ(main->errorWindowText(), "Error Message Window\r\nline one\r\nline two\r\n");
    EXPECT_EQ(text(ctl().TxtRetInfo->toPlainText()), "Error Message Window\nline one\nline two\n");
}

TEST(ResizeLayout, FollowsTheClientArea)
{
    // Sizes are in twips. For a 20000 by 12000 client the list is 20000 − 215 = 19785 wide, the
    // message box starts at 1200 + 8985 + 180 = 10365 and ends at 11700, and line1Right is 20000 −
    // 105.
    const ResizableLayout l = resizeLayout(ResizableLayout{}, 20000, 12000);
    EXPECT_EQ(l.projList, (TwipRect{120, 1200, 19785, 8985}));
    EXPECT_EQ(l.txtRetInfo, (TwipRect{120, 10365, 19785, 1335}));
    EXPECT_EQ(l.txtDummy, (TwipRect{120, 10365, 19785, 1335}));
    EXPECT_EQ(l.statusBar.width, 20000);
    EXPECT_EQ(l.line1Right, 19895);
}

TEST(ResizeLayout, TooSmallKeepsTheLaterControls)
{
    const ResizableLayout before = resizeLayout(ResizableLayout{}, 20000, 12000);
    // At 150 twips wide only line1Right still follows (150 − 105 = 45); the list, message box and
    // status bar come unchanged from the layout passed in, which is why resizeLayout takes the
    // previous one.
    const ResizableLayout l = resizeLayout(before, 150, 2000);
    EXPECT_EQ(l.line1Right, 45);
    EXPECT_EQ(l.projList, before.projList);
    EXPECT_EQ(l.txtRetInfo, before.txtRetInfo);
    EXPECT_EQ(l.statusBar, before.statusBar);
}

TEST_F(MainFixture, ResizeMovesControlsOnlyWhileIdle)
{
    openWindow(1);
    main->show();
    // Adding the menu bar's height gives the central widget, not the whole window, the requested
    // twip size.
    const int menuHeight = main->menuBar()->height();
    const auto resizeClient = [&](int widthTwips, int heightTwips) {
        main->resize(toPixels(widthTwips), toPixels(heightTwips) + menuHeight);
        // Lets the resize event reach the window's handler before any geometry is read.
        QCoreApplication::processEvents();
    };
    resizeClient(20000, 12000);
    const QWidget* client = main->centralWidget();
    ASSERT_EQ(client->width(), toPixels(20000));
    // Computed from the measured client size rather than from 20000 by 12000, so pixel-to-twip
    // rounding affects both sides the same way.
    const ResizableLayout expected =
        resizeLayout(ResizableLayout{}, toTwips(client->width()), toTwips(client->height()));
    EXPECT_EQ(ctl().ProjList->geometry(), QRect(toPixels(120), toPixels(1200), toPixels(expected.projList.width),
                                                toPixels(expected.projList.height)));
    EXPECT_EQ(ctl().TxtRetInfo->geometry().top(), toPixels(expected.txtRetInfo.top));
    EXPECT_EQ(ctl().TxtRetInfo->geometry().height(), toPixels(1335));
    EXPECT_EQ(ctl().StatusBar->geometry().width(), client->width());
    // QRect::bottom is top + height − 1, so the status bar ends on the last pixel row of the
    // client area.
    EXPECT_EQ(ctl().StatusBar->geometry().bottom(), client->height() - 1);

    const QRect listBefore = ctl().ProjList->geometry();
    vanta::state().OperateEnable = false;
    resizeClient(16000, 10000);
    EXPECT_EQ(ctl().ProjList->geometry(), listBefore);

    vanta::state().OperateEnable = true;
    resizeClient(16500, 10500);
    // With OperateEnable true again, the list width follows the client width less 215, as it does
    // at 20000 twips.
    EXPECT_EQ(ctl().ProjList->geometry().width(), toPixels(toTwips(client->width()) - 215));

    // Minimized and restored: the layout is the one before.
    const QRect restored = ctl().ProjList->geometry();
    // Minimizing and then restoring must end with the list exactly where it was before.
    main->showMinimized();
    QCoreApplication::processEvents();
    main->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(ctl().ProjList->geometry(), restored);
}

TEST(MainTexts, ColumnsAreFoundByKey)
{
    // Lookup is by exact key: a key that differs only in case, or an empty key, gives -1.
    EXPECT_EQ(columnByKey("rowMac"), ColMac);
    EXPECT_EQ(columnByKey("rowGroup"), ColGroup);
    EXPECT_EQ(columnByKey("rowTheftChk"), ColTheftChk);
    EXPECT_EQ(columnByKey(""), -1);
    EXPECT_EQ(columnByKey("rowmac"), -1);
}

} // namespace
} // namespace maintest
