/*
 * Builds the About box's version string and its CR LF text from a given version and legal notice,
 * and fills both from this build's own constants.
 */
#include "console/config/about_text.h"

#include "about_version.h"
#include "console/core/ui/ui_services.h"

namespace vanta {

std::string versionText(int major, int minor, int revision)
{
    return std::to_string(major) + "." + std::to_string(minor) + std::to_string(revision);
}

std::string aboutText(int major, int minor, int revision, std::string_view legalNotice)
{
    std::string text = kAppTitle;
    // No space follows "Version", so version 1.3.0 reads "   Version1.30".
    text += "\r\n   Version";
    text += versionText(major, minor, revision);
    text += "\r\n\r\n";
    text += legalNotice;
    text += "\r\nAll Rights Reserved.";
    return text;
}

std::string aboutText()
{
    return aboutText(kVersionMajor, kVersionMinor, kVersionRevision, kLegalNotice);
}

} // namespace vanta
