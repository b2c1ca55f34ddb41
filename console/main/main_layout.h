// Placement of the main window's controls. Sizes are in twips, the unit of the
// window's design (15 twips to a pixel at 96 dpi); the widget code converts.
#pragma once

namespace vanta {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

constexpr int kTwipsPerPixel = 15;
constexpr int toPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
constexpr int toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Client area at the design size.
constexpr int kDesignWidth = 13725;
constexpr int kDesignHeight = 8415;

// Design rectangles of the fixed controls.
constexpr TwipRect kBtnTelnetRect{180, 120, 1455, 495};
constexpr TwipRect kBtnLumerixRect{1740, 120, 1455, 495};
constexpr TwipRect kBtnAssignIPRect{3300, 120, 1455, 495};
constexpr TwipRect kBtnOvertextRect{4866, 120, 1455, 495};
constexpr TwipRect kBtnExitRect{12120, 120, 1455, 495};
constexpr TwipRect kCmbGroupRect{150, 750, 3015, 300};
constexpr TwipRect kBtnAllSelRect{3300, 660, 1455, 495};
constexpr TwipRect kBtnAllCanRect{4860, 660, 1455, 495};
constexpr TwipRect kChkMsgDispRect{6420, 660, 1455, 495};
constexpr TwipRect kBtnRemoCtrlRect{7980, 660, 1455, 495};
constexpr TwipRect kProjListRect{120, 1200, 13455, 5535};
constexpr TwipRect kTxtRetInfoRect{120, 6840, 13455, 1335};
constexpr TwipRect kTxtDummyRect{120, 6840, 10815, 1335};
constexpr int kStatusBarHeight = 255;
constexpr int kLine1Left = 120;
constexpr int kLine1Right = 13560;

// The controls that follow the window's size.
struct ResizableLayout {
    int line1Right = kLine1Right;
    TwipRect projList = kProjListRect;
    TwipRect txtRetInfo = kTxtRetInfoRect;
    TwipRect txtDummy = kTxtDummyRect;
    TwipRect statusBar{0, kDesignHeight - kStatusBarHeight, kDesignWidth, kStatusBarHeight};
    bool operator==(const ResizableLayout&) const = default;
};

// Form_Resize for a client area of sw by sh twips, starting from the current
// layout. The list grows in both directions; the error window keeps its height,
// 180 twips under the list and 300 above the bottom. A size that would make a
// control negative leaves that control and the ones after it as they were.
ResizableLayout resizeLayout(const ResizableLayout& current, int sw, int sh);

} // namespace vanta
