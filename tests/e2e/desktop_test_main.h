// The main() of a test program whose cases talk to their windows as the
// desktop does: each isolated run of a case starts an X server of its own
// (Xvfb) and shows its windows there; listing and the outer runs never reach
// for a display and stay offscreen.
#pragma once

#include "e2e/x_display.h"
#include "support/isolation.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>

namespace e2e {

inline int runDesktopTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<VirtualDisplay> display;
    if (testsupport::insideIsolation())
        display.emplace();
    if (display && display->start()) {
        qputenv("DISPLAY", display->name().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace e2e
