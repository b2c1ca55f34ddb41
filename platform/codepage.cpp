/*
 * Converts texts between UTF-8 and CP932 through iconv, recodes Shift_JIS bytes to ISO-2022-JP by
 * arithmetic, and tests for control characters. The strict conversions return nullopt on any
 * failure. utf8ToCp932Lenient first tries the whole text, then converts one sequence at a time,
 * stepping with utf8SequenceLength.
 */
#include "codepage.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;

    std::string out;
    // Room starts at twice the input plus 16 and doubles on each E2BIG. iconv has already advanced
    // src and srcLeft, so the loop resumes where it stopped and writes after `used`.
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // Any other error, such as an invalid or unconvertible sequence, gives nullopt. Empty
        // input skips the loop and yields an empty string.
        ok = false;
        break;
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(used);
    return out;
}

constexpr char kEscDoubleByte[] = "\x1b$B";
constexpr char kEscSingleByte[] = "\x1b(B";

bool isLeadByte(unsigned char c)
{
    // Bytes 0xA0..0xDF fall outside these ranges, so half-width katakana bytes are copied as
    // single bytes.
    return (c >= 0x80 && c <= 0x9F) || c >= 0xE0;
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    // A sequence cut off by the text's end, or one holding a byte that is not 10xxxxxx, yields 1,
    // so the broken byte is stepped over alone.
    if (i + n > text.size())
        return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    }
    return n;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8)
{
    return convert("CP932", "UTF-8", utf8);
}

std::string utf8ToCp932Lenient(std::string_view utf8)
{
    if (auto whole = utf8ToCp932(utf8))
        return *whole;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // Reached only when the whole text failed. For example, "a\xFFb" gives "a", then "?" for
        // 0xFF (length 1, which fails to convert), then "b".
        const std::size_t n = utf8SequenceLength(utf8, i);
        const auto one = utf8ToCp932(utf8.substr(i, n));
        out += one ? *one : std::string("?");
        i += n;
    }
    return out;
}

std::optional<std::string> cp932ToUtf8(std::string_view cp932)
{
    return convert("UTF-8", "CP932", cp932);
}

unsigned sjisToJisChar(unsigned char s1, unsigned char s2)
{
    // For example, s1 0x88 and s2 0x9F give j1 0x2F. b2 drops to 0x9E, so j1 becomes 0x30 and j2
    // 0x21, and the result is 0x3021.
    unsigned j1 = s1 < 0xA0 ? 2u * (s1 - 0x71u) + 1u : 2u * (s1 - 0xB1u) + 1u;
    unsigned b2 = s2;
    if (b2 > 0x7F)
        b2 -= 1;
    unsigned j2;
    if (b2 >= 0x9E) {
        j1 += 1;
        j2 = b2 - 0x7D;
    } else {
        j2 = b2 - 0x1F;
    }
    return ((j1 & 0xFF) << 8) | (j2 & 0xFF);
}

std::string sjisToJis(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 2 + 8);
    bool doubleByte = false;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        if (c == 0)
            break;
        if (isLeadByte(c)) {
            // A lead byte that is last, or followed by NUL, ends the loop. The output still closes
            // in single-byte mode below.
            if (i + 1 >= sjis.size() || sjis[i + 1] == '\0')
                break; // a lead byte at the end is dropped
            if (!doubleByte) {
                out += kEscDoubleByte;
                doubleByte = true;
            }
            const unsigned code = sjisToJisChar(c, static_cast<unsigned char>(sjis[i + 1]));
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
            ++i;
            continue;
        }
        if (doubleByte) {
            out += kEscSingleByte;
            doubleByte = false;
        }
        out += static_cast<char>(c);
    }
    if (doubleByte)
        out += kEscSingleByte;
    return out;
}

bool hasControlChar(std::string_view text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab, CR and LF lie below 0x20, so they count as control characters too.
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

} // namespace platform
