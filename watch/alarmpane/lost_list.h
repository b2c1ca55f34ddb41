// What Alarmpane does without a window: its arguments, its texts, and the list
// of missing projectors that Watchpost hands over in a ManageFile<stamp>.csv
// file, read once and then removed.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace alarmpane {

// At most this many projectors are listed; later lines are not read.
inline constexpr std::size_t kLostListRows = 200;
// The dialog closes by itself after ten minutes.
inline constexpr std::chrono::milliseconds kCloseAfter{600000};

struct Arguments {
    std::string listPath; // the list file, a bare name in the working directory
    std::string langText; // the language value of the settings file
};

// The first two command-line parameters (program name left out); further ones
// are ignored and missing ones stay empty.
Arguments parseArguments(const std::vector<std::string>& params);

// The language value is a number: any spelling of 0 ("0", "00") selects
// Japanese, everything else (empty too) English.
bool isJapanese(std::string_view langText);

struct Texts {
    std::string_view message;
    std::string_view macColumn;
    std::string_view nameColumn;
    std::string_view notDeleted; // the list file could not be taken and removed
};
const Texts& textsFor(bool japanese);

struct LostProjector {
    std::string mac;
    std::string name;
    bool operator==(const LostProjector&) const = default;
};

// Rows of a list file: MAC address and projector name per line, at most limit
// rows. A line that is too long makes the whole list empty.
std::vector<LostProjector> readLostList(std::istream& in, std::size_t limit = kLostListRows);

// True for a bare name "ManageFile" + 14 digits + ".csv": the only files
// Alarmpane ever reads and removes.
bool isListFileName(std::string_view name);

struct TakenList {
    std::vector<LostProjector> rows;
    bool removed = false; // the list file was removed
};

// Reads the list file named by listPath in the working directory and removes
// it. A name that is not a list file name, or that is not a regular file (a
// symlink, a folder), is neither read nor removed.
TakenList takeLostList(const std::string& listPath);

// "2006/12/25 14:30:05".
std::string makeDateTimeText(const std::tm& local);
std::string makeDateTimeText(); // now, local time

} // namespace alarmpane
