/*
 * Measures UTF-8 text by the bytes each character would take in CP932, without converting it.
 * cp932CharAt decodes one character, and cp932Width and cutToCp932Width step through the text with
 * it.
 */
#include "platform/cp932_width.h"

namespace platform {

Cp932Char cp932CharAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {1, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // Leads C0, C1 and F5..FF, and continuation bytes used as leads, are refused. Each such byte
    // counts as one byte of width one.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {1, 1};
    }
    if (pos + length > text.size())
        return {1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return {1, 1};
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0 80 80 decodes below 0x800), values past 0x10FFFF and surrogates.
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {1, 1};
    // Half-width katakana are CP932's only single-byte characters beyond ASCII.
    const bool halfWidthKana = code >= 0xFF61 && code <= 0xFF9F;
    // For example, EF BD B1 decodes to U+FF71: length 3, width 1. C3 A9 decodes to U+00E9: length
    // 2, width 2.
    return {length, halfWidthKana ? std::size_t{1} : std::size_t{2}};
}

std::size_t cp932Width(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Cp932Char c = cp932CharAt(utf8, pos);
        width += c.width;
        pos += c.length;
    }
    return width;
}

std::string_view cutToCp932Width(std::string_view utf8, std::size_t maxWidth)
{
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Cp932Char c = cp932CharAt(utf8, pos);
        // Stops before a character that would overflow: "aあ" with maxWidth 2 keeps only "a",
        // because あ would add 2 to a width of 1.
        if (width + c.width > maxWidth)
            break;
        width += c.width;
        pos += c.length;
    }
    return utf8.substr(0, pos);
}

bool csvLineFits(std::string_view line)
{
    return cp932Width(line) <= kCsvLongestLine;
}

} // namespace platform
