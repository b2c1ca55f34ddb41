#include "console/core/files/password_store.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/secret_box.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/codepage.h"
#include "platform/file_fields.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace vanta {
namespace {

constexpr int kPasswordRows = BW_PASSWORD_ROWS; // rows handed to the library
constexpr int kMaxFileLines = 200;
constexpr std::size_t kMacChars = 17;
constexpr std::size_t kPasswordBytes = BW_PASSWORD_FIELD - 1;
constexpr mode_t kPrivateMode = 0600;

struct PasswordPair {
    std::string mac;      // UTF-8, as registered
    std::string password; // UTF-8, clear
};

class ClosedPrompt final : public PasswordPromptLink {
public:
    void unloadPopupMenu() override {}
    void showPasswordPrompt(const std::string&) override { state().PasswordCancel = -1; }
};

ClosedPrompt g_closedPrompt;
PasswordPromptLink* g_prompt = nullptr;

// Set by every fnLoadPassword that could not read the files; the save that
// ends the run then leaves passwd.dat alone instead of writing back the
// fewer rows the library was given.
bool g_loadFailed = false;

PasswordPromptLink& prompt()
{
    return g_prompt ? *g_prompt : g_closedPrompt;
}

// The first `maxBytes` bytes of a CP932 text, never cutting a double-byte
// character in two.
std::string cutCp932(const std::string& text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        const std::size_t width = ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) ? 2 : 1;
        if (end + width > maxBytes || end + width > text.size())
            break;
        end += width;
    }
    return text.substr(0, end);
}

// Hands one row to the library: the MAC's first 17 characters and the
// password as CP932 bytes (a password CP932 cannot carry goes over empty and
// is asked for again).
void handOver(const std::string& mac, const std::string& password, std::int32_t row)
{
    std::array<char, BW_MAC_FIELD> macField{};
    std::array<char, BW_PASSWORD_FIELD> passwordField{};
    const std::string macBytes = cutCp932(platform::utf8ToCp932(mac).value_or(""), kMacChars);
    const std::string passwordBytes = cutCp932(platform::utf8ToCp932(password).value_or(""), kPasswordBytes);
    std::memcpy(macField.data(), macBytes.data(), macBytes.size());
    std::memcpy(passwordField.data(), passwordBytes.data(), passwordBytes.size());
    beamwireApi().getPasswordData(macField.data(), passwordField.data(), row);
}

// Field `index` of a CSV line, or nullopt when the line has no such field
// (or cannot be split at all).
std::optional<std::string> csvField(const std::string& line, std::size_t index)
{
    try {
        auto fields = SplitCsvLine(line);
        if (fields.size() <= index)
            return std::nullopt;
        return std::move(fields[index]);
    } catch (const CsvLineTooLong&) {
        return std::nullopt;
    }
}

// "Hidden" is mode 0600 here. Only a regular file is touched, never a link.
void makePrivate(const char* path)
{
    struct stat st {};
    if (::lstat(path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != kPrivateMode)
        ::chmod(path, kPrivateMode);
}

bool createEmptyPasswd()
{
    const int fd = ::open(kPasswdFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd < 0)
        return errno == EEXIST;
    return ::close(fd) == 0;
}

// MAC field of the ProjSetting.csv lines up to the first empty line, at most
// 200; a line without one gives an empty text, which matches nothing.
std::vector<std::string> registeredMacs(const std::vector<std::string>& lines)
{
    std::vector<std::string> macs;
    for (const std::string& line : lines) {
        if (line.empty() || macs.size() == kMaxFileLines)
            break;
        macs.push_back(csvField(line, filefields::kProjMac).value_or(""));
    }
    return macs;
}

// Rows for one load or save: at most one per projector. A second row for a
// projector that already has one is left out, so lines that share a MAC
// share its row and the table can never hold more rows than projectors. One
// projector is one MAC, however its letters are written (sameMac):
// hand-edited lines may carry the same address twice or in another case.
class PasswordRows {
public:
    bool has(const std::string& mac) const
    {
        return std::any_of(rows_.begin(), rows_.end(), [&](const PasswordPair& row) { return sameMac(row.mac, mac); });
    }
    void add(const std::string& mac, const std::string& password)
    {
        if (!mac.empty() && rows_.size() < kPasswordRows && !has(mac))
            rows_.push_back(PasswordPair{mac, password});
    }
    const std::vector<PasswordPair>& rows() const { return rows_; }

private:
    std::vector<PasswordPair> rows_;
};

} // namespace

void setPasswordPromptLink(PasswordPromptLink* link)
{
    g_prompt = link;
}

std::int32_t fnLoadPassword()
{
    g_loadFailed = true;
    if (!fileExists(kProjSettingFile))
        return -1;
    if (!beamwireApi().getPasswordData)
        return 0;
    if (!fileExists(kPasswdFile) && !createEmptyPasswd())
        return 0;
    makePrivate(kPasswdFile);

    const auto stored = readTextLines(kPasswdFile);
    const auto projLines = readTextLines(kProjSettingFile);
    if (!stored || !projLines)
        return 0;
    const std::vector<std::string> macs = registeredMacs(*projLines);

    // Stored pairs of registered projectors first, in the order of the
    // password file; pairs of MACs no longer registered drop out here (the
    // registered text must match exactly, letter case included).
    PasswordRows work;
    for (std::size_t i = 0; i < stored->size() && i < kMaxFileLines; ++i) {
        const std::string& line = (*stored)[i];
        if (line.empty())
            break;
        const auto mac = csvField(line, 0);
        const auto field = csvField(line, filefields::kProjMac);
        // A line without both fields is damaged: it is skipped, and the rest
        // of the file still counts.
        if (!mac || !field || mac->empty())
            continue;
        if (std::find(macs.begin(), macs.end(), *mac) == macs.end() || work.has(*mac))
            continue;
        auto password = secretBox().unprotect(*field);
        if (!password) {
            // A key file that exists but cannot be used may come back; keep
            // the file as it is. Without any key the field can never be
            // opened again, and the password is asked for anew.
            if (secretBox().keyState() == SecretBox::KeyState::Damaged)
                return 0;
            password = std::string();
        }
        work.add(*mac, *password);
    }

    // Then every registered projector without a stored password, with an
    // empty one, in the order of the projector file.
    for (const std::string& mac : macs)
        work.add(mac, std::string());

    // The first row without a MAC is handed over too: it ends the table.
    const auto& rows = work.rows();
    for (std::size_t row = 0; row < rows.size(); ++row)
        handOver(rows[row].mac, rows[row].password, static_cast<std::int32_t>(row));
    if (rows.size() < kPasswordRows)
        handOver(std::string(), std::string(), static_cast<std::int32_t>(rows.size()));
    makePrivate(kPasswdFile);
    g_loadFailed = false;
    return 0;
}

