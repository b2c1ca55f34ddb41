// The password store: the four callbacks Beamwire makes into the console
// around every command run, and passwd.dat behind them.
//
// passwd.dat (working directory, mode 0600): one line per registered
// projector, "MAC","password" in AddCsvQuote form, written with CR LF. The
// password field holds the sealed form of SecretBox; an empty password is
// written as an empty field; a clear-text field of an older file is read as
// it is and sealed at the next save. Passwords reach the library as CP932
// bytes.
#pragma once

#include <cstdint>
#include <string>

namespace vanta {

inline constexpr const char* kPasswdFile = "./passwd.dat";
inline constexpr const char* kPasswdScratch = "./passwd.dat.tmp";

// The windows the password callbacks open or close.
class PasswordPromptLink {
public:
    virtual ~PasswordPromptLink() = default;
    // Unloads the window holding the list's context menu (frmPopupMenu).
    virtual void unloadPopupMenu() = 0;
    // Shows the password prompt frmPassword modally with `mac` in lblMAC. The
    // prompt stores InputPassword and PasswordCancel in the console state.
    virtual void showPasswordPrompt(const std::string& mac) = 0;
};

// Installs the window side (nullptr puts back the stand-in, which answers
// every prompt as closed: PasswordCancel -1, no password).
void setPasswordPromptLink(PasswordPromptLink* link);

// cbStart: hands one password row per registered projector to the library.
// -1 when ./ProjSetting.csv does not exist, else 0.
std::int32_t fnLoadPassword();
// cbEnd: reads the rows back and rewrites passwd.dat. Does nothing when the
// last fnLoadPassword could not read the files, so a file that could not be
// read is never replaced by a shorter one.
void fnSavePassword();
// cbAskPassword: asks the operator for the password of device-list entry
// `entryIndex` and stores it in password row `row`. -1 when the prompt was
// closed, 0 after OK.
std::int32_t fnAskPassword(std::int32_t entryIndex, std::int32_t row);
// cbAuthError: tells the operator that the password challenge failed.
void fnAuthError(std::int32_t code);

// Registers the four callbacks with the loaded library (start-up).
void registerPasswordCallbacks();

} // namespace vanta
