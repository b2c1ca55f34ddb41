// The localized message box, driven offscreen.
#include "console/core/ui/msgbox_captions.h"
#include "console/widgets/msgbox.h"
#include "modal_driver.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// What the handler reads from a box while it is open, checked once show() has returned.
struct Seen {
    std::vector<std::string> captions;
    std::string title;
    // True only when the box has an icon pixmap whose centre pixel is fully transparent; a box
    // without a pixmap counts as false.
    bool iconAreaEmpty = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The outer frame's rectangle, used to check where the box was placed on the screen.
    QRect geometry;
};

// Shows a box with `show`, records what it shows and presses button `press`.
template <typename Show> int showAndPress(int press, Seen& seen, Show show, int delayMs = 0)
{
    // The handler must be registered before show() is called, because show() stays inside the
    // box's modal loop and returns only once a button is clicked.
    widgettest::whenModalShown<QMessageBox>(
        [&seen, press](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                seen.captions.push_back(b->text().toStdString());
            seen.title = box->windowTitle().toStdString();
            const QPixmap icon = box->iconPixmap();
            // Only the centre pixel is sampled: a blank icon area and a drawn system icon differ
            // there.
            seen.iconAreaEmpty =
                !icon.isNull() && icon.toImage().pixelColor(icon.width() / 2, icon.height() / 2).alpha() == 0;
            seen.icon = box->icon();
            seen.geometry = box->frameGeometry();
            // Clicking a button closes the box, which lets show() return that button's result.
            box->buttons().at(press)->click();
        },
        delayMs);
    return show();
}

class MsgBoxTest : public ::testing::Test {
protected:
    // Clearing the captions after each test means every test starts from the system captions,
    // which BeforeCaptionsAreLoadedTheSystemCaptionsShow relies on.
    void TearDown() override { clearMsgBoxCaptions(); }
};

// A box of one language and style: the captions of its buttons left to
// right, the button pressed and what the box hands back for it.
struct CaptionCase {
    const char* what = "";
    int lang = 0;
    int style = kMbOk;
    std::vector<std::string> captions{};
    int press = 0;
    int result = kIdOk;
};

TEST_F(MsgBoxTest, CaptionsAndResultsFollowTheLanguage)
{
    const std::vector<CaptionCase> cases{
        {.what = "Japanese Yes/No, Yes", .style = kMbYesNo, .captions = {"はい", "いいえ"}, .result = kIdYes},
        {.what = "Japanese Yes/No, No", .style = kMbYesNo, .captions = {"はい", "いいえ"}, .press = 1, .result = kIdNo},
        {.what = "English Yes/No, Yes", .lang = 1, .style = kMbYesNo, .captions = {"Yes", "No"}, .result = kIdYes},
        {.what = "English Yes/No, No",
         .lang = 1,
         .style = kMbYesNo,
         .captions = {"Yes", "No"},
         .press = 1,
         .result = kIdNo},
        {.what = "Japanese OK", .style = kMbOk, .captions = {"OK"}, .result = kIdOk},
        {.what = "Japanese OK/Cancel, Cancel",
         .style = kMbOkCancel,
         .captions = {"OK", "Cancel"},
         .press = 1,
         .result = kIdCancel},
        {.what = "Japanese Abort/Retry/Ignore, Ignore",
         .style = kMbAbortRetryIgnore,
         .captions = {"中止", "再試行", "無視"},
         .press = 2,
         .result = kIdIgnore},
        {.what = "English Abort/Retry/Ignore, Abort",
         .lang = 1,
         .style = kMbAbortRetryIgnore,
         .captions = {"Abort", "Retry", "Ignore"},
         .result = kIdAbort},
        {.what = "Japanese Yes/No/Cancel keeps Cancel, Cancel",
         .style = kMbYesNoCancel,
         .captions = {"はい", "いいえ", "Cancel"},
         .press = 2,
         .result = kIdCancel},
        {.what = "English Retry/Cancel, Retry",
         .lang = 1,
         .style = kMbRetryCancel,
         .captions = {"Retry", "Cancel"},
         .result = kIdRetry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The language is set before each box, so one case's captions never carry over into the
        // next.
        SetMsgBoxCaptions(c.lang);
        Seen seen;
        // The same text and title are used in every case; only the style and the button pressed
        // change.
        const int result = showAndPress(c.press, seen, [&] { return ShowMsgBox("Delete?", c.style, "Settings"); });
        EXPECT_EQ(seen.captions, c.captions) << c.lang << "/" << c.style;
        EXPECT_EQ(result, c.result) << c.lang << "/" << c.style;
        EXPECT_EQ(seen.title, "Settings");
    }
}

TEST_F(MsgBoxTest, BeforeCaptionsAreLoadedTheSystemCaptionsShow)
{
    Seen seen;
    // Pressing the second button of a Yes/No box must still give kIdNo when the system captions
    // are shown.
    EXPECT_EQ(showAndPress(1, seen, [] { return ShowMsgBox("?", kMbYesNo, ""); }), kIdNo);
    ASSERT_EQ(seen.captions.size(), 2u);
    EXPECT_NE(seen.captions[0], "はい");
    EXPECT_NE(seen.captions[0].find("Yes"), std::string::npos);
    // An empty title gives the application's own.
    EXPECT_EQ(seen.title, "Lumerix Vanta+");
}

TEST_F(MsgBoxTest, IconStyleShowsAnEmptyIconArea)
{
    Seen seen;
    showAndPress(0, seen, [] { return ShowMsgBox("?", kMbYesNo | kMbIconQuestion, ""); });
    EXPECT_TRUE(seen.iconAreaEmpty);
    Seen plain;
    showAndPress(0, plain, [] { return ShowMsgBox("?", kMbOk, ""); });
    EXPECT_FALSE(plain.iconAreaEmpty);
}

TEST_F(MsgBoxTest, ClosesItselfWithTheDefaultButton)
{
    SetMsgBoxCaptions(1);
    const auto start = std::chrono::steady_clock::now();
    // The last argument makes the box close by itself; a value of 1 takes at least about 950 ms
    // and returns the OK result without any button being pressed.
    EXPECT_EQ(MsgBoxEx(nullptr, "Closing soon", kMbOk, "", 1), kIdOk);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(950));
    EXPECT_LT(took, std::chrono::seconds(5));
    // The second button is the default when the style asks for it.
    EXPECT_EQ(MsgBoxEx(nullptr, "Closing soon", kMbYesNo | 0x100, "", 1), kIdNo);
}

