// The exchange blocks and their copy exports.
//
// Every export copies between the caller's block and the library's own copy and
// keeps no pointer past its return. An index outside a block makes an export do
// nothing (the console never passes one), so nothing is ever written outside a
// block whatever a caller hands over.
#include "blocks.h"

#include <algorithm>
#include <cstring>

namespace beamwire {
namespace {

LibraryBlocks g_blocks{};
UnlistedPasswordHooks g_unlisted{};

bool inRange(int32_t index, int32_t size)
{
    return index >= 0 && index < size;
}

// Characters of a text held in a field of n bytes (the field need not hold a terminator).
size_t textLength(const char* text, size_t n)
{
    return text ? ::strnlen(text, n) : 0;
}

// Copies the characters of a field's text, without terminator, over the start of
// another field of the same width: a longer earlier text there keeps its tail.
template <size_t N> void copyCharacters(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, textLength(from, N));
}

// Clears a field and copies the caller's text into it, cut so that the field
// stays terminated.
template <size_t N> void storeText(char (&to)[N], const char* from)
{
    std::memset(to, 0, N);
    std::memcpy(to, from, textLength(from, N - 1));
}

// The same, but a field that already holds exactly that text is not written at
// all. The console hands a row over again while a run's workers look up their
// own rows by MAC; rewriting an unchanged MAC would race with those readers.
template <size_t N> void updateText(char (&to)[N], const char* from)
{
    char field[N];
    storeText(field, from);
    if (std::memcmp(to, field, N) != 0)
        std::memcpy(to, field, N);
}

// The set exports copy a caller's whole block in.
template <typename Block> int32_t copyIn(Block& own, const Block* from)
{
    if (from)
        own = *from;
    return 0;
}

int32_t clampCount(int32_t count)
{
    return std::clamp<int32_t>(count, 0, BW_MAX_DEVICES);
}

bool sameMac(const char* a, const char* b)
{
    return std::strncmp(a, b, kMacChars) == 0;
}

} // namespace

LibraryBlocks& blocks()
{
    return g_blocks;
}

void resetBlocksForTesting()
{
    g_blocks = LibraryBlocks{};
    g_unlisted = UnlistedPasswordHooks{};
}

IssueEntry* runEntry(int32_t entryIndex)
{
    return inRange(entryIndex, BW_MAX_DEVICES) ? &g_blocks.runList.entries[entryIndex] : nullptr;
}

XportEntry* device(int32_t deviceIndex)
{
    return inRange(deviceIndex, BW_MAX_DEVICES) ? &g_blocks.devices.entries[deviceIndex] : nullptr;
}

int32_t passwordRowIndex(int32_t entryIndex)
{
    const XportEntry* dev = device(entryIndex);
    if (!dev)
        return kNoPasswordRow;
    // Both fields are wider than 17 bytes, so the comparison stays inside them.
    for (int32_t row = 0; row < BW_PASSWORD_ROWS; ++row) {
        if (sameMac(g_blocks.passwords[row].mac, dev->mac))
            return row;
    }
    return kNoPasswordRow;
}

PasswordData* passwordRowFor(int32_t entryIndex)
{
    const int32_t row = passwordRowIndex(entryIndex);
    if (row != kNoPasswordRow)
        return &g_blocks.passwords[row];
    const XportEntry* dev = device(entryIndex);
    if (!dev || !g_unlisted.find)
        return nullptr;
    char mac[BW_MAC_FIELD] = {};
    std::memcpy(mac, dev->mac, kMacChars);
    return g_unlisted.find(mac);
}

void setUnlistedPasswordHooks(const UnlistedPasswordHooks& hooks)
{
    g_unlisted = hooks;
}

} // namespace beamwire

using beamwire::g_blocks;

