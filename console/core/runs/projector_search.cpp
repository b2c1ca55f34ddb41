#include "console/core/runs/projector_search.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/dev_range_setting.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/file_fields.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vanta {
namespace {

constexpr const char* kSearchingJp = "自動検出中...";
constexpr const char* kSearchingEn = "Searching...";
// Between what stands in the detection ranges' place and what to do about it.
constexpr const char* kRangesNotReadJp =
    "{head}、プロジェクターの検索はこのファイルを読まず、検出範囲を検索していません。{advice}";
constexpr const char* kRangesNotReadEn =
    "{head}: the projector search does not read it, so no detection range was searched. {advice}";
constexpr int kMaxLines = kMaxProjectors; // 200

std::string fieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

std::string trimmed(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Rows of the projectors registered now: lines up to the first empty one.
// A file that cannot be read ends the search.
int registeredRows()
{
    const DataLines read = readDataLines(kProjTableKind);
    if (read.status == DataFileStatus::Missing)
        return 0;
    if (!read.ok())
        throw std::runtime_error("unreadable");
    return static_cast<int>(read.lines.size());
}

// A found projector's state comes back from the backups; a value that meant
// "no answer" or "failed" becomes "not ready" until the next refresh.
void restoreFoundRow(int row)
{
    ConsoleState& st = state();
    ProjInfo& info = st.ProjInfoTbl[static_cast<std::size_t>(row)];
    const ProjState& prevBak = st.PrevStateBak[static_cast<std::size_t>(row)];
    const ProjState& curBak = st.CurStateBak[static_cast<std::size_t>(row)];
    auto restore = [&](std::int16_t ProjState::*x) {
        const std::int16_t was = curBak.*x;
        const bool lost = was == ST_NO_ANSWER || was == ST_FAILED;
        info.prev.*x = lost ? was : prevBak.*x;
        info.cur.*x = lost ? static_cast<std::int16_t>(ST_NOT_READY) : was;
        return lost;
    };
    restore(&ProjState::power);
    restore(&ProjState::input);
    restore(&ProjState::mute);
    if (restore(&ProjState::lampState)) {
        info.prev.lampTime = curBak.lampTime;
        info.cur.lampTime.clear();
    } else {
        info.prev.lampTime = prevBak.lampTime;
        info.cur.lampTime = curBak.lampTime;
    }
}

} // namespace

std::optional<std::string> rangesNotReadMessage(int langKind)
{
    const DevRangeFile ranges = readDevRangeFile();
    if (!ranges.notRead())
        return std::nullopt;
    return devRangeNotReadText(pickLang(langKind, kRangesNotReadJp, kRangesNotReadEn), ranges, langKind);
}

bool UpdateProjSetting(int d, std::int32_t& total)
{
    using namespace filefields;
    total = 0;
    ConsoleState& st = state();
    if (d < 0 || d >= BW_MAX_DEVICES)
        return true;
    const XportEntry& device = st.xportInfo.entries[d];
    const std::string mac = trimmed(fieldText(device.mac, sizeof device.mac));
    const std::string ip = trimmed(fieldText(device.ipText, sizeof device.ipText));

    // A register of more than 200 lines is not written; the rows of the
    // projectors found among its first 200 get their states back all the same.
    const DataLines read = readDataLines(kProjMergeKind);
    if (read.status == DataFileStatus::Failed) {
        showErrorMain();
        return true;
    }
    const bool overflow = read.status == DataFileStatus::TooLong;
    std::vector<std::string> out;
    bool matched = false;
    int n = 0;
    try {
        for (const std::string& line : read.lines) {
            const auto fields = SplitCsvLine(line);
            if (sameMac(fields.at(kProjMac), mac)) {
                // The line keeps every field but its MAC text, trimmed, and
                // the address the search found.
                out.push_back(joinCsvFields({fields.at(kProjName), trimmed(fields.at(kProjMac)), ip,
                                             fields.at(kProjPassword), fields.at(kProjGroup), fields.at(kProjMailFlag),
                                             fields.at(kProjSource), fields.at(kProjTheftFlag)}));
                matched = true;
                restoreFoundRow(n);
                st.ProjInfoTbl[static_cast<std::size_t>(n)].cur.lineColor = kBlack;
            } else {
                out.push_back(line);
            }
            ++n;
        }
    } catch (const std::exception&) {
        showErrorMain();
        return true;
    }

    total = overflow ? n + 1 : n;
    if (!matched) {
        ++total;
        if (n < kMaxLines) {
            // No name, password or group; e-mail off, found by the search,
            // theft check on.
            std::string line = ",";
            line += joinCsvFields({mac, ip, "", "", "0", "1", "1"});
            out.push_back(std::move(line));
            ProjState& cur = st.ProjInfoTbl[static_cast<std::size_t>(n)].cur;
            cur.power = cur.input = cur.mute = cur.lampState = ST_NOT_READY;
            cur.lampTime.clear();
            cur.lineColor = kBlack;
        }
    }
    if (overflow)
        return true;
    if (const DataFileResult written = writeDataLines(kProjMergeKind, read.lines.size(), out); !written.ok()) {
        showStartOrSearchRewriteFailure(written);
        return true;
    }
    return false;
}

void runProjectorSearch(const std::function<void()>& refreshProjList)
{
    OperationOptions options;
    options.pauseTimer = true;
    options.disableExit = true;
    // "Done" only when the search got to its end: a failure leaves the
    // status bar as it was, never on the success text.
    options.showDone = false;
    OperationFrame frame(options);
    if (!frame)
        return;
    // Each device's merge needs the same copy of the projector file: what
    // stands in its way is told once a search.
    const CopyMessageOnce copyMessageOnce;

    // Any failure ends the work here; the frame restores the idle state.
    try {
        ConsoleState& st = state();
        const BeamwireApi& api = beamwireApi();
        if (!api.setDataXportInfo || !api.searchProjector || !api.getDataXportInfo)
            return;
        for (XportEntry& entry : st.xportInfo.entries) {
            std::memset(entry.mac, 0, sizeof entry.mac);
            std::memset(entry.ipText, 0, sizeof entry.ipText);
        }
        initLampChkList(st.LampChkList);
        api.setDataXportInfo(&st.xportInfo);
        mainWindow().setStatusText(pickLang(settings().LangKind, kSearchingJp, kSearchingEn));

        std::int32_t found = 0;
        // The search listens for seconds per interface: off the window's thread.
        const std::int32_t searchTime = settings().SearchTime;
        runOffWindowThread([&] { api.searchProjector(searchTime, &found); });
        mainWindow().processPendingEvents();
        // Told once, whatever the search found: the ranges it did not read
        // may be where the missing projectors are.
        if (const auto notRead = rangesNotReadMessage(settings().LangKind))
            showMessageBox(*notRead, kMbOk, kAppTitle);
        api.getDataXportInfo(&st.xportInfo);

        const int rows = registeredRows();
        for (int r = 0; r < rows; ++r) {
            ProjInfo& info = st.ProjInfoTbl[static_cast<std::size_t>(r)];
            st.PrevStateBak[static_cast<std::size_t>(r)] = info.prev;
            st.CurStateBak[static_cast<std::size_t>(r)] = info.cur;
            for (ProjState* s : {&info.prev, &info.cur}) {
                s->power = s->input = s->mute = s->lampState = ST_NO_ANSWER;
                s->lampTime.clear();
            }
            info.cur.lineColor = kWhite;
        }

        const int count = std::clamp<int>(st.xportInfo.count, 0, BW_MAX_DEVICES);
        bool beyondLimit = found > kMaxLines;
        for (int d = 0; d < count; ++d) {
            std::int32_t total = 0;
            UpdateProjSetting(d, total);
            if (refreshProjList)
                refreshProjList();
            if (total > kMaxLines)
                beyondLimit = true;
        }
        if (beyondLimit)
            AddErrorMessageNoProj(RMSG_TOO_MANY);
        if (count == 0 && refreshProjList)
            refreshProjList();
        mainWindow().setStatusText(pickLang(settings().LangKind, kDoneJp, kDoneEn));
    } catch (const std::exception&) {
        // The search ends at once without a message; merges already made stay
        // in the projector file and the frame restores the idle state.
    }
}

} // namespace vanta
