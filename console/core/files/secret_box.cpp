/*
 * Seals and opens stored password fields with AES-256-GCM under a 32-byte key kept in its own
 * file. protect and unprotect each load the key through loadKey, use it for one operation and wipe
 * it through forgetKey on whichever path they return, so key_ holds the key only during a call;
 * keyState loads and wipes it the same way without ever making a file. A sealed field is the mark
 * followed by base64 of nonce, ciphertext and tag. The mark is also fed to GCM as additional
 * authenticated data on both sides, so sealing and opening must use the same mark.
 */
#include "console/core/files/secret_box.h"

#include "platform/fd_io.h"
#include "platform/unique_fd.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>

namespace vanta {
namespace {

// The AES-256 key, the 96-bit GCM nonce and the full 128-bit tag, in bytes.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// No projector password is longer; a marked field always is.
constexpr std::size_t kLongestPassword = 32;

// Frees the cipher context when the unique_ptr goes out of scope, including on each early return
// of protect and unprotect.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

std::string base64Encode(const std::vector<unsigned char>& bytes)
{
    // Four characters per started group of three bytes: 5 bytes give 4 * ((5 + 2) / 3) = 8
    // characters.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::vector<unsigned char>> base64Decode(std::string_view text)
{
    // Only whole four-character groups are decoded; empty text has nothing to open.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    // Three bytes per group: 16 characters make room for 12.
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes; take them off again.
    std::size_t size = static_cast<std::size_t>(n);
    if (text.back() == '=')
        --size;
    // With "==" both checks apply, so 8 characters ending in "==" decode to 6 - 2 = 4 bytes.
    if (text[text.size() - 2] == '=')
        --size;
    out.resize(size);
    return out;
}

// Loops until `size` bytes are in. EINTR retries, while any other error (EAGAIN included) or an
// end of file before the count returns false.
bool readExactly(int fd, unsigned char* buf, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buf + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectoryOf(const std::filesystem::path& file)
{
    // A bare file name lives in the current directory.
    const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    platform::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The fsync of the directory makes a new link to the key durable; a directory that cannot be
    // opened is passed over.
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace

SecretBox::SecretBox(std::filesystem::path keyFile) : keyFile_(std::move(keyFile))
{
}

SecretBox::~SecretBox()
{
    forgetKey();
}

bool SecretBox::isProtected(std::string_view field)
{
    // Both tests are needed: the mark alone may begin a clear password, and "vpw1:abc" is only 8
    // characters, so it stays clear text.
    return field.size() > kLongestPassword && field.substr(0, kProtectedMark.size()) == kProtectedMark;
}

SecretBox::KeyState SecretBox::keyState()
{
    // loadKey(false) never makes a key file, and the key it may read is wiped at once because only
    // the state is wanted.
    KeyState state = loadKey(false);
    forgetKey();
    return state;
}

void SecretBox::forgetKey()
{
    // OPENSSL_cleanse overwrites the bytes in a way the compiler may not drop, before clear()
    // gives up the length.
    if (!key_.empty())
        OPENSSL_cleanse(key_.data(), key_.size());
    key_.clear();
}

SecretBox::KeyState SecretBox::loadKey(bool create)
{
    // The key is read anew for every use and wiped afterwards: it stays in
    // memory only for the moment it is needed, and a key file made or
    // replaced meanwhile (another working directory, another process) is
    // always the one used.
    forgetKey();
    std::array<unsigned char, kKeyBytes> buf{};
    // Two rounds: the first may make and link a key, and the second reads whichever key ended up
    // in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NONBLOCK: a pipe in the key's place must not wait for a writer.
        platform::UniqueFd fd(::open(keyFile_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.valid()) {
            struct stat st {};
            // A key file of any other size is damaged: refuse it rather than
            // replace it, so passwords sealed with the real key are not lost.
            if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(kKeyBytes) ||
                !readExactly(fd.get(), buf.data(), buf.size()))
                return KeyState::Damaged;
            key_.assign(buf.begin(), buf.end());
            // The stack copy is wiped once the key is held in key_.
            OPENSSL_cleanse(buf.data(), buf.size());
            return KeyState::Ready;
        }
        // Any error other than a missing file, such as ELOOP from O_NOFOLLOW on a symbolic link or
        // EACCES, gives Damaged rather than a new key.
        if (errno != ENOENT)
            return KeyState::Damaged;
        if (!create)
            return KeyState::Missing;

        // Make the key in a scratch file and link it into place: a reader
        // never sees a half-written key, and when another process made one
        // first, its key wins and is read on the next attempt.
        if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
            return KeyState::Damaged;
        // Appended piece by piece: GCC 12 reports a false overlap (-Wrestrict)
        // on the chained concatenation.
        auto scratch = keyFile_;
        // The process id keeps two processes off one scratch name; a leftover with the same name
        // is unlinked before the exclusive create.
        scratch += ".";
        scratch += std::to_string(::getpid());
        scratch += ".tmp";
        ::unlink(scratch.c_str());
        {
            // O_EXCL with mode 0600 makes a fresh file readable only by its owner and fails if the
            // name has reappeared since the unlink.
            platform::UniqueFd out(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!out.valid())
                return KeyState::Damaged;
            const std::string_view key(reinterpret_cast<const char*>(buf.data()), buf.size());
            // The fsync comes before the link, so the name never points at a key whose bytes are
            // not yet on disk.
            const bool written = platform::writeAll(out.get(), key) && ::fsync(out.get()) == 0;
            OPENSSL_cleanse(buf.data(), buf.size());
            if (!written) {
                ::unlink(scratch.c_str());
                return KeyState::Damaged;
            }
        }
        const int linked = ::link(scratch.c_str(), keyFile_.c_str());
        // errno is saved before the unlink below can change it.
        const int linkErr = errno;
        ::unlink(scratch.c_str());
        // EEXIST means a key file already exists, for instance one made by another process
        // meanwhile, and that key is read on the next round; the scratch name is removed either
        // way.
        if (linked != 0 && linkErr != EEXIST)
            return KeyState::Damaged;
        syncDirectoryOf(keyFile_);
    }
    // Reached when even the second round found no key file to open.
    return KeyState::Damaged;
}

std::optional<std::string> SecretBox::protect(std::string_view clear)
{
    // protect may make the key file; unprotect never does.
    if (loadKey(true) != KeyState::Ready)
        return std::nullopt;
    // Wipes the key when the function returns, whichever return is taken.
    struct Forget {
        SecretBox* box;
        ~Forget() { box->forgetKey(); }
    } forget{this};

    // Nonce, then ciphertext as long as `clear`, then tag: a 5-character password seals to 12 + 5
    // + 16 = 33 bytes.
    std::vector<unsigned char> sealed(kNonceBytes + clear.size() + kTagBytes);
    unsigned char* nonce = sealed.data();
    unsigned char* body = nonce + kNonceBytes;
    unsigned char* tag = body + clear.size();
    // A fresh random nonce for every seal, so the same password seals differently each time.
    if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1)
        return std::nullopt;

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The first update, with no output buffer, feeds the mark as additional authenticated data.
    // GCM has no padding, so Final adds nothing after body + len.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kProtectedMark.data()),
                          static_cast<int>(kProtectedMark.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char*>(clear.data()),
                          static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) != 1)
        return std::nullopt;

    // An empty password gives 28 sealed bytes, 40 base64 characters and 45 with the mark, more
    // than the 32 that isProtected requires.
    return std::string(kProtectedMark) + base64Encode(sealed);
}

std::optional<std::string> SecretBox::unprotect(std::string_view field)
{
    // Clear text from older files passes through without the key being read.
    if (!isProtected(field))
        return std::string(field);
    // A missing key is not made here, since a sealed field cannot open under a new key anyway.
    if (loadKey(false) != KeyState::Ready)
        return std::nullopt;
    struct Forget {
        SecretBox* box;
        ~Forget() { box->forgetKey(); }
    } forget{this};

    auto sealed = base64Decode(field.substr(kProtectedMark.size()));
    // Fewer than 28 bytes cannot hold a nonce and a tag.
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    // For a 49-character field: 44 base64 characters decode to 33 bytes, leaving a 5-byte body.
    const std::size_t bodySize = sealed->size() - kNonceBytes - kTagBytes;
    unsigned char* nonce = sealed->data();
    unsigned char* body = nonce + kNonceBytes;
    unsigned char* tag = body + bodySize;

    std::string clear(bodySize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(clear.data());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int finalLen = 0;
    // The tag is set before Final, which checks it; a wrong key, altered bytes or a different mark
    // all fail there.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kProtectedMark.data()),
                          static_cast<int>(kProtectedMark.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &len, body, static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + len, &finalLen) != 1) {
        // Decryption has already written unverified text into `clear`, so it is wiped before being
        // dropped.
        OPENSSL_cleanse(clear.data(), clear.size());
        return std::nullopt;
    }
    return clear;
}

SecretBox& secretBox()
{
    // Made on first call. Its key path is relative, so it is resolved against the working
    // directory at each use.
    static SecretBox box;
    return box;
}

} // namespace vanta
