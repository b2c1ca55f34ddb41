/*
 * Tests the two hashing entry points. getStrHash fills a 16-byte buffer for an algorithm id and
 * returns nonzero on success. makeMD5 appends the 32-character uppercase hex MD5 of at most forty
 * input characters to the text already in its output buffer and returns 0. The RFC vectors serve
 * both: hexOf turns getStrHash's raw digest into the same uppercase form that makeMD5 writes, and
 * makeMd5Of also checks that no byte past the expected room was touched.
 */
#include "hashgate/hashgate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kMd5 = 0x8003;

// Each byte gives its high nibble first, in uppercase, so 0x0C becomes "0C", the same form the
// makeMD5 expectations use.
std::string hexOf(const std::array<uint8_t, 16>& digest)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : digest) {
        s += kHex[b >> 4];
        s += kHex[b & 0xF];
    }
    return s;
}

std::string makeMd5Of(const std::string& input, const std::string& already = {})
{
    // Guard bytes after the documented room catch a write past it.
    std::array<char, 128> out{};
    out.fill('#');
    // The terminator is copied too, so makeMD5 finds where the existing text ends; `already` must
    // leave room for 32 more characters in the 128 bytes.
    std::memcpy(out.data(), already.c_str(), already.size() + 1);
    EXPECT_EQ(makeMD5(out.data(), input.c_str()), 0);
    // The existing text, 32 hex characters and a terminator: with "prefix:" (7 characters) the
    // room is 40, so bytes 40 to 127 must still hold '#'.
    const size_t room = already.size() + 33;
    for (size_t i = room; i < out.size(); ++i)
        EXPECT_EQ(out[i], '#') << "written past the room at " << i;
    // Reads up to the first NUL, so the result also shows whether makeMD5 terminated its output.
    return std::string(out.data());
}

struct Vector {
    const char* input;
    const char* digest;
};

// RFC 1321, appendix A.5.
constexpr std::array<Vector, 7> kRfc1321{{
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
}};

TEST(GetStrHash, Rfc1321Vectors)
{
    for (const Vector& v : kRfc1321) {
        std::array<uint8_t, 16> digest{};
        // Success is nonzero here, the opposite of makeMD5's 0.
        EXPECT_NE(getStrHash(v.input, digest.data(), kMd5), 0) << v.input;
        EXPECT_EQ(hexOf(digest), v.digest) << v.input;
    }
}

TEST(GetStrHash, UnknownOrTooWideAlgorithmFailsWithOutputCleared)
{
    // 0x8004 is SHA-1 (20 bytes, no room), 0x800C SHA-256; the others name nothing.
    for (int32_t id : {0x8004, 0x800C, 0, -1, 0x6601, 0x8003 + 0x10000}) {
        std::array<uint8_t, 16> digest;
        // Filling with 0xAA first means a zero byte afterwards can only come from getStrHash
        // clearing the output.
        digest.fill(0xAA);
        EXPECT_EQ(getStrHash("abc", digest.data(), id), 0) << std::hex << id;
        for (uint8_t b : digest)
            EXPECT_EQ(b, 0) << std::hex << id;
    }
}

TEST(MakeMd5, Rfc1321VectorsWithinTheInputLimit)
{
    for (const Vector& v : kRfc1321) {
        // Only the 62- and 80-character vectors exceed the limit, so five of the seven are
        // checked.
        if (std::strlen(v.input) <= 40) {
            EXPECT_EQ(makeMd5Of(v.input), v.digest) << v.input;
        }
    }
}

TEST(MakeMd5, KeyAndPasswordExamples)
{
    // The challenge hashes the eight key characters followed by the password.
    EXPECT_EQ(makeMd5Of("1A2B3C4Dsecret"), "32CDEED18656735A35D4505C54195150");
    EXPECT_EQ(makeMd5Of("0F0F0F0F"), "4535D97B43A3DEAB3EC2634722C01DE8"); // empty password
    // Eight key characters plus a 32-character password make exactly forty, the longest input that
    // is hashed whole.
    EXPECT_EQ(makeMd5Of("ABCDEFGH" + std::string(32, 'p')), "965C96B204AFC92308893E45E9C6D97F");
}

TEST(MakeMd5, AppendsToTheTextAlreadyThere)
{
    const std::string first = makeMd5Of("abc");
    // Two digests end to end take 64 characters plus the terminator, well inside the buffer.
    EXPECT_EQ(makeMd5Of("abc", first), first + first);
    EXPECT_EQ(makeMd5Of("a", "prefix:"), "prefix:0CC175B9C0F1B6A831C399E269772661");
}

TEST(MakeMd5, LongerInputIsCutAtFortyCharacters)
{
    const std::string forty(40, 'x');
    EXPECT_EQ(makeMd5Of(forty), "2E5A5DF30EBD8539445BA6E0F638B6F9");
    // Both calls give the same digest: nothing after the fortieth character is hashed.
    EXPECT_EQ(makeMd5Of(forty + "tail beyond the limit"), "2E5A5DF30EBD8539445BA6E0F638B6F9");
}

TEST(MakeMd5, NullArgumentsAreHarmless)
{
    EXPECT_EQ(makeMD5(nullptr, "abc"), 0);
    std::array<char, 33> out{};
    // A null input is hashed as the empty string, and 33 bytes are just enough for 32 hex
    // characters and the terminator.
    EXPECT_EQ(makeMD5(out.data(), nullptr), 0);
    EXPECT_STREQ(out.data(), "D41D8CD98F00B204E9800998ECF8427E");
}

} // namespace
