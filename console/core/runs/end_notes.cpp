#include "console/core/runs/end_notes.h"

#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/text_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vanta {
namespace {

// The notes hold projector names and addresses, as the log does: the file is
// private whatever mode an older one had.
constexpr mode_t kEndNotesMode = 0600;

// What stands under one of the notes' names. A file that has another name
// too (a hard link) is in the way like a link: reading it would show another
// file's lines as notes.
struct Standing {
    EntryKind kind = EntryKind::Missing;
    bool hardLink = false;

    // Something other than a file of the notes' own: a folder the rename
    // cannot replace, or a link, second name or special file the operator
    // (or anyone who can write the folder) put there. It is never read,
    // written through, replaced or removed; the next start tells of it
    // instead.
    bool blocksNotes() const { return inTheWay(kind) || hardLink; }
};

Standing standing(const char* name)
{
    Standing s;
    s.kind = entryKind(name);
    if (s.kind == EntryKind::File) {
        struct stat st {};
        s.hardLink = ::lstat(name, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
    }
    return s;
}

// The carried notes, newest last, at most kMaxEndNotes; empty lines are no
// notes. Only a regular file of its own name and of a size the console can
// have written is read; anything else gives none.
std::vector<std::string> readCarried()
{
    std::vector<std::string> notes;
    struct stat st {};
    if (::lstat(kEndNotesFile, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 ||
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

// The start's line for `name` in the way.
std::string inTheWayMessage(const std::string& name, const Standing& what)
{
    const int lang = settings().LangKind;
    std::string head;
    if (what.hardLink)
        head = name + pickLang(lang, " が複数の名前を持つファイル（ハードリンク）のため",
                               " is a file with more than one name (a hard link)");
    else
        head = entryInTheWayHead(name, what.kind, lang);
    const std::string advice = entryInTheWayAdvice(name, what.kind, lang);
    if (lang == 0)
        return head + "、プログラム終了時のメモは " + kLogFile + " にのみ記録されます。" + advice;
    return head + ": the notes the program leaves when it ends are kept in " + kLogFile + " only. " + advice;
}

void carryOver(const std::string& line)
{
    if (standing(kEndNotesFile).blocksNotes() || standing(kEndNotesScratch).blocksNotes())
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

namespace {

// The end notes alive now, in the order left.
std::mutex g_notesMutex;
std::vector<std::pair<unsigned long, std::string>> g_notes; // guarded by g_notesMutex
unsigned long g_lastNote = 0;                               // guarded by g_notesMutex

} // namespace

EndNote::EndNote(std::string text)
{
    const std::lock_guard lock(g_notesMutex);
    id_ = ++g_lastNote;
    g_notes.emplace_back(id_, std::move(text));
}

EndNote::~EndNote()
{
    const std::lock_guard lock(g_notesMutex);
    std::erase_if(g_notes, [this](const auto& note) { return note.first == id_; });
}

void writeLiveEndNotes()
{
    // Taken out before they are written: a note is written once.
    std::vector<std::pair<unsigned long, std::string>> notes;
    {
        const std::lock_guard lock(g_notesMutex);
        notes.swap(g_notes);
    }
    for (const auto& [id, text] : notes)
        writeEndNote(formatDateTime(clock().localNow()) + " " + text);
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
        const Standing what = standing(name);
        if (what.kind == EntryKind::Missing)
            continue;
        if (!what.blocksNotes()) {
            ::unlink(name);
        } else {
            try {
                appendStampedErrorLine(inTheWayMessage(name, what));
            } catch (...) {
                // The start goes on; the next one tells again.
            }
        }
    }
}

} // namespace vanta
