// Hashgate: digests of short texts for the projector password challenge.
#include "hashgate.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kDigestRoom = 16;
constexpr size_t kMaxInput = 40; // an eight-character key plus a password of at most 32

// Algorithm identifiers of the cryptographic service the callers were written
// against, with the digest each names. Identifiers not listed are unknown.
struct Algorithm {
    int32_t id;
    const char* name;
};
constexpr std::array<Algorithm, 3> kAlgorithms{{
    {0x8001, "MD2"},
    {0x8002, "MD4"},
    {0x8003, "MD5"},
}};

const char* algorithmName(int32_t id)
{
    for (const Algorithm& a : kAlgorithms) {
        if (a.id == id)
            return a.name;
    }
    return nullptr;
}

struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

} // namespace

extern "C" {

HASHGATE_API uint8_t getStrHash(const char* input, uint8_t* out, int32_t algorithm)
{
    if (!out)
        return 0;
    std::memset(out, 0, kDigestRoom);
    const char* name = algorithmName(algorithm);
    if (!name)
        return 0;
    // Not every digest is available in every OpenSSL configuration (MD2 and MD4
    // live in the legacy provider); an unavailable one is a failure like any other.
    std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, name, nullptr));
    if (!md || EVP_MD_get_size(md.get()) <= 0 || static_cast<size_t>(EVP_MD_get_size(md.get())) > kDigestRoom)
        return 0;
    const char* text = input ? input : "";
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text, std::strlen(text), digest.data(), &length, md.get(), nullptr) != 1 || length > kDigestRoom)
        return 0;
    std::memcpy(out, digest.data(), length);
    return 1;
}

HASHGATE_API int32_t makeMD5(char* out, const char* input)
{
    if (!out)
        return 0;
    std::array<char, kMaxInput + 1> text{};
    if (input)
        std::memcpy(text.data(), input, ::strnlen(input, kMaxInput));

    std::array<uint8_t, kDigestRoom> digest{};
    if (!getStrHash(text.data(), digest.data(), 0x8003))
        return 0;

    // The digits are formed apart and then appended, so the text already in out
    // is never read while it is being written.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::array<char, 2 * kDigestRoom + 1> hex{};
    for (size_t i = 0; i < kDigestRoom; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    std::memcpy(out + std::strlen(out), hex.data(), hex.size());
    return 0;
}

} // extern "C"
