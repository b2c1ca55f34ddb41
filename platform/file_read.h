// Reading a whole data or settings file in one go, telling a file that was
// read from one that was not: a path that cannot be opened, that names no
// regular file (a directory, a pipe, a device) or whose reading fails part-way
// gives no text at all, never the part read before the failure.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class Links {
    Follow, // a symlink at the path is read through
    Refuse, // a symlink at the path counts as a file that cannot be opened
};

std::optional<std::string> readWholeFile(const std::string& path, Links links = Links::Follow);

} // namespace platform
