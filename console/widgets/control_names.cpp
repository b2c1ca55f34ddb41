/*
 * Ties a control to its label: the label becomes its keyboard buddy, and the label's current text
 * becomes its spoken name.
 */
#include "console/widgets/control_names.h"

#include <QLabel>

namespace vanta {

void nameAfterLabel(QWidget& control, QLabel& label)
{
    label.setBuddy(&control);
    control.setAccessibleName(label.text());
}

} // namespace vanta
