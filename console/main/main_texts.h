// Every text of the main window that depends on the language, and the few that
// do not. The caption setters pick one set by LangKind (0 Japanese, anything
// else English); keeping the texts here, away from the widgets, lets tests read
// them without a window.
#pragma once

#include "console/core/ui/list_columns.h"

#include <array>
#include <string_view>

namespace vanta {

// Column keys of ProjList, by column number (console/core/ui/list_columns.h;
// column 0 has no key). Columns are always found by key.
inline constexpr std::array<std::string_view, kColumnCount> kColumnKeys{
    "",         "rowTheftChk", "rowNo",   "rowProj", "rowMac",  "rowIp",
    "rowPower", "rowInput",    "rowMute", "rowLamp", "rowMail", "rowGroup"};

// Column widths in twips at the design size, by column number (column 0 has no
// width).
inline constexpr std::array<int, kColumnCount> kColumnWidthsTwips{0,    1280, 882,  2523, 3528, 2822,
                                                                  1323, 2647, 1721, 2823, 1501, 2251};

int columnByKey(std::string_view key); // -1 when no column has that key

struct MainTexts {
    std::string_view windowTitle;
    std::string_view menuSetting;
    std::string_view menuGroupNew;
    std::string_view menuGroupExist;
    std::string_view menuProjectorNew;
    std::string_view menuProjectorExist;
    std::string_view menuMail;
    std::string_view menuDeviceRange;
    std::string_view menuEditIni;
    std::string_view menuBatchPro;
    std::string_view menuAutoDet;
    std::string_view menuReload;
    std::string_view menuEnd;
    std::string_view menuEndWindow;
    std::string_view menuHelp;
    std::string_view menuAbout;
    std::string_view btnAllSel;
    std::string_view btnAllCan;
    std::string_view chkMsgDisp;
    std::string_view btnRemoCtrl;
    std::array<std::string_view, kColumnCount> columns; // by column number
    std::string_view groupAll;                          // CmbGroup item 0
    std::string_view groupUnset;                        // CmbGroup item 1
    std::string_view retInfoHeader;                     // TxtRetInfo header line, without its CR LF
};

// The caption set of a language: 0 Japanese, any other value English.
const MainTexts& mainTexts(int langKind);

// The texts the window carries before start-up sets the language (shown only
// when start-up stops early).
const MainTexts& designTimeTexts();

// Captions that are the same in both languages.
inline constexpr std::string_view kBtnTelnet = "TELNET";
inline constexpr std::string_view kBtnLumerix = "Lumerix";
inline constexpr std::string_view kBtnAssignIP = "Assign IP";
inline constexpr std::string_view kBtnOvertext = "Overtext";
inline constexpr std::string_view kBtnExit = "EXIT";

// The messages of the window's own commands and of the program's start.
struct MainMessages {
    std::string_view selectProjector; // nothing selected
    std::string_view manySelected;    // one projector wanted, several selected
    std::string_view selectGroup;     // a group command with no group chosen
    std::string_view registerFirst;   // a command that needs projectors, none registered
    std::string_view telnetNewSystem; // TELNET refused for a new-system projector
    std::string_view duplicateIpSort; // IP order refused
    std::string_view loadFailed;      // the command library cannot be loaded
    std::string_view watchFailed;     // the theft watch cannot be started
    std::string_view alreadyRunning;  // a second copy of the console
};

// The message set of a language: 0 Japanese, any other value English.
const MainMessages& mainMessages(int langKind);

} // namespace vanta
