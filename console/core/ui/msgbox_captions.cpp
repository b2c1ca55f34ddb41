/*
 * Keeps the localized message-box captions in one function-local static table indexed by button
 * id, and derives from a style value the buttons shown, the default one, the Esc answer and the
 * icon. SetMsgBoxCaptions stores each caption through SetMsgBoxButtonText, so start-up loading
 * goes through the same id range check.
 */
#include "console/core/ui/msgbox_captions.h"

namespace vanta {
namespace {

struct Caption {
    int id;
    const char* japanese;
    const char* english;
};

// In the order the captions are set at start-up.
constexpr std::array<Caption, 7> kCaptions{{
    {kIdOk, "OK", "OK"},
    {kIdCancel, "Cancel", "Cancel"},
    {kIdRetry, "再試行", "Retry"},
    {kIdAbort, "中止", "Abort"},
    {kIdIgnore, "無視", "Ignore"},
    {kIdYes, "はい", "Yes"},
    {kIdNo, "いいえ", "No"},
}};

} // namespace

std::array<std::string, 8>& MsgBoxCaptionTbl()
{
    // Built on first call and shared by every caller; only clearMsgBoxCaptions writes index 0.
    static std::array<std::string, 8> table;
    return table;
}

void SetMsgBoxCaptions(int language)
{
    for (const Caption& c : kCaptions)
        SetMsgBoxButtonText(c.id, language == 0 ? c.japanese : c.english);
}

bool SetMsgBoxButtonText(int id, const std::string& caption)
{
    if (id < kIdOk || id > kIdNo)
        return false;
    MsgBoxCaptionTbl()[static_cast<std::size_t>(id)] = caption;
    return true;
}

void clearMsgBoxCaptions()
{
    MsgBoxCaptionTbl().fill(std::string());
}

std::vector<int> msgBoxButtonIds(int style)
{
    switch (style & kMbButtonMask) {
    case kMbOkCancel: return {kIdOk, kIdCancel};
    case kMbAbortRetryIgnore: return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo: return {kIdYes, kIdNo};
    case kMbRetryCancel: return {kIdRetry, kIdCancel};
    default: return {kIdOk};
    }
}

int msgBoxDefaultIndex(int style)
{
    const int buttons = static_cast<int>(msgBoxButtonIds(style).size());
    int index = 0;
    if (style & kMbDefButton3)
        index = 2;
    else if (style & kMbDefButton2)
        index = 1;
    // Example: kMbOk | kMbDefButton2 has one button, so index 1 is not below 1 and the first
    // button is used; when both default bits are set, the third wins.
    return index < buttons ? index : 0;
}

int msgBoxEscapeId(int style)
{
    for (const int id : msgBoxButtonIds(style))
        if (id == kIdCancel)
            return kIdCancel;
    // With no Cancel, only a one-button set answers Esc with its id; Yes/No and Abort/Retry/Ignore
    // give 0.
    const auto ids = msgBoxButtonIds(style);
    return ids.size() == 1 ? ids.front() : 0;
}

int msgBoxIconKind(int style)
{
    // Example: style 0x21 masks to 32 (question); 0x50 masks to 80, which is not listed, so it
    // gives 0.
    const int kind = style & kMbIconMask;
    switch (kind) {
    case kMbIconCritical:
    case kMbIconQuestion:
    case kMbIconExclamation:
    case kMbIconInformation: return kind;
    default: return 0;
    }
}

} // namespace vanta
