// The main window's two touches of the settings file: reading the nine values
// through Beamwire at start-up, and turning the one-shot keys back to 0.
#pragma once

namespace vanta {

// Reads the nine settings values of "Lumerix Vanta+.ini" (working directory)
// into settings() through the loaded library's GetIniData. Never shows a
// message: anything unreadable takes its default.
void ReadIniFile();

// Rewrites "Lumerix Vanta+.ini": "FirewallSetting=..." becomes
// "FirewallSetting=0" when FirewallSetting is 1 in memory, "SettingMode=..."
// becomes "SettingMode=0" when SettingMode is 1; every other line is kept;
// every line ends in CR LF. The file is replaced through
// "Lumerix Vanta+.ini.tmp". A failure shows the general error message (title
// "Lumerix Vanta+"), leaves the file as it was and gives false.
bool WriteIniFile();

} // namespace vanta
