// Lines a rewrite of ProjSetting.csv or ScheSetting.csv would lose: the
// rewrite copies a file only up to its line limit and its first empty line,
// so lines an operator added by hand beyond them would vanish without a word.
#pragma once

#include <cstddef>
#include <string>

namespace vanta {

// Call before replacing the data file `path` by a rewrite that carries over
// only its first `keptLines` lines. When a later line holds any character,
// the file as it stands is kept byte for byte beside it as `path` + ".bak"
// (through the safe replacement, with the data file's permission bits; an
// older .bak is replaced), and one line in the error message window says how
// many lines were set aside and where. True when the rewrite may go ahead:
// nothing is lost (also when there is no file), or the copy is made. False when the file cannot be read or
// the copy cannot be written: the rewrite must then leave the file alone.
bool SetAsideDroppedLines(const std::string& path, std::size_t keptLines);

} // namespace vanta
