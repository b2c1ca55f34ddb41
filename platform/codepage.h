// Code-page conversions. Texts live in UTF-8; where the projectors, the
// half-width test or the mail wire need the Japanese system code page, they are
// converted to CP932 (Shift_JIS) bytes here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 -> CP932. nullopt when the text holds a character CP932 cannot carry or
// is not valid UTF-8.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// Bytes of the UTF-8 sequence that starts at text[i], or 1 where no whole
// sequence starts there (what follows a broken lead byte is read anew).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// UTF-8 -> CP932 as the system's code-page conversion writes it: a character
// CP932 cannot carry, and a byte that does not start valid UTF-8, becomes "?".
// Mail goes out this way, so an odd character never costs the whole mail.
std::string utf8ToCp932Lenient(std::string_view utf8);

// CP932 -> UTF-8. nullopt on a byte sequence that is not CP932.
std::optional<std::string> cp932ToUtf8(std::string_view cp932);

// Shift_JIS -> ISO-2022-JP: double-byte characters become JIS X 0208 between
// ESC $ B and ESC ( B; half-width katakana bytes are copied unchanged; a lead
// byte at the very end is dropped. The result always ends in single-byte mode.
std::string sjisToJis(std::string_view sjis);

// JIS X 0208 code of one Shift_JIS double-byte character (high byte first).
unsigned sjisToJisChar(unsigned char s1, unsigned char s2);

// True when the text holds a control character (below 0x20, or 0x7F). Mail
// fields that reach an SMTP command or header line must not.
bool hasControlChar(std::string_view text);

} // namespace platform
