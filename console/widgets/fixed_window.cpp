/*
 * CustomizeWindowHint drops the default frame buttons, leaving only the title and the close box.
 */
#include "console/widgets/fixed_window.h"

#include <QDialog>

namespace vanta {

void setFixedSizeDialogFlags(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

} // namespace vanta