extern "C" {

BEAMWIRE_API int32_t setDataXportInfo(const XportInfo* info)
{
    return beamwire::copyIn(g_blocks.devices, info);
}

BEAMWIRE_API int32_t getDataXportInfo(XportInfo* info)
{
    if (!info)
        return 0;
    const XportInfo& own = g_blocks.devices;
    info->count = own.count;
    for (int32_t i = 0; i < beamwire::clampCount(own.count); ++i) {
        beamwire::copyCharacters(info->entries[i].mac, own.entries[i].mac);
        beamwire::copyCharacters(info->entries[i].ipText, own.entries[i].ipText);
    }
    return 0;
}

BEAMWIRE_API int32_t setDataIssueList(const IssueList* list)
{
    return beamwire::copyIn(g_blocks.runList, list);
}

BEAMWIRE_API int32_t getDataIssueList(IssueList* list)
{
    if (!list)
        return 0;
    const IssueList& own = g_blocks.runList;
    list->mode = own.mode;
    list->busy = own.busy;
    list->count = own.count;
    list->next = own.next;
    // Bounded by the device count: with the caller's invariant it equals the entry count.
    for (int32_t i = 0; i < beamwire::clampCount(g_blocks.devices.count); ++i) {
        IssueEntry& to = list->entries[i];
        const IssueEntry& from = own.entries[i];
        to.xportIndex = from.xportIndex;
        to.status = from.status;
        beamwire::copyCharacters(to.answer, from.answer);
        std::memcpy(to.terminals, from.terminals, sizeof to.terminals);
        to.newSystem = from.newSystem;
    }
    return 0;
}

BEAMWIRE_API int32_t setLampLifeStatus(const LampLifeStatus* status)
{
    return beamwire::copyIn(g_blocks.lamp, status);
}

BEAMWIRE_API int32_t getLampLifeStatus(LampLifeStatus* status)
{
    if (status)
        *status = g_blocks.lamp;
    return 0;
}

BEAMWIRE_API int32_t setDataOvertextCmd(const char* text, int32_t index)
{
    if (!text || !beamwire::inRange(index, BW_OVERTEXT_LINES))
        return 0;
    beamwire::OvertextLine& line = g_blocks.overtextLines[index];
    line.fill('\0');
    // A line ends at its first CR (kept: it ends the projector command), or before
    // an LF or NUL. Operator text after it could otherwise reach the projector as
    // a second command on an authenticated connection.
    size_t length = 0;
    while (length < BW_OVERTEXT_LINE_MAX && text[length] != '\0' && text[length] != '\n') {
        if (text[length++] == '\r')
            break;
    }
    std::memcpy(line.data(), text, length);
    g_blocks.overtextLastLine = index;
    return 0;
}

BEAMWIRE_API int32_t getDataOvertextResult(int32_t* number, int32_t* result, int32_t slot)
{
    if (!beamwire::inRange(slot, BW_RESULT_SLOTS))
        return 0;
    if (number)
        *number = g_blocks.overtextResult.number[slot];
    if (result)
        *result = g_blocks.overtextResult.result[slot];
    return 0;
}

BEAMWIRE_API int32_t getPasswordData(const char* mac, const char* password, int32_t row)
{
    if (row == beamwire::kNoPasswordRow) {
        // A projector the console holds no row for: the password is kept for
        // this run only, by MAC, outside the table.
        if (beamwire::g_unlisted.store) {
            PasswordData extra{};
            beamwire::storeText(extra.mac, mac);
            beamwire::storeText(extra.password, password);
            beamwire::g_unlisted.store(extra);
        }
        return 0;
    }
    if (!beamwire::inRange(row, BW_PASSWORD_ROWS))
        return 0;
    PasswordData& own = g_blocks.passwords[row];
    beamwire::updateText(own.mac, mac);
    beamwire::storeText(own.password, password);
    return 0;
}

BEAMWIRE_API int32_t setPasswordData(char* mac, char* password, int32_t row, int32_t* macLength,
                                     int32_t* passwordLength)
{
    if (!beamwire::inRange(row, BW_PASSWORD_ROWS))
        return 0;
    const PasswordData& own = g_blocks.passwords[row];
    if (mac)
        std::memcpy(mac, own.mac, sizeof own.mac);
    if (password)
        std::memcpy(password, own.password, sizeof own.password);
    if (macLength)
        *macLength = static_cast<int32_t>(beamwire::textLength(own.mac, sizeof own.mac));
    if (passwordLength)
        *passwordLength = static_cast<int32_t>(beamwire::textLength(own.password, sizeof own.password));
    return 0;
}

BEAMWIRE_API int32_t setCallBack(CbStart cbStart, CbEnd cbEnd, CbAskPassword cbAskPassword, CbAuthError cbAuthError)
{
    g_blocks.callbacks = beamwire::Callbacks{cbStart, cbEnd, cbAskPassword, cbAuthError};
    return 0;
}

} // extern "C"
