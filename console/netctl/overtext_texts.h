// Every text of the Overtext window that depends on the language: its
// captions, the list entries, the words of its pictures, its messages and
// its status bar text. The language set-up and the runs pick one set by
// LangKind (0 Japanese, anything else English); kept here, away from the
// widgets, tests can read them without a window.
#pragma once

#include <array>
#include <string_view>

namespace vanta {

// The window's title and its large title label, the same in both languages.
inline constexpr std::string_view kOvertextTitle = "Overtext";

struct OvertextTexts {
    std::string_view btnExit;
    std::string_view lblTextbox;
    std::string_view btnTxtboxclear;
    std::string_view frameText;
    std::string_view lblColorText;
    std::string_view lblFont;
    std::string_view lblFlash;
    std::string_view flashYes;
    std::string_view flashNo;
    std::string_view frameFrame;
    std::string_view lblColorFrame;
    std::string_view lblPattern;
    std::string_view frameLocate;
    std::string_view lblHorizontal;
    std::string_view lblVertical;
    // Entries of Combo_Horizontal (left, centre, right) and Combo_Vertical
    // (upper, centre, lower); the leading blanks are part of them.
    std::array<std::string_view, 3> horizontal;
    std::array<std::string_view, 3> vertical;
    // Words drawn in the pictures of the font combo.
    std::string_view gothic;
    std::string_view italic;
    // Words drawn on the Send and Stop buttons of the language: BtnSend1 and
    // BtnStop1 carry the Japanese ones, BtnSend and BtnStop the English ones.
    std::string_view sendWord;
    std::string_view stopWord;
    // Send with an empty text box.
    std::string_view emptyMessage;
    // The close, when a projector failed the stop.
    std::string_view stopFailed;
    // The status bar while a send or a stop runs.
    std::string_view busy;
};

// The text set of a language: 0 Japanese, any other value English.
const OvertextTexts& overtextTexts(int langKind);

} // namespace vanta
