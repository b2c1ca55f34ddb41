// The "key=value" lines of the console's settings file, as the projector link
// library and Watchpost both read them. Each keeps its own table of keys; this
// is the one rule of what a line names.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace platform {

using SettingUse = std::function<void(std::string_view key, std::string_view value)>;

// Calls `use(key, value)` for every line that names a key, in file order.
// Key and value are runs of characters between "=" signs (leading "=" are
// skipped, a third run is ignored); "#" starts a comment that runs to the line
// end. A key that reaches its line end with no "=" after it names nothing; one
// cut short by a comment or the file's end names itself with an empty value.
// A line longer than `linePiece` characters comes in pieces, each read as a
// line of its own that does not reach the line end. The text is the whole
// file, read by the caller: a file that cannot be read to its end gives no
// row a value.
void readSettingsText(std::string_view text, std::size_t linePiece, const SettingUse& use);

} // namespace platform
