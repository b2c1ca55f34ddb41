// The detection ranges and IP setting windows driven offscreen: what their
// buttons save, search and refuse, the idle rule, the greyed "AUTO IP" box,
// the class mask on leaving the address box; and that every control of these
// and of the remote controller and Overtext windows can be reached by keyboard
// and carries a name, in both languages.
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/netctl/detect_range_window.h"
#include "console/netctl/ip_setting_window.h"
#include "console/netctl/overtext_window.h"
#include "console/netctl/remote_ctrl.h"

#include "support/cwd_fixture.h"
#include "support/window_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace vanta;

// Every control of a window, enabled or not, takes the focus by keyboard and
// has a name a screen reader can say.
void expectReachableAndNamed(QWidget& window)
{
    testsupport::expectKeyboardReachableAndNamed(window, testsupport::windowControls(window));
}

class DeviceRangeWindowTest : public testsupport::TempCwdTest {};

TEST_F(DeviceRangeWindowTest, SearchSavesFirstAndRunsOnlyAfterAGoodSave)
{
    writeFile("DevRangeSetting.csv", "1,192,168,0,1,9\r\n");
    int searches = 0;
    frmDeviceRange window([&] { ++searches; });
    expectReachableAndNamed(window);
    window.show();
    // A bad row: refused, no search, the window stays open, SkipSearch reset.
    window.txtIp[0][4]->setText("300");
    window.BtnSearch->click();
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(window.SkipSearch());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile("DevRangeSetting.csv"), "1,192,168,0,1,9\r\n");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Corrected: saved, searched, still open.
    window.txtIp[0][4]->setText("20");
    window.BtnSearch->click();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(window.isVisible());
    std::string expected = "1,192,168,0,1,20\r\n";
    for (int i = 1; i < kDevRangeRows; ++i)
        expected += "0,,,,,\r\n";
    EXPECT_EQ(readFile("DevRangeSetting.csv"), expected);
    // OK saves again and closes.
    // A ticked row with empty boxes is refused; unticked again, OK saves and
    // closes.
    window.chkDeviceRange[1]->click();
    window.BtnSet->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(window.SkipSearch());
    window.chkDeviceRange[1]->click();
    window.BtnSet->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(DeviceRangeWindowTest, ButtonsDoNothingWhileBusy)
{
    int searches = 0;
    frmDeviceRange window([&] { ++searches; });
    window.show();
    state().OperateEnable = false;
    window.BtnSet->click();
    window.BtnSearch->click();
    window.BtnCansel->click();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(std::filesystem::exists("DevRangeSetting.csv"));
    state().OperateEnable = true;
    window.BtnCansel->click();
    EXPECT_FALSE(window.isVisible());
}

// A module at the list's address reporting the host-bit count 0.
class IpSettingWindowTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        saved_ = beamwireApi();
        BeamwireApi& api = beamwireApi();
        api.chkNewSystemProjector = [](int32_t, const char*) -> int32_t { return 0; };
        api.getSubnetInfo = [](int32_t, const char*, char* mask, char* gateway) -> int32_t {
            std::strcpy(mask, "0.0.0.0");
            std::strcpy(gateway, "10.0.0.254");
            return 0;
        };
        api.getNewIpInfo = [](int32_t, const char*, char*, char*, int32_t*, int32_t*) -> int32_t { return 0; };
    }
    void TearDown() override
    {
        beamwireApi() = saved_;
        TempCwdTest::TearDown();
    }
    BeamwireApi saved_;
};

TEST_F(IpSettingWindowTest, ModesGreyedAutoIpAndClassMask)
{
    frmIPSetting window("00-20-4a-bc-00-05", "10.0.0.5", {});
    expectReachableAndNamed(window);
    window.show();
    EXPECT_EQ(window.OrgSubnet(), "0.0.0.0");
    EXPECT_EQ(window.TxtSubnet->text(), "255.0.0.0");
    EXPECT_TRUE(window.optIpMode[1]->isChecked());
    EXPECT_TRUE(window.TxtIpAddr->isEnabled());
    EXPECT_FALSE(window.chkAuto[0]->isEnabled());
    // Leaving the address box puts the class mask of the new address in.
    window.TxtSubnet->setText("255.255.255.252");
    auto leaveAddressBox = [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(window.TxtIpAddr, &out);
    };
    window.TxtIpAddr->setText("192.168.1.5");
    leaveAddressBox();
    EXPECT_EQ(window.TxtSubnet->text(), "255.255.255.0");
    window.TxtIpAddr->setText("1921681");
    leaveAddressBox();
    EXPECT_EQ(window.TxtSubnet->text(), "255.255.255.0");
    // Auto: the boxes of the other mode greyed; "AUTO IP" stays greyed.
    window.optIpMode[0]->click();
    EXPECT_FALSE(window.TxtIpAddr->isEnabled());
    EXPECT_TRUE(window.chkAuto[0]->isEnabled());
    EXPECT_FALSE(window.chkAuto[1]->isEnabled());
    window.chkAuto[1]->setEnabled(true);
    window.chkAuto[1]->click();
    EXPECT_EQ(window.chkAuto[1]->checkState(), Qt::PartiallyChecked);
    // Cancel only while idle.
    state().OperateEnable = false;
    window.BtnCansel->click();
    EXPECT_TRUE(window.isVisible());
    state().OperateEnable = true;
    window.BtnCansel->click();
    EXPECT_FALSE(window.isVisible());
}

// The direct-control windows as they open, in each language.
class DirectControlWindowTest : public testsupport::TempCwdTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        resetConsoleState();
        settings().LangKind = static_cast<std::int16_t>(GetParam());
    }
};

TEST_P(DirectControlWindowTest, EveryControlReachableByKeyboardAndNamed)
{
    {
        SCOPED_TRACE("remote controller");
        netctl::RemoteCtrl remote(nullptr, [] { return false; });
        remote.Form_Load();
        expectReachableAndNamed(remote);
    }
    {
        SCOPED_TRACE("Overtext");
        netctl::frmOvertext overtext;
        overtext.Form_Load();
        expectReachableAndNamed(overtext);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DirectControlWindowTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& language) {
                             return std::string(language.param == 0 ? "ja" : "en");
                         });

} // namespace
