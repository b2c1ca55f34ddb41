// The captions and the checks' messages of the detection ranges window in each
// language. SetCaptionJp and SetCaptionEn show one set of captions; kept here,
// away from the widgets, tests can read them without a window.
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
    // The checks' messages: a box left empty, a box that is not a number
    // (the English asks for the example in both), a value outside its box's
    // range, an end address before the start.
    std::string_view emptyMessage;
    std::string_view badValueMessage;
    std::string_view rangeMessage;
    std::string_view orderMessage;
};

// The caption set of a language: 0 Japanese, any other value English.
const DevRangeTexts& devRangeTexts(int langKind);

} // namespace vanta
