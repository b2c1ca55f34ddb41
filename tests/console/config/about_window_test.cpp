// The About box offscreen: the same English texts in both languages, and OK
// only while the console is idle.
#include "console/config/about_text.h"
#include "console/config/about_window.h"
#include "console/core/console_state.h"
#include "prefs_window_fixture.h"
#include "support/controls.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using prefstest::WindowTest;
using testsupport::control;
using vanta::About;

// TEST_P runs each test once per language value from the instantiation at the end; the setup
// itself comes from WindowTest.
class AboutWindowTest : public WindowTest {};

TEST_P(AboutWindowTest, ShowsTheProgramsTextInEveryLanguage)
{
    About w;
    QLabel& label = *control<QLabel>(w, "LblAppAbout");
    QPushButton* ok = control<QPushButton>(w, "BtnOk");
    // The title and button stay English whichever language the parameter selects.
    EXPECT_EQ(w.windowTitle(), "About");
    EXPECT_EQ(ok->text(), "OK");
    const std::string text = vanta::aboutText();
    EXPECT_TRUE(text.starts_with("Lumerix Vanta+\r\n   Version"));
    EXPECT_TRUE(text.ends_with("\r\nAll Rights Reserved."));
    // On screen the lines break where the text has CR LF.
    EXPECT_EQ(label.text(), QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Five lines: the product, the version, the empty line, the notice and the closing line.
    EXPECT_EQ(label.text().split(QLatin1Char('\n')).size(), 5);
    EXPECT_FALSE(label.text().contains(QLatin1Char('\r')));
    // OK is the one control passed for the keyboard-reach and accessible-name check.
    prefstest::expectKeyboardReachableAndNamed(w, {ok});
}

TEST_P(AboutWindowTest, OkClosesOnlyWhileIdleAndTheCloseBoxAlways)
{
    About w;
    w.show();
    // With OperateEnable false the console counts as busy, so OK is ignored and the window stays
    // shown; close() still hides it.
    vanta::state().OperateEnable = false;
    control<QPushButton>(w, "BtnOk")->click();
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_FALSE(w.isVisible());

    // The flag is set before a second window is built; with the console idle, OK closes it.
    vanta::state().OperateEnable = true;
    About again;
    again.show();
    control<QPushButton>(again, "BtnOk")->click();
    EXPECT_FALSE(again.isVisible());
}

// The values 0 and 1 are the two language settings, and languageName turns each into the test's
// name suffix.
INSTANTIATE_TEST_SUITE_P(Languages, AboutWindowTest, ::testing::Values(0, 1), prefstest::languageName);

} // namespace
