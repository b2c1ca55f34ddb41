// Small pieces the mail, system settings and About windows share: the frame
// of a fixed-size dialog, accessible names taken from labels, and the boxes'
// refusal of control characters.
#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace config {

// A dialog that cannot be resized, minimized or maximized; only its close box
// stays.
void setFixedSizeDialogFlags(QDialog& dialog);

// The label becomes the control's buddy and its text the control's
// accessible name.
void nameAfterLabel(QWidget& control, QLabel& label);

// The box takes no control character (below 0x20, or 0x7F), typed or pasted.
void refuseControlCharacters(QLineEdit& edit);

// The box is wide enough for about `chars` average characters.
void setWidthInChars(QLineEdit& edit, int chars);

} // namespace config
