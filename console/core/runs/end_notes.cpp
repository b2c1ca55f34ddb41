#include "console/core/runs/end_notes.h"

#include "console/core/files/csv.h"
#include "console/core/runs/error_log.h"
#include "console/core/ui/ui_services.h"
#include "platform/text_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace vanta {
namespace {

// The notes hold projector names and addresses, as the log does.
constexpr mode_t kEndNotesMode = 0600;

enum class Carried { Missing, Damaged, Read };

// The carried notes, newest last, at most kMaxEndNotes; empty lines are no
// notes. Only a regular file of a size the console can have written is read.
Carried readCarried(std::vector<std::string>& notes)
{
    notes.clear();
    struct stat st {};
    if (::lstat(kEndNotesFile, &st) != 0)
        return errno == ENOENT ? Carried::Missing : Carried::Damaged;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kEndNotesMaxBytes)
        return Carried::Damaged;
    const auto bytes = readFileBytes(kEndNotesFile);
    if (!bytes || bytes->size() > kEndNotesMaxBytes)
        return Carried::Damaged;
    for (std::string& line : platform::splitLines(*bytes)) {
        if (!line.empty())
            notes.push_back(std::move(line));
    }
    if (notes.size() > kMaxEndNotes)
        notes.erase(notes.begin(), notes.end() - static_cast<std::ptrdiff_t>(kMaxEndNotes));
    return Carried::Read;
}

void carryOver(const std::string& line)
{
    std::vector<std::string> notes;
    // What cannot be read is not kept: the new note must not be lost to it.
    readCarried(notes);
    notes.push_back(line);
    if (notes.size() > kMaxEndNotes)
        notes.erase(notes.begin());
    replaceFileLines(kEndNotesFile, notes, kEndNotesScratch, kEndNotesMode);
}

} // namespace

void writeEndNote(const std::string& line)
{
    // Each on its own: a log that cannot be written keeps the note from
    // nowhere else.
    try {
        WriteLog(line);
    } catch (...) {
        // The console is ending: there is nobody left to tell.
    }
    try {
        carryOver(line);
    } catch (...) {
        // As above: the log holds the note.
    }
}

void showCarriedEndNotes()
{
    std::vector<std::string> notes;
    try {
        if (readCarried(notes) == Carried::Missing)
            return;
        for (const std::string& note : notes)
            mainWindow().appendErrorWindowText(note + kCrLf);
    } catch (...) {
        // Whatever was shown stays shown; the file goes all the same.
    }
    // Shown once: a file that cannot be removed shows again at the next start.
    ::unlink(kEndNotesFile);
    ::unlink(kEndNotesScratch);
}

} // namespace vanta
