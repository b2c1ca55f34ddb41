// UTF-8 texts of the console to and from Qt's strings, under the main
// window's namespace.
#pragma once

#include "console/widgets/qt_text.h"

namespace mainwin {

using vanta::qs;
using vanta::ss;

} // namespace mainwin
