#include "console/core/files/secret_box.h"
#include "support/cwd_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
using vanta::kProtectedMark;
using vanta::SecretBox;

namespace fs = std::filesystem;

class SecretBoxTest : public testsupport::TempCwdTest {
protected:
    fs::path keyFile_ = "secret.key";
};

TEST_F(SecretBoxTest, RoundTripMakesAPrivateKeyOnce)
{
    SecretBox box(keyFile_);
    const auto sealed = box.protect("pass word!");
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(SecretBox::isProtected(*sealed));
    EXPECT_EQ(sealed->find("pass"), std::string::npos);
    EXPECT_EQ(box.unprotect(*sealed), "pass word!");

    struct stat st {};
    ASSERT_EQ(::stat(keyFile_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // A second box (the next start of the console) reads the same key.
    SecretBox again(keyFile_);
    EXPECT_EQ(again.unprotect(*sealed), "pass word!");
    // Sealing the same text twice gives two different fields (fresh nonce).
    EXPECT_NE(*box.protect("pass word!"), *sealed);
}

TEST_F(SecretBoxTest, EmptyAndLongestPasswordsAreMarked)
{
    SecretBox box(keyFile_);
    for (const std::string& clear : {std::string(), std::string(32, 'x')}) {
        const auto sealed = box.protect(clear);
        ASSERT_TRUE(sealed);
        EXPECT_TRUE(SecretBox::isProtected(*sealed));
        EXPECT_EQ(box.unprotect(*sealed), clear);
    }
}

TEST_F(SecretBoxTest, ClearTextFieldsAreReadUnchanged)
{
    SecretBox box(keyFile_);
    // Clear text from older files, including one that begins like the mark.
    for (const std::string& field :
         {std::string(), std::string("secret"), std::string("vpw1:short"), "vpw1:" + std::string(27, 'a')})
        EXPECT_EQ(box.unprotect(field), field) << field;
    // Reading clear text needs no key and makes none.
    EXPECT_FALSE(fs::exists(keyFile_));
}

TEST_F(SecretBoxTest, AlteredFieldOrOtherKeyIsRefused)
{
    SecretBox box(keyFile_);
    auto sealed = *box.protect("abc");
    std::string altered = sealed;
    altered[kProtectedMark.size() + 20] = altered[kProtectedMark.size() + 20] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(box.unprotect(altered));
    EXPECT_FALSE(box.unprotect(std::string(kProtectedMark) + std::string(40, '!')));

    SecretBox other("other.key");
    ASSERT_TRUE(other.protect("x"));
    EXPECT_FALSE(other.unprotect(sealed));
}

// A key file of the wrong size, or anything but a regular file under its
// name (never waited on, nor followed), is damaged: no key is used or made,
// and what stands there stays.
TEST_F(SecretBoxTest, DamagedKeyFileIsNeitherUsedNorReplaced)
{
    struct Case {
        const char* name;
        void (*make)(const fs::path& key);
    };
    const Case cases[] = {
        {"WrongSize", [](const fs::path& key) { std::ofstream(key) << "short"; }},
        {"Folder", [](const fs::path& key) { fs::create_directory(key); }},
        {"Fifo", [](const fs::path& key) { ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0); }},
        {"LinkToAKey",
         [](const fs::path& key) {
             std::ofstream("held.key") << std::string(32, 'k');
             fs::create_symlink("held.key", key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(keyFile_);
        c.make(keyFile_);
        const auto before = fs::symlink_status(keyFile_).type();
        SecretBox box(keyFile_);
        EXPECT_FALSE(box.protect("abc"));
        EXPECT_EQ(fs::symlink_status(keyFile_).type(), before);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(keyFile_), 5u);
        }
    }
}

} // namespace
