// The main window's controls as a test sees them: found by their object names
// (support/controls.h), so tests can look at widgets (texts, geometry,
// visibility, the timer) that the window keeps to itself.
#pragma once

#include "console/main/main_window.h"
#include "support/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

namespace maintest {

using testsupport::control;

// Holds plain pointers to the window's widgets, each resolved once in the constructor and never
// deleted here. The fixture's ctl() builds a new set on every call, so a test always reads the
// widgets of the window that exists at that moment.
struct MainControls {
    // Takes the window as const yet yields non-const pointers, so tests can also change widgets,
    // for example by writing a cell text before a sort. Each string must equal an object name that
    // the window sets.
    explicit MainControls(const vanta::Main& w)
        : ProjList(control<QTreeWidget>(w, "ProjList")), SortList(control<QTreeWidget>(w, "SortList")),
          CmbGroup(control<QComboBox>(w, "CmbGroup")), TxtRetInfo(control<QPlainTextEdit>(w, "TxtRetInfo")),
          TxtDummy(control<QPlainTextEdit>(w, "TxtDummy")), StatusBar(control<QStatusBar>(w, "StatusBar")),
          TimerCycle(control<QTimer>(w, "TimerCycle")), ChkMsgDisp(control<QCheckBox>(w, "ChkMsgDisp")),
          BtnTelnet(control<QPushButton>(w, "BtnTelnet")), BtnLumerix(control<QPushButton>(w, "BtnLumerix")),
          BtnAssignIP(control<QPushButton>(w, "BtnAssignIP")), BtnOvertext(control<QPushButton>(w, "BtnOvertext")),
          BtnExit(control<QPushButton>(w, "BtnExit")), BtnAllSel(control<QPushButton>(w, "BtnAllSel")),
          BtnAllCan(control<QPushButton>(w, "BtnAllCan")), BtnRemoCtrl(control<QPushButton>(w, "BtnRemoCtrl")),
          MenuSetting(control<QMenu>(w, "MenuSetting")), MenuGroupNew(control<QAction>(w, "MenuGroupNew")),
          MenuProjectorNew(control<QAction>(w, "MenuProjectorNew")), MenuMail(control<QAction>(w, "MenuMail")),
          MenuDeviceRange(control<QAction>(w, "MenuDeviceRange")), MenuEditIni(control<QAction>(w, "MenuEditIni")),
          MenuAutoDet(control<QAction>(w, "MenuAutoDet")), MenuEndWindow(control<QAction>(w, "MenuEndWindow")),
          MenuAbout(control<QAction>(w, "MenuAbout"))
    {
    }

    // The visible projector list. Tests read and edit its top-level items by position.
    QTreeWidget* ProjList;
    // A second list that the sort tests expect to hold rows while staying hidden.
    QTreeWidget* SortList;
    QComboBox* CmbGroup;
    QPlainTextEdit* TxtRetInfo;
    QPlainTextEdit* TxtDummy;
    QStatusBar* StatusBar;
    // The timer is not a widget, but it is found by name in the same way as the controls.
    QTimer* TimerCycle;
    QCheckBox* ChkMsgDisp;
    QPushButton* BtnTelnet;
    QPushButton* BtnLumerix;
    QPushButton* BtnAssignIP;
    QPushButton* BtnOvertext;
    QPushButton* BtnExit;
    QPushButton* BtnAllSel;
    QPushButton* BtnAllCan;
    QPushButton* BtnRemoCtrl;
    // This is the only menu here. The other Menu names are actions.
    QMenu* MenuSetting;
    QAction* MenuGroupNew;
    QAction* MenuProjectorNew;
    QAction* MenuMail;
    QAction* MenuDeviceRange;
    QAction* MenuEditIni;
    QAction* MenuAutoDet;
    QAction* MenuEndWindow;
    QAction* MenuAbout;
};

} // namespace maintest
