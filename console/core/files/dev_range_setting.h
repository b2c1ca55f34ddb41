// ./DevRangeSetting.csv as the projector link library's search and its look-up
// by MAC read it: the one answer the projector search, the IP set-up and the
// detection ranges window (console/netctl/detect_range_file.h) go by, so that
// none of them takes the file otherwise than the library does, and the words
// each of them has for a file the library does not read.
//
// The library reads the ranges only from a regular file it can open and read
// to its end, and only while none of its first 16 lines is longer than 1023
// characters (platform/dev_range_text.h); otherwise it probes no range at all.
#pragma once

#include "console/core/files/file_entries.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

enum class DevRangeStatus {
    Missing,     // nothing stands under the name: no range, and nothing to say
    Read,        // the library reads it: `lines` holds what it reads
    NoFile,      // something other than a regular file stands there, or the
                 // name cannot be looked up (`kind` says which)
    CannotRead,  // a regular file the console may not open, or cannot read to its end
    LineTooLong, // one of its first 16 lines is longer than 1023 characters (`longLine`)
};

struct DevRangeFile {
    DevRangeStatus status = DevRangeStatus::Missing;
    EntryKind kind = EntryKind::Missing; // what stands under the name
    std::size_t longLine = 0;            // LineTooLong: that line's number, counted from 1
    // Read: the lines the library reads (the first 16 at most), each whole,
    // NUL and all, without its line end.
    std::vector<std::string> lines;

    // Something stands under the name and the library probes none of its
    // ranges.
    bool notRead() const { return status != DevRangeStatus::Missing && status != DevRangeStatus::Read; }
};

// What stands under ./DevRangeSetting.csv now, read as the library reads it.
// Never shows a message.
DevRangeFile readDevRangeFile();

// The words for a file that is not read (notRead), in the language of
// `langKind`, which a message puts around what it stops:
// the head says what is wrong: "./DevRangeSetting.csv is a link, not a
// regular file" (entryInTheWayHead, console/core/texts.h), "... cannot be
// read", "... has a line longer than 1023 characters (line 3)";
std::string devRangeNotReadHead(const DevRangeFile& file, int langKind);
// the action says what to do, as a phrase the message ends: "Move
// ./DevRangeSetting.csv away" / "./DevRangeSetting.csv を別の場所に移動して",
// "Check the permissions of ./DevRangeSetting.csv" (or of the program
// folder, for a name that cannot be looked up), "Shorten line 3 of
// ./DevRangeSetting.csv to 1023 characters or fewer";
std::string devRangeNotReadAction(const DevRangeFile& file, int langKind);
// and the advice is the action as a sentence: "Move ./DevRangeSetting.csv
// away." / "./DevRangeSetting.csv を別の場所に移動してください。".
std::string devRangeNotReadAdvice(const DevRangeFile& file, int langKind);

// `shape` with "{head}" and "{advice}" filled in for `file`.
std::string devRangeNotReadText(std::string_view shape, const DevRangeFile& file, int langKind);

} // namespace vanta
