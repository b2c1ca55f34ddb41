// The frame of the console's fixed-size dialogs: a title bar with the close
// box only, shared by every such window so they all look the same.
#pragma once

class QDialog;

namespace vanta {

// A dialog that cannot be resized, minimized or maximized; only its close box
// stays.
void setFixedSizeDialogFlags(QDialog& dialog);

} // namespace vanta
