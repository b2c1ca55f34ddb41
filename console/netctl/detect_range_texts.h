// The captions and the messages of the detection ranges window in each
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
    // ./DevRangeSetting.csv is not read by the search (console/core/files/
    // dev_range_setting.h): "{head}" says what stands there, "{advice}" and
    // "{action}" what to do. As the window opens; and when a save is refused,
    // ended by "{again}": saveAgain where the remedy leaves nothing under the
    // name, openAgain where it leaves ranges the window must read first.
    std::string_view notReadOnOpening;
    std::string_view saveRefused;
    std::string_view saveAgain;
    std::string_view openAgain;
};

// The caption set of a language: 0 Japanese, any other value English.
const DevRangeTexts& devRangeTexts(int langKind);

} // namespace vanta
