// Protection of passwords kept in the console's data files (passwd.dat and the
// password field of ProjSetting.csv).
//
// A stored password field is either clear text, as older files hold it, or the
// marked form "vpw1:" + base64(nonce | ciphertext | tag), sealed with
// AES-256-GCM under a random key that is made once per working directory and
// kept in its own mode-0600 file. A projector password is at most 32
// characters and the marked form of even an empty one is longer than that, so
// the two can never be confused: a field is protected only when it carries the
// mark and is longer than any password.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

inline constexpr const char* kSecretKeyFileName = "secret.key";
inline constexpr std::string_view kProtectedMark = "vpw1:";

class SecretBox {
public:
    // The key file is read (or made) on first use, not here.
    explicit SecretBox(std::filesystem::path keyFile = kSecretKeyFileName);
    ~SecretBox();
    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    // True when the field is in the marked, protected form.
    static bool isProtected(std::string_view field);

    // The marked form of `clear`. nullopt when no key can be had (the key file
    // is unreadable, damaged, or cannot be made); nothing is ever written in
    // clear as a fallback.
    std::optional<std::string> protect(std::string_view clear);

    // The clear text of a stored field. A field without the mark is returned
    // unchanged. nullopt when a marked field cannot be opened: no key, wrong
    // key, or a damaged or altered field.
    std::optional<std::string> unprotect(std::string_view field);

    enum class KeyState {
        Ready,   // the key file holds a key
        Missing, // there is no key file (it is made by the next protect)
        Damaged, // a key file exists but cannot be read or is not a key
    };
    // The state of the key file, without making one.
    KeyState keyState();

private:
    KeyState loadKey(bool create);
    void forgetKey();

    std::filesystem::path keyFile_;
    std::vector<unsigned char> key_;
};

// The box for the key file of the current working directory ("./secret.key").
SecretBox& secretBox();

} // namespace vanta
