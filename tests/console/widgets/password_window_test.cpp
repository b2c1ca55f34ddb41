// frmPassword offscreen, and the password callback that shows it.
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/runs/beamwire_api.h"
#include "console/widgets/password_window.h"
#include "modal_driver.h"
#include "support/controls.h"
#include "support/fake_ui.h"
#include "support/linked_beamwire.h"
#include "support/window_checks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace vanta;
using testsupport::control;

class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetConsoleState();
        beamwireApi() = testsupport::linkedBeamwireApi();
    }
    // The callback test hands this a pointer to a link that lives on its own stack, so the link is
    // cleared here before that object is gone.
    void TearDown() override { setPasswordPromptLink(nullptr); }

    testsupport::FakeUi ui;
};

TEST_F(PasswordPromptTest, ShowsTheFixedEnglishTexts)
{
    // A fresh prompt needs no show() to be checked: the texts are fixed when it is built, and the
    // password box starts empty.
    frmPassword prompt;
    EXPECT_EQ(prompt.windowTitle(), "Password");
    EXPECT_EQ(control<QLabel>(prompt, "label1")->text(), "MAC address:");
    EXPECT_EQ(control<QLabel>(prompt, "label2")->text(), "Password:");
    EXPECT_EQ(control<QPushButton>(prompt, "cmdOK")->text(), "OK");
    EXPECT_TRUE(control<QLineEdit>(prompt, "txtPassword")->text().isEmpty());
}

TEST_F(PasswordPromptTest, EveryControlReachableByKeyboardAndNamed)
{
    frmPassword prompt;
    testsupport::expectKeyboardReachableAndNamed(prompt, testsupport::windowControls(prompt));
}

TEST_F(PasswordPromptTest, TypedTextShowsAsStarsAndStopsAt32)
{
    frmPassword prompt;
    prompt.show();
    QLineEdit* box = control<QLineEdit>(prompt, "txtPassword");
    QTest::keyClicks(box, "abc");
    EXPECT_EQ(box->displayText(), "***");
    // After the three earlier characters, 40 more are typed, 43 in all, but the box keeps only 32,
    // so only 29 of the x's are taken.
    QTest::keyClicks(box, QString(40, 'x'));
    EXPECT_EQ(box->text().size(), 32);
}

TEST_F(PasswordPromptTest, OkHandsOverTheTextAndGivesTheHourglassBack)
{
    // Busy is set before the prompt is built, so the check below proves that building it sets the
    // normal pointer, and OK later turns busy back on.
    ui.busy = true;
    state().PasswordCancel = -1;
    frmPassword prompt;
    EXPECT_FALSE(ui.busy); // normal pointer while the prompt is open
    prompt.show();
    QTest::keyClicks(control<QLineEdit>(prompt, "txtPassword"), "secret");
    control<QPushButton>(prompt, "cmdOK")->click();
    EXPECT_EQ(state().InputPassword, "secret");
    EXPECT_EQ(state().PasswordCancel, 0);
    EXPECT_TRUE(ui.busy);
    EXPECT_FALSE(prompt.isVisible());
}

TEST_F(PasswordPromptTest, OkWithAnEmptyBoxHandsOverAnEmptyPassword)
{
    frmPassword prompt;
    prompt.show();
    // This is set after show(), so an OK on the empty box must overwrite the value left over from
    // before rather than keep it.
    state().InputPassword = "left over";
    control<QPushButton>(prompt, "cmdOK")->click();
    EXPECT_EQ(state().InputPassword, "");
    EXPECT_EQ(state().PasswordCancel, 0);
}

TEST_F(PasswordPromptTest, CloseBoxCancelsAndStoresNothing)
{
    // Starting with busy off shows that closing leaves the pointer as it was, unlike OK, which
    // sets busy.
    ui.busy = false;
    frmPassword prompt;
    prompt.show();
    QTest::keyClicks(control<QLineEdit>(prompt, "txtPassword"), "typed");
    prompt.close();
    EXPECT_EQ(state().PasswordCancel, -1);
    EXPECT_EQ(state().InputPassword, "");
    EXPECT_FALSE(ui.busy); // opened with the normal pointer, left normal
}

TEST_F(PasswordPromptTest, EscapeDoesNotClose)
{
    frmPassword prompt;
    prompt.show();
    // Escape is sent to the password box itself, where the keyboard focus would be.
    QTest::keyClick(control<QLineEdit>(prompt, "txtPassword"), Qt::Key_Escape);
    EXPECT_TRUE(prompt.isVisible());
}

TEST_F(PasswordPromptTest, CallbackShowsThePromptAndStoresTheAnswer)
{
    // The first argument of fnAskPassword is checked to pick this entry: its MAC is the text the
    // prompt shows in lblMAC.
    std::strcpy(state().xportInfo.entries[2].mac, "00-11-22-33-44-aa");
    state().PopupMenuOpen = true;
    int menuUnloads = 0;
    // The link's callback counts its calls and clears the open menu flag, so one prompt must
    // unload the popup menu exactly once.
    QtPasswordPromptLink link([&] {
        ++menuUnloads;
        state().PopupMenuOpen = false;
    });
    setPasswordPromptLink(&link);

    QString shownMac;
    // The handler is registered before the call, because fnAskPassword does not return until the
    // modal prompt has been answered.
    widgettest::whenModalShown<frmPassword>([&](frmPassword* prompt) {
        shownMac = control<QLabel>(*prompt, "lblMAC")->text();
        QTest::keyClicks(control<QLineEdit>(*prompt, "txtPassword"), "pw1");
        control<QPushButton>(*prompt, "cmdOK")->click();
    });
    EXPECT_EQ(fnAskPassword(2, 7), 0);
    EXPECT_EQ(shownMac, "00-11-22-33-44-aa");
    EXPECT_EQ(menuUnloads, 1);

    std::array<char, BW_MAC_FIELD> mac{};
    std::array<char, BW_PASSWORD_FIELD> password{};
    std::int32_t macLength = 0, passwordLength = 0;
    // The same second argument 7 as in fnAskPassword reads back the answer stored for that call,
    // here "pw1".
    setPasswordData(mac.data(), password.data(), 7, &macLength, &passwordLength);
    EXPECT_STREQ(mac.data(), "00-11-22-33-44-aa");
    EXPECT_STREQ(password.data(), "pw1");

    // Closed through the close box: -1, and the row gets no password.
    widgettest::whenModalShown<frmPassword>([](frmPassword* prompt) {
        QTest::keyClicks(control<QLineEdit>(*prompt, "txtPassword"), "not this");
        prompt->close();
    });
    // The return value follows PasswordCancel: 0 after OK, -1 after the close box, and the text
    // typed before closing is dropped.
    EXPECT_EQ(fnAskPassword(2, 7), -1);
    setPasswordData(mac.data(), password.data(), 7, &macLength, &passwordLength);
    EXPECT_STREQ(password.data(), "");
    getPasswordData("", "", 7);
}

} // namespace
