// The operator's search for projectors on the LAN: every device the library
// finds is merged into ./ProjSetting.csv - a registered MAC (letter case
// ignored) gets the address it answered from, an unknown one is appended as a
// projector without a name - and the list is shown again. Detection ranges
// the library's search did not read are named once a search.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vanta {

// The whole command (MenuAutoDet_Click without its window): does nothing
// while an operation runs. `refreshProjList` empties and refills the list
// under the current group filter.
void runProjectorSearch(const std::function<void()>& refreshProjList);

// The library's search probes no detection range while something stands
// under ./DevRangeSetting.csv that it does not read (a link, a folder, a
// special file, a name that cannot be looked up, a file the console may not
// read, a line longer than 1023 characters: console/core/files/
// dev_range_setting.h). The words that say what stands there, that the
// search does not read it and what to do, in the language of `langKind`;
// nullopt while the file is read or nothing stands there. The search shows
// them once, after the library's search has run.
std::optional<std::string> rangesNotReadMessage(int langKind);

// Merges device `d` of the device list into ./ProjSetting.csv and sets the
// state of its row. `total` receives the lines counted, plus one when the
// device was new. Lines after an empty line are set aside in
// ./ProjSetting.csv.bak before the file is replaced. True when the file was
// not replaced (overflow or failure), false when it was.
bool UpdateProjSetting(int d, std::int32_t& total);

} // namespace vanta
