// The captions of the detection ranges window in each language. SetCaptionJp
// and SetCaptionEn show one set; kept here, away from the widgets, tests can
// read them without a window.
#pragma once

#include <string_view>

namespace vanta {

struct DevRangeTexts {
    std::string_view windowTitle;
    std::string_view lblEnabled;
    std::string_view lblStartIP;
    std::string_view lblEndIP;
    std::string_view btnSet;
    std::string_view btnCansel;
    std::string_view btnSearch;
};

// The caption set of a language: 0 Japanese, any other value English.
const DevRangeTexts& devRangeTexts(int langKind);

} // namespace vanta
