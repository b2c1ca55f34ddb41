#include "console/main/device_lists.h"

#include "console/core/beamwire_api.h"
#include "console/core/console_state.h"
#include "console/core/csv.h"
#include "console/core/settings.h"
#include "console/core/ui_services.h"
#include "console/main/main_texts.h"
#include "platform/codepage.h"
#include "platform/product.h"
#include "watch/common/file_fields.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace mainwin {

namespace {

constexpr int kMaxLinesRead = 201; // rows 0 to 200

// Copies a text into a fixed field, always NUL-terminated: a longer text is cut.
template <std::size_t N>
void copyField(char (&field)[N], const std::string& utf8)
{
    const std::string bytes = platform::utf8ToCp932(utf8).value_or(utf8);
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N - 1));
}

void handOver(const XportInfo& xport)
{
    if (auto* fn = vanta::beamwireApi().setDataXportInfo)
        fn(&xport);
}

void showError()
{
    vanta::showMessageBox(std::string(errorText(vanta::settings().LangKind)), vanta::kMbOk,
                          std::string(platform::kProductName.view()));
}

} // namespace

void forEachProjectorLine(
    const std::function<bool(int row, const std::vector<std::string>& fields)>& visit)
{
    const auto lines = vanta::ReadTextLines(vanta::kProjSettingFile);
    if (!lines)
        throw std::runtime_error("projector file unreadable");
    const int limit = std::min<int>(static_cast<int>(lines->size()), kMaxLinesRead);
    for (int row = 0; row < limit; ++row) {
        const std::string& line = (*lines)[static_cast<std::size_t>(row)];
        if (line.empty() || !visit(row, vanta::SplitCsvLine(line)))
            return;
    }
}

void clearRunBlocks(XportInfo& xport, IssueList& issues, int mode)
{
    std::memset(&xport, 0, sizeof xport);
    std::memset(&issues, 0, sizeof issues);
    issues.mode = mode;
}

void fillDeviceEntry(XportInfo& xport, IssueList& issues, int j,
                     const std::vector<std::string>& fields, int row)
{
    if (j < 0 || j >= BW_MAX_DEVICES)
        throw std::out_of_range("device list full");
    const std::string& mac = fields.at(filefields::kProjMac);
    const std::string& ip = fields.at(filefields::kProjIp);

    XportEntry& dev = xport.entries[j];
    copyField(dev.mac, mac);
    copyField(dev.ipText, ip);
    auto* toInt = vanta::beamwireApi().cngIpStrToInt;
    dev.ip = toInt ? toInt(dev.ipText) : 0;

    IssueEntry& entry = issues.entries[j];
    entry.number = row + 1;
    entry.xportIndex = j;
    std::int32_t status = 0;
    if (!vanta::FindLastStatus(dev.mac, status))
        status = 0;
    entry.status = status;
    entry.newSystem = -1;
}

bool SetAllProjInfo()
{
    vanta::ConsoleState& st = vanta::state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    clearRunBlocks(xport, issues, ISSUE_MODE_STATUS);
    if (!vanta::FileExists(vanta::kProjSettingFile))
        return true;
    try {
        forEachProjectorLine([&](int row, const std::vector<std::string>& fields) {
            if (row >= BW_MAX_DEVICES)
                return false;
            fillDeviceEntry(xport, issues, row, fields, row);
            xport.count = row + 1;
            issues.count = xport.count;
            return true;
        });
    } catch (const std::exception&) {
        // A half-built list must not go out with the library still holding the
        // previous devices: the run that follows gets no entry at all.
        clearRunBlocks(xport, issues, ISSUE_MODE_STATUS);
        handOver(xport);
        showError();
        return false;
    }
    handOver(xport);
    return xport.count == 0;
}

bool ChkSelectProjList(const std::vector<std::string>& selectedMacs)
{
    vanta::ConsoleState& st = vanta::state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    const int mode = issues.mode;
    clearRunBlocks(xport, issues, mode);
    if (selectedMacs.empty())
        return true;

    const bool fileExists = vanta::FileExists(vanta::kProjSettingFile);
    for (const std::string& mac : selectedMacs) {
        // SetSelProjInfo: the first line whose MAC field equals the row's MAC
        // text exactly; a row not found (or a damaged line) is left out.
        if (!fileExists)
            continue;
        try {
            forEachProjectorLine([&](int row, const std::vector<std::string>& fields) {
                if (fields.at(filefields::kProjMac) != mac)
                    return true;
                const int j = xport.count;
                fillDeviceEntry(xport, issues, j, fields, row);
                xport.count = j + 1;
                issues.count = j + 1;
                return false;
            });
        } catch (const std::exception&) {
            showError();
        }
    }
    handOver(xport);
    return false;
}

void SetGroupProjInfo(const vanta::GroupScheInfo& group)
{
    vanta::ConsoleState& st = vanta::state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    clearRunBlocks(xport, issues, 0);
    if (group.Name.empty() || !vanta::FileExists(vanta::kProjSettingFile)) {
        handOver(xport);
        return;
    }
    try {
        forEachProjectorLine([&](int row, const std::vector<std::string>& fields) {
            if (fields.at(filefields::kProjGroup) != group.Name)
                return true;
            const int j = xport.count;
            fillDeviceEntry(xport, issues, j, fields, row);
            // The schedule's runs start from a clean entry: no preset status.
            issues.entries[j].status = 0;
            xport.count = j + 1;
            issues.count = j + 1;
            return xport.count < BW_MAX_DEVICES;
        });
    } catch (const std::exception&) {
        clearRunBlocks(xport, issues, 0);
        handOver(xport);
        showError();
        return;
    }
    handOver(xport);
}

} // namespace mainwin
