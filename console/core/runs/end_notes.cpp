#include "console/core/runs/end_notes.h"

#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/ui/ui_services.h"
#include "platform/text_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vanta {
namespace {

// The notes hold projector names and addresses, as the log does: the file is
// private whatever mode an older one had.
constexpr mode_t kEndNotesMode = 0600;

// The carried notes, newest last, at most kMaxEndNotes; empty lines are no
// notes. Only a regular file of a size the console can have written is read;
// anything else gives none.
std::vector<std::string> readCarried()
{
    std::vector<std::string> notes;
    struct stat st {};
    if (::lstat(kEndNotesFile, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kEndNotesMaxBytes)
        return notes;
    const auto bytes = readFileBytes(kEndNotesFile);
    if (!bytes || bytes->size() > kEndNotesMaxBytes)
        return notes;
    for (std::string& line : platform::splitLines(*bytes)) {
        if (!line.empty())
            notes.push_back(std::move(line));
    }
    if (notes.size() > kMaxEndNotes)
        notes.erase(notes.begin(), notes.end() - static_cast<std::ptrdiff_t>(kMaxEndNotes));
    return notes;
}

// Something other than a file under one of the notes' names: a folder the
// rename cannot replace, or a link or special file the operator (or anyone
// who can write the folder) put there. It is never written through, replaced
// or removed; the next start tells of it instead.
bool inTheWay(const char* name)
{
    const EntryKind kind = entryKind(name);
    return kind != EntryKind::Missing && kind != EntryKind::File;
}

// The start's line for `name` in the way.
std::string inTheWayMessage(const std::string& name, EntryKind kind)
{
    const int lang = settings().LangKind;
    const std::string what(entryKindText(kind, lang));
    if (lang == 0)
        return name + " がファイルではなく" + what + "のため、プログラム終了時のメモは " + kLogFile +
               " にのみ記録されます。" + name + " を別の場所に移動してください。";
    return name + " is a " + what + ", not a file: the notes the program leaves when it ends are kept in " + kLogFile +
           " only. Move " + name + " away.";
}

void carryOver(const std::string& line)
{
    if (inTheWay(kEndNotesFile) || inTheWay(kEndNotesScratch))
        return;
    // What cannot be read is not kept: the new note must not be lost to it.
    std::vector<std::string> notes = readCarried();
    notes.push_back(line);
    if (notes.size() > kMaxEndNotes)
        notes.erase(notes.begin());
    replaceFileBytes(kEndNotesFile, crLfLines(notes), kEndNotesScratch, kEndNotesMode);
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
    try {
        for (const std::string& note : readCarried())
            mainWindow().appendErrorWindowText(note + kCrLf);
    } catch (...) {
        // Whatever was shown stays shown; the file goes all the same.
    }
    // The notes are shown once: their file goes now (one that cannot be
    // removed shows again at the next start), and so does a scratch file an
    // end left. What is in the way stays: each start tells of it in one line,
    // however many notes went to the log alone.
    for (const char* name : {kEndNotesFile, kEndNotesScratch}) {
        const EntryKind kind = entryKind(name);
        if (kind == EntryKind::File) {
            ::unlink(name);
        } else if (kind != EntryKind::Missing) {
            try {
                mainWindow().appendErrorWindowText(formatDateTime(clock().localNow()) + " " +
                                                   inTheWayMessage(name, kind) + kCrLf);
            } catch (...) {
                // The start goes on; the next one tells again.
            }
        }
    }
}

} // namespace vanta
