// The product's name and the names made from it: the console's title and
// program name (the name Watchpost looks for), its settings file and its log.
// Written here once, so the programs can never disagree about them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// A text fixed at compile time, joined from others with +.
template <std::size_t N> struct FixedText {
    std::array<char, N> chars{}; // the text and its terminator

    constexpr FixedText() = default;
    constexpr FixedText(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    constexpr const char* c_str() const { return chars.data(); }
    constexpr std::string_view view() const { return {chars.data(), N - 1}; }
};

template <std::size_t A, std::size_t B>
constexpr FixedText<A + B - 1> operator+(const FixedText<A>& a, const FixedText<B>& b)
{
    FixedText<A + B - 1> joined;
    for (std::size_t i = 0; i + 1 < A; ++i)
        joined.chars[i] = a.chars[i];
    for (std::size_t i = 0; i < B; ++i)
        joined.chars[A - 1 + i] = b.chars[i];
    return joined;
}

inline constexpr FixedText kProductName{"Lumerix Vanta+"};
// The settings file, in the working directory the console and Watchpost share.
inline constexpr FixedText kSettingsFileName = kProductName + FixedText{".ini"};
// The console's log of failed operations, in the same directory.
inline constexpr FixedText kLogFileName = kProductName + FixedText{".log"};
// The sender's display name of every mail the system sends (the console's
// test mail, Watchpost's alerts), Japanese and English.
inline constexpr FixedText kMailDisplayNameJa = kProductName + FixedText{" 制御システム"};
inline constexpr FixedText kMailDisplayNameEn = kProductName + FixedText{" Control System"};

} // namespace platform