void fnSavePassword()
{
    if (g_loadFailed || !beamwireApi().setPasswordData)
        return;

    PasswordRows rows;
    for (int row = 0; row < kPasswordRows; ++row) {
        std::array<char, BW_MAC_FIELD> macField{};
        std::array<char, BW_PASSWORD_FIELD> passwordField{};
        std::int32_t macLength = 0;
        std::int32_t passwordLength = 0;
        beamwireApi().setPasswordData(macField.data(), passwordField.data(), row, &macLength, &passwordLength);
        if (macLength <= 0)
            break;
        const std::size_t macBytes = std::min<std::size_t>(static_cast<std::size_t>(macLength), macField.size() - 1);
        const std::size_t passwordBytes =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(passwordLength, 0)), passwordField.size() - 1);
        const std::string mac = platform::cp932ToUtf8(std::string(macField.data(), macBytes)).value_or("");
        const std::string password =
            platform::cp932ToUtf8(std::string(passwordField.data(), passwordBytes)).value_or("");
        rows.add(mac, password);
    }

    std::vector<std::string> lines;
    for (const auto& [mac, password] : rows.rows()) {
        std::string field;
        if (!password.empty()) {
            auto sealed = secretBox().protect(password);
            // Without a key nothing is written: never a password in clear,
            // and never a file that lost the other passwords.
            if (!sealed)
                return;
            field = std::move(*sealed);
        }
        lines.push_back(AddCsvQuote(mac) + "," + AddCsvQuote(field));
    }

    makePrivate(kPasswdFile);
    if (replaceFileLines(kPasswdFile, lines, kPasswdScratch, kPrivateMode))
        makePrivate(kPasswdFile);
}

std::int32_t fnAskPassword(std::int32_t entryIndex, std::int32_t row)
{
    if (state().PopupMenuOpen)
        prompt().unloadPopupMenu();

    std::string macBytes;
    if (entryIndex >= 0 && entryIndex < BW_MAX_DEVICES) {
        const char* mac = state().xportInfo.entries[entryIndex].mac;
        macBytes.assign(mac, ::strnlen(mac, kMacChars));
    }
    const std::string mac = platform::cp932ToUtf8(macBytes).value_or(macBytes);
    prompt().showPasswordPrompt(mac);

    // Row 200 stands for a projector without a row; the library keeps that
    // password for the run by MAC.
    if (beamwireApi().getPasswordData)
        handOver(mac, state().InputPassword, row);
    state().InputPassword.clear();
    return state().PasswordCancel;
}

void fnAuthError(std::int32_t code)
{
    struct AuthText {
        const char* japanese;
        const char* english;
    };
    static constexpr std::array<AuthText, 3> kTexts{{
        {"パスワード認証キーが取得できませんでした。", "Password certification key error."},
        {"パスワードが間違えています。", "The password you entered is incorrect."},
        {"パスワード認証に失敗しました。パスワードを確認の上、再接続してください。",
         "Please confirm the password, and reconnect the software later."},
    }};
    if (code < 0 || code >= static_cast<std::int32_t>(kTexts.size()))
        return;
    const AuthText& text = kTexts[static_cast<std::size_t>(code)];
    showMessageBox(pickLang(settings().LangKind, text.japanese, text.english), kMbOk, kAppTitle);
}

namespace {

// The library calls these on the thread that runs cmdSendRecv. Each is
// carried to the window's thread (the files, the tables and the prompt live
// there) and the run waits for it, as it would for a direct call. Nothing may
// be thrown back into the library.
void cbStartPasswords() noexcept
{
    try {
        callOnWindowThread([] { fnLoadPassword(); });
    } catch (...) {
        // The run goes on with the passwords already in the table; the load
        // reports its own file faults.
    }
}

void cbEndPasswords() noexcept
{
    try {
        callOnWindowThread([] { fnSavePassword(); });
    } catch (...) {
        // The run's outcome stands; the save reports its own file faults.
    }
}

std::int32_t cbAskPassword(std::int32_t entryIndex, std::int32_t row) noexcept
{
    std::int32_t result = -1;
    try {
        callOnWindowThread([&] { result = fnAskPassword(entryIndex, row); });
    } catch (...) {
        result = -1;
    }
    return result;
}

void cbAuthError(std::int32_t code) noexcept
{
    try {
        callOnWindowThread([code] { fnAuthError(code); });
    } catch (...) {
        // Only the notice is lost; the run's own result still tells the failure.
    }
}

} // namespace

void registerPasswordCallbacks()
{
    if (beamwireApi().setCallBack)
        beamwireApi().setCallBack(&cbStartPasswords, &cbEndPasswords, &cbAskPassword, &cbAuthError);
}

} // namespace vanta
