// Shared by the window tests of the mail settings, system settings and About
// windows: a fresh working directory with a fake window side, the language
// under test, and what the keyboard can reach.
#pragma once

#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "support/cwd_fixture.h"
#include "support/linked_beamwire.h"
#include "support/window_checks.h"

namespace prefstest {

// The window tests run each case in both languages: 0 Japanese, 1 English.
class WindowTest : public testsupport::TempCwdTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        vanta::settings().LangKind = static_cast<std::int16_t>(lang());
        vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    }
    void TearDown() override
    {
        vanta::beamwireApi() = {};
        TempCwdTest::TearDown();
    }
    int lang() const { return GetParam(); }
    const char* pick(const char* japanese, const char* english) const { return lang() == 0 ? japanese : english; }
};

inline std::string languageName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? "ja" : "en";
}

using testsupport::expectKeyboardReachableAndNamed;

} // namespace prefstest
