// The About box's texts: its captions, and its text of product name, version
// and legal notice. They are the same in both languages.
#pragma once

#include <string>
#include <string_view>

namespace vanta {

// The window caption and BtnOk's caption.
inline constexpr std::string_view kAboutCaption = "About";
inline constexpr std::string_view kBtnOkCaption = "OK";

// "1.30" for major 1, minor 3, revision 0: the minor and the revision number
// follow each other with nothing between them.
std::string versionText(int major, int minor, int revision);

// The whole text, lines joined by CR LF: the product name, "   Version" and
// the version, an empty line, the legal notice, and "All Rights Reserved."
// on a line of its own.
std::string aboutText(int major, int minor, int revision, std::string_view legalNotice);

// The text for this program's own version and legal notice.
std::string aboutText();

} // namespace vanta