TEST_F(MsgBoxTest, TimeOutBeyondTheLimitShowsNoBox)
{
    // Neither a value above the limit nor a negative one shows a box; both give 0.
    EXPECT_EQ(MsgBoxEx(nullptr, "x", kMbOk, "", 33), 0);
    EXPECT_EQ(MsgBoxEx(nullptr, "x", kMbOk, "", -1), 0);
}

TEST_F(MsgBoxTest, EscapeAnswersCancelOnlyWhereThereIsOne)
{
    // On an OK/Cancel box, Escape alone closes it with kIdCancel.
    widgettest::whenModalShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(ShowMsgBox("?", kMbOkCancel, ""), kIdCancel);

    // A Yes/No box stays open on Escape; the operator must choose.
    widgettest::whenModalShown<QMessageBox>([](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        // If Escape left the box open, the second button is clicked after 50 ms, so the expected
        // kIdNo shows that Escape neither closed the box nor gave any other result.
        QTimer::singleShot(50, box, [box] {
            if (box->isVisible())
                box->buttons().at(1)->click();
        });
    });
    EXPECT_EQ(ShowMsgBox("?", kMbYesNo, ""), kIdNo);
}

TEST_F(MsgBoxTest, OwnerNearTheRightEdgeKeepsTheBoxOnTheWorkArea)
{
    SetMsgBoxCaptions(0);
    QWidget owner;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The owner reaches 50 pixels past the right edge of the work area (right - 150 + 200).
    owner.setGeometry(work.right() - 150, work.top() + 100, 200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    Seen seen;
    // The box is read 50 ms after it appears, and its right edge is expected to sit exactly on the
    // work area's right edge.
    showAndPress(
        0, seen, [&] { return MsgBoxEx(&owner, "?", kMbYesNo, "", 0); }, 50);
    EXPECT_EQ(seen.geometry.right(), work.right());
    EXPECT_EQ(seen.captions, (std::vector<std::string>{"はい", "いいえ"}));
}

TEST_F(MsgBoxTest, HiddenOwnerGetsThePlainSystemBox)
{
    SetMsgBoxCaptions(0);
    // An owner that is not visible gets the plain system box: system captions and, for the
    // exclamation style, the Warning icon.
    QWidget owner; // never shown
    Seen seen;
    EXPECT_EQ(showAndPress(0, seen, [&] { return MsgBoxEx(&owner, "?", kMbYesNo | kMbIconExclamation, "", 0); }),
              kIdYes);
    ASSERT_EQ(seen.captions.size(), 2u);
    EXPECT_NE(seen.captions[0], "はい");
    // The plain box keeps the system's own icon too.
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_FALSE(seen.iconAreaEmpty);
}

TEST_F(MsgBoxTest, ServiceShowsTheLocalizedBox)
{
    SetMsgBoxCaptions(0);
    QtMessageBoxService service;
    Seen seen;
    // The service shows the same localized box as ShowMsgBox, with the captions of language 0 and
    // kIdNo for the second button.
    EXPECT_EQ(showAndPress(1, seen, [&] { return service.showMessageBox("?", kMbYesNo, "T"); }), kIdNo);
    EXPECT_EQ(seen.captions, (std::vector<std::string>{"はい", "いいえ"}));
}

} // namespace
