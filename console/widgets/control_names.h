// The names a control carries: its object name, by which tests, tools and the
// screenshots find it (the control's own name in the product's documents),
// and its accessible name, which a screen reader speaks.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vanta {

// Names `control` after itself and gives it back, so a control is made and
// named in one line.
template <typename T> T* named(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

template <typename T> T* named(T* control, const char* name)
{
    return named(control, QString::fromLatin1(name));
}

// The label becomes the control's buddy and its text the control's
// accessible name.
void nameAfterLabel(QWidget& control, QLabel& label);

} // namespace vanta
