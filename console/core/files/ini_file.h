// The main window's two touches of the settings file: reading the nine values
// through Beamwire at start-up, and turning the one-shot keys back to 0.
#pragma once

namespace vanta {

// Reads the nine settings values of the settings file (working directory)
// into settings() through the loaded library's GetIniData. Never shows a
// message: anything unreadable takes its default.
void ReadIniFile();

// Rewrites the settings file: "FirewallSetting=..." becomes
// "FirewallSetting=0" when FirewallSetting is 1 in memory, "SettingMode=..."
// becomes "SettingMode=0" when SettingMode is 1; every other line is kept;
// every line ends in CR LF. The file is replaced through
// its name with ".tmp" added. A failure shows the general error message
// (titled with the product name), leaves the file as it was and gives false.
bool WriteIniFile();

} // namespace vanta
