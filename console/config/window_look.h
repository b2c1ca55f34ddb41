// Small pieces the mail and system settings windows share: accessible names
// taken from labels, the boxes' refusal of control characters and their
// width.
#pragma once

class QLabel;
class QLineEdit;
class QWidget;

namespace vanta {

// The label becomes the control's buddy and its text the control's
// accessible name.
void nameAfterLabel(QWidget& control, QLabel& label);

// The box takes no control character (below 0x20, or 0x7F), typed or pasted.
void refuseControlCharacters(QLineEdit& edit);

// The box is wide enough for about `chars` average characters.
void setWidthInChars(QLineEdit& edit, int chars);

} // namespace vanta
