// Lines a rewrite of ProjSetting.csv or ScheSetting.csv would lose: the
// rewrite copies a file only up to its line limit and its first empty line,
// so lines an operator added by hand beyond them would vanish without a word.
// And group names the start-up clean-up would take from projectors.
#pragma once

#include <cstddef>
#include <string>

namespace vanta {

// What became of the copy of a data file kept beside it.
enum class BesideCopy {
    None,       // nothing needed keeping (or there is no file): the rewrite may go ahead
    Kept,       // the file as it stood is in <file>.bak: the rewrite may go ahead
    Unreadable, // the data file could not be read: it must be left alone
    NotWritten, // <file>.bak could not be written: the data file must be left alone
};

// Call before replacing the data file `path` by a rewrite that carries over
// only its first `keptLines` lines. When a later line holds any character,
// the file as it stands is kept byte for byte beside it as `path` + ".bak"
// (keepFileBeside), and one line in the error message window says how many
// lines were set aside and where.
BesideCopy setAsideDroppedLines(const std::string& path, std::size_t keptLines);

// The copy of the data file `path` kept beside it (`path` + ".bak"), and the
// scratch name it is written through (the copy's name + ".tmp").
std::string besideCopyName(const std::string& path);
std::string besideCopyScratchName(const std::string& path);

// Keeps the data file `path` as it stands byte for byte beside it as `path` +
// ".bak", through the safe replacement, with the data file's permission bits
// (the copy may hold sealed passwords); an older .bak is replaced, a folder or
// link there never (NotWritten).
BesideCopy keepFileBeside(const std::string& path);

} // namespace vanta
