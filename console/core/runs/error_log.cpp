#include "console/core/runs/error_log.h"

#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/file_fields.h"
#include "platform/text_lines.h"

#include <array>
#include <cstring>

namespace vanta {
namespace {

struct CmdText {
    const char* jp;
    const char* en;
};

// Command texts by command number; null where a command has none.
constexpr std::array<CmdText, 18> kCmdTexts{{
    {"電源OFF", "Power OFF"},
    {"電源ON", "Power ON"},
    {"電源状態取得", "Power Status"},
    {"映像+音声ミュート", "Mute ON"},
    {"映像+音声ミュート解除", "Mute OFF"},
    {"ミュート状態取得", "Mute Status"},
    {"COMPUTER 1", "COMPUTER 1"},
    {"COMPUTER 2", "COMPUTER 2"},
    {"VIDEO", "VIDEO"},
    {"S-VIDEO", "S-VIDEO"},
    {"DIGITAL 1", "DIGITAL 1"},
    {"DIGITAL 2", "DIGITAL 2"},
    {"NETWORK", "NETWORK"},
    {"入力切替状態取得", "Input Status"},
    {nullptr, nullptr},
    {"ランプ時間取得", "Refresh Lamp hours"},
    {"エラー情報取得", "Refresh Error state"},
    {"Overtext", "Overtext"},
}};

// Length of a log line's time stamp, the part a full log compares.
constexpr std::size_t kStampLength = 19;

} // namespace

std::string resultMsgText(int msgKind, int langKind)
{
    switch (msgKind) {
    case RMSG_NO_CONNECTION:
        return pickLang(langKind, "ソケット接続できていません", "Cannot make connection to socket.");
    case RMSG_FAILED: return pickLang(langKind, "Lumerix で確認してください", "Please check Lumerix.");
    case RMSG_NOT_READY: return pickLang(langKind, "操作不可状態です", "Operation cannot be completed.");
    case RMSG_LAMP_WARNING: return pickLang(langKind, "ランプ寿命警告エラー", "Lamp life warning.");
    case RMSG_TOO_MANY:
        return pickLang(langKind, "プロジェクター登録数が上限を超えました",
                        "The number of registered projectors goes beyond the upper limit.");
    case RMSG_OVERTEXT_FAILED:
        return pickLang(langKind, "Overtextコマンドの送受信に失敗しました。",
                        "Overtext command could not be sent successfully.");
    case RMSG_OVERTEXT_OLD:
        return pickLang(langKind, "Overtextコマンドは旧プロジェクターには送信されません。",
                        "Overtext command is not transmitted to an old projector.");
    default: return {};
    }
}

void GetCmdText(int cmdKind, std::string& text)
{
    if (cmdKind < 0 || cmdKind >= static_cast<int>(kCmdTexts.size()))
        return;
    const CmdText& entry = kCmdTexts[static_cast<std::size_t>(cmdKind)];
    if (entry.jp == nullptr)
        return;
    text = std::string("[") + pickLang(settings().LangKind, entry.jp, entry.en) + "]";
}

void MakeLogMessage(int cmdKind, const std::string& name, int msgKind, std::string& line)
{
    const std::string stamp = formatDateTime(clock().localNow());
    const std::string message = resultMsgText(msgKind, settings().LangKind);
    if (msgKind == RMSG_FAILED) {
        std::string cmdText;
        GetCmdText(cmdKind, cmdText);
        line = stamp + " " + name + " :: " + cmdText + " " + message;
    } else if (msgKind == RMSG_TOO_MANY) {
        line = stamp + " " + message;
    } else {
        line = stamp + " " + name + " :: " + message;
    }
}

bool GetProjNameMac(std::int32_t row, std::string& name, std::string& mac)
{
    const auto notFound = scanDataFile(kProjSettingFile, true, [&](const std::vector<std::string>& lines) {
        // The search ends at the first empty line and after 200 lines.
        for (std::size_t index = 0; index < lines.size() && index < static_cast<std::size_t>(kMaxProjectors); ++index) {
            if (lines[index].empty())
                return true;
            if (static_cast<std::int64_t>(index) == row) {
                const auto fields = SplitCsvLine(lines[index]);
                name = fields.at(filefields::kProjName);
                mac = fields.at(filefields::kProjMac);
                return false;
            }
        }
        return true;
    });
    if (notFound)
        return *notFound;
    showErrorSettings();
    return true;
}

void GetLogReplaceLine(int& lineNo)
{
    lineNo = 0;
    if (!fileExists(kLogFile))
        return;
    const auto read = readFileBytes(kLogFile);
    if (!read) {
        showErrorSettings();
        return;
    }
    // The line after the last line end is the one a new line would take.
    std::vector<std::string> lines;
    std::size_t lineEnds = 0;
    std::size_t pos = 0;
    std::string_view line;
    for (platform::LineEnd end; (end = platform::nextLine(*read, pos, line)) != platform::LineEnd::None;) {
        if (end == platform::LineEnd::Ended)
            ++lineEnds;
        lines.emplace_back(line);
    }
    const std::size_t nextLineNo = lineEnds + 1;
    if (nextLineNo <= static_cast<std::size_t>(kLogMaxLines)) {
        lineNo = static_cast<int>(nextLineNo);
        return;
    }
    // Full: the line with the lowest time stamp text goes; of equal ones the
    // first. The stamps are zero-padded year-first, so this is the oldest.
    std::string lowest;
    int number = 0;
    for (const std::string& logLine : lines) {
        if (logLine.empty())
            break;
        ++number;
        const std::string stamp = logLine.substr(0, kStampLength);
        if (lineNo == 0 || stamp < lowest) {
            lowest = stamp;
            lineNo = number;
        }
    }
}

void WriteLog(const std::string& line)
{
    int lineNo = 0;
    GetLogReplaceLine(lineNo);
    if (!fileExists(kLogFile)) {
        if (!replaceFileLines(kLogFile, {line}))
            showErrorSettings();
        return;
    }
    const bool ok = rewriteFileLines(kLogFile, [&](std::vector<std::string>& lines) {
        // Copy up to the first empty line (which is dropped with all after
        // it), replacing line lineNo; when there is no such line, append.
        std::vector<std::string> out;
        bool replaced = false;
        for (std::size_t i = 0; i < lines.size() && !lines[i].empty(); ++i) {
            if (static_cast<int>(i) + 1 == lineNo) {
                out.push_back(line);
                replaced = true;
            } else {
                out.push_back(std::move(lines[i]));
            }
        }
        if (!replaced)
            out.push_back(line);
        lines = std::move(out);
    });
    if (!ok)
        showErrorSettings();
}

void appendStampedErrorLine(const std::string& text)
{
    mainWindow().appendErrorWindowText(formatDateTime(clock().localNow()) + " " + text + kCrLf);
}

namespace {

// Writes one line to the log and to the error message window. The window
// line is appended directly: the operator's clipboard is left alone.
void reportLine(const std::string& line)
{
    WriteLog(line);
    mainWindow().appendErrorWindowText(line + kCrLf);
}

} // namespace

void AddErrorMessage(int msgKind, int cmdKind, std::int32_t row)
{
    try {
        std::string name;
        std::string mac;
        GetProjNameMac(row, name, mac);
        std::string line;
        MakeLogMessage(cmdKind, name.empty() ? mac : name, msgKind, line);
        reportLine(line);
    } catch (const std::exception&) {
        // Ends quietly: the steps already done stay done.
    }
}

void AddErrorMessageNoProj(int msgKind)
{
    try {
        std::string line;
        MakeLogMessage(0, std::string(), msgKind, line);
        reportLine(line);
    } catch (const std::exception&) {
        // Ends quietly, as for one projector: the steps already done stay done.
    }
}

} // namespace vanta
