// Small pieces the mail and system settings windows share: the boxes'
// refusal of control characters and their width.
#pragma once

class QLineEdit;

namespace vanta {

// The box takes no control character (below 0x20, or 0x7F), typed or pasted.
void refuseControlCharacters(QLineEdit& edit);

// The box is wide enough for about `chars` average characters.
void setWidthInChars(QLineEdit& edit, int chars);

} // namespace vanta
