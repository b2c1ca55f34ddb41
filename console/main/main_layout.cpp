#include "console/main/main_layout.h"

namespace vanta {

ResizableLayout resizeLayout(const ResizableLayout& current, int sw, int sh)
{
    ResizableLayout next = current;
    // The steps run in order and a failing one ends the resize, so the later
    // controls keep their previous sizes (a negative size is such a failure).
    next.line1Right = sw - 105;

    const int listWidth = sw - 215;
    const int listHeight = sh - 3015;
    if (listWidth < 0 || listHeight < 0)
        return next;
    next.projList.width = listWidth;
    next.projList.height = listHeight;

    const int infoTop = listHeight + 1380;
    const int infoHeight = sh - infoTop - 300;
    if (infoHeight < 0)
        return next;
    next.txtRetInfo.width = listWidth;
    next.txtRetInfo.top = infoTop;
    next.txtRetInfo.height = infoHeight;

    next.txtDummy.width = listWidth;
    next.txtDummy.top = infoTop;
    next.txtDummy.height = infoHeight;

    next.statusBar.width = sw;
    next.statusBar.top = sh - kStatusBarHeight;
    return next;
}

} // namespace vanta
