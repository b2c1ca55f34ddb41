// What an end from outside leaves for the next start. The line the end writes
// to the log (work abandoned after it changed something outside the console,
// see EndNote below) is kept in a small file beside it as well,
// because the error message window starts anew at each start and the
// operator would otherwise have to look in the log to learn of it. The next
// start shows those lines in the error message window and removes the file.
//
// The file: "./EndNotes.txt", one note a line, UTF-8, each line ended by
// CR LF, the newest kMaxEndNotes notes, mode 0600; replaced safely (a scratch
// file renamed over it) like the data files. A folder, link, special file or
// a file with a second name (a hard link) under either name is never read,
// written through, replaced or removed: the notes then stay in the log only,
// and each start says so.
#pragma once

#include <cstddef>
#include <string>

namespace vanta {

inline constexpr const char* kEndNotesFile = "./EndNotes.txt";
inline constexpr const char* kEndNotesScratch = "./EndNotes.txt.tmp";
// Notes kept for the next start; older ones stay in the log only.
inline constexpr std::size_t kMaxEndNotes = 10;
// A file larger than this was not written by the console: it is dropped
// unread.
inline constexpr std::size_t kEndNotesMaxBytes = 64 * 1024;

// Writes one end note: the line goes to the log and is carried over to the
// next start. Never throws; a note that cannot be carried over is still in
// the log.
void writeEndNote(const std::string& line);

// What work the end abandons must still leave behind. The end never comes
// back to the work (the process ends under it), so work that has changed
// something outside the console and not yet recorded it - the IP set-up,
// which has sent a projector a new address and waits to see it there - leaves
// a note for the length of that stretch; an end meanwhile writes it
// (writeEndNote), stamped with the date and time of the end as the log's
// lines are. Make and drop notes on the window's thread.
class EndNote {
public:
    // `text`: the note's line after its date and time ("<projector> :: ...").
    explicit EndNote(std::string text);
    ~EndNote();
    EndNote(const EndNote&) = delete;
    EndNote& operator=(const EndNote&) = delete;

private:
    unsigned long id_;
};

// Writes the notes alive now, once each, in the order they were left; the
// end calls it as it begins (markConsoleEnding).
void writeLiveEndNotes();

// Start-up, once the error message window shows its header: adds each
// carried note to the window as the error lines are added (the log already
// holds them), then removes the file and a scratch file left behind. A
// missing file adds nothing; a file that cannot be read, or is larger than
// the console writes, is removed without a word. For each name under which
// something other than a file stands, one line says what it is and that it
// keeps the notes in the log only (a file with a second name counts as such,
// and is not read); it is left where it is.
void showCarriedEndNotes();

} // namespace vanta
