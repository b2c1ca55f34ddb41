#include "platform/text_lines.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {

// Characters come from a source that can look at the next one without taking
// it (-1 at the end), so a CR can look for its LF and a cut line leaves its
// next character for the next read.
template <typename Source, typename Take> LineEnd scanLine(Source& source, std::size_t limit, Take&& take)
{
    std::size_t taken = 0;
    for (;;) {
        const int c = source.peek();
        if (c < 0)
            return taken == 0 ? LineEnd::None : LineEnd::Unended;
        if (c == '\n' || c == '\r') {
            source.bump();
            if (c == '\r' && source.peek() == '\n')
                source.bump();
            return LineEnd::Ended;
        }
        if (taken >= limit)
            return LineEnd::Cut;
        take(static_cast<char>(c));
        ++taken;
        source.bump();
    }
}

struct StreamSource {
    std::streambuf& in;
    int peek()
    {
        using Traits = std::char_traits<char>;
        const auto c = in.sgetc();
        return Traits::eq_int_type(c, Traits::eof()) ? -1 : static_cast<unsigned char>(Traits::to_char_type(c));
    }
    void bump() { in.sbumpc(); }
};

struct TextSource {
    std::string_view text;
    std::size_t& pos;
    int peek() const { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1; }
    void bump() { ++pos; }
};

} // namespace

LineEnd readLine(std::streambuf& in, std::string& line, std::size_t limit)
{
    line.clear();
    StreamSource source{in};
    try {
        return scanLine(source, limit == 0 ? 1 : limit, [&line](char c) { line.push_back(c); });
    } catch (const std::exception&) {
        // A file stream reports a failed read (a folder opened as a file, an
        // I/O error) by throwing from its buffer.
        return LineEnd::Failed;
    }
}

LineEnd nextLine(std::string_view text, std::size_t& pos, std::string_view& line, std::size_t limit)
{
    const std::size_t start = pos;
    TextSource source{text, pos};
    std::size_t length = 0;
    const LineEnd end = scanLine(source, limit == 0 ? 1 : limit, [&length](char) { ++length; });
    line = text.substr(std::min(start, text.size()), length);
    return end;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line) != LineEnd::None)
        lines.emplace_back(line);
    return lines;
}

} // namespace platform
