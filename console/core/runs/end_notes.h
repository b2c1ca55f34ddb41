// What an end from outside leaves for the next start. The line the end writes
// to the log (work abandoned after it changed something outside the console,
// see EndNote in window_wait.h) is kept in a small file beside it as well,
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
