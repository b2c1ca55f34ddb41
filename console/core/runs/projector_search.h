// The operator's search for projectors on the LAN: every device the library
// finds is merged into ./ProjSetting.csv - a registered MAC (letter case
// ignored) gets the address it answered from, an unknown one is appended as a
// projector without a name - and the list is shown again.
#pragma once

#include <cstdint>
#include <functional>

namespace vanta {

// The whole command (MenuAutoDet_Click without its window): does nothing
// while an operation runs. `refreshProjList` empties and refills the list
// under the current group filter.
void runProjectorSearch(const std::function<void()>& refreshProjList);

// Merges device `d` of the device list into ./ProjSetting.csv and sets the
// state of its row. `total` receives the lines counted, plus one when the
// device was new. Lines after an empty line are set aside in
// ./ProjSetting.csv.bak before the file is replaced. True when the file was
// not replaced (overflow or failure), false when it was.
bool UpdateProjSetting(int d, std::int32_t& total);

} // namespace vanta
