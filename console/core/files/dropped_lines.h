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

// True when something other than a regular file (inTheWay) stands under the
// name of the copy of data file `path`, or under the scratch name it is
// written through: no copy can be kept there, whatever the folder allows.
bool besideCopyBlocked(const std::string& path);

// The copy a change keeps of a data file it leaves lines of out, when the
// change may still be undone (a rename spans two files and puts both back
// when a write fails). The copy is written under its scratch name before the
// change writes anything, so no line is lost whatever write fails, and takes
// the copy's name only once the change stands: a change that does not stand
// leaves an older copy as it was and logs nothing. Until then, and when it is
// given up (destroyed without keep), only the scratch file exists.
class PendingCopy {
public:
    // The copy of data file `path`, read as `bytes`, of which the change
    // writes again only the first `keptLines` lines: needed when a later
    // line holds any character (as setAsideDroppedLines counts them).
    PendingCopy(std::string path, std::string bytes, std::size_t keptLines);
    ~PendingCopy();
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    const std::string& path() const { return path_; }
    // The copy is needed and cannot be written (besideCopyBlocked): known
    // before anything is written.
    bool blocked() const;
    // Writes a needed copy under its scratch name, with the data file's
    // permission bits; false when it is blocked or the write fails. True for
    // a copy not needed.
    bool write();
    // Gives the written copy its name (an older copy is replaced) and says in
    // the error message window how many lines were set aside and where.
    void keep();

private:
    std::string path_;
    std::string bytes_;
    std::size_t dropped_ = 0;
    bool written_ = false;
};

} // namespace vanta
