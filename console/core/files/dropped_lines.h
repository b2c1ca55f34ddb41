// Lines a rewrite of ProjSetting.csv or ScheSetting.csv would lose: the
// rewrite copies a file only up to its line limit and its first empty line,
// so lines an operator added by hand beyond them would vanish without a word.
// And group names the start-up clean-up would take from projectors.
#pragma once

#include <cstddef>
#include <string>

namespace vanta {

// Call before replacing the data file `path` by a rewrite that carries over
// only its first `keptLines` lines. When a later line holds any character,
// the file as it stands is kept byte for byte beside it as `path` + ".bak"
// (keepFileBeside), and one line in the error message window says how many
// lines were set aside and where. True when the rewrite may go ahead: nothing
// is lost (also when there is no file), or the copy is made; `copied` (when
// given) then tells which. False when the file cannot be read or the copy
// cannot be written: the rewrite must then leave the file alone.
bool setAsideDroppedLines(const std::string& path, std::size_t keptLines, bool* copied = nullptr);

// Keeps the data file `path` as it stands byte for byte beside it as `path` +
// ".bak", through the safe replacement, with the data file's permission bits
// (the copy may hold sealed passwords); an older .bak is replaced. False when
// the file cannot be read or the copy cannot be written.
bool keepFileBeside(const std::string& path);

} // namespace vanta
