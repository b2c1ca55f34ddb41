#include "console/main/device_lists.h"

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_file_rewrite.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "console/main/main_texts.h"
#include "platform/codepage.h"
#include "platform/file_fields.h"
#include "platform/product.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vanta {

namespace {

// Copies a text into a fixed field, always NUL-terminated: a longer text is cut.
template <std::size_t N> void copyField(char (&field)[N], const std::string& utf8)
{
    const std::string bytes = platform::utf8ToCp932(utf8).value_or(utf8);
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N - 1));
}

void handOver(const XportInfo& xport)
{
    if (auto* fn = beamwireApi().setDataXportInfo)
        fn(&xport);
}

} // namespace

void forEachProjectorLine(const std::function<bool(int row, const std::vector<std::string>& fields)>& visit)
{
    const DataLines read = readDataLines(kProjTableKind);
    if (!read.ok())
        throw std::runtime_error("projector file unreadable");
    for (std::size_t row = 0; row < read.lines.size(); ++row) {
        if (!visit(static_cast<int>(row), SplitCsvLine(read.lines[row])))
            return;
    }
}

void clearRunBlocks(XportInfo& xport, IssueList& issues, int mode)
{
    std::memset(&xport, 0, sizeof xport);
    std::memset(&issues, 0, sizeof issues);
    issues.mode = mode;
}

void fillDeviceEntry(XportInfo& xport, IssueList& issues, int j, const std::vector<std::string>& fields, int row)
{
    if (j < 0 || j >= BW_MAX_DEVICES)
        throw std::out_of_range("device list full");
    const std::string& mac = fields.at(filefields::kProjMac);
    const std::string& ip = fields.at(filefields::kProjIp);

    XportEntry& dev = xport.entries[j];
    copyField(dev.mac, mac);
    copyField(dev.ipText, libraryIpText(ip));
    auto* toInt = beamwireApi().cngIpStrToInt;
    dev.ip = toInt ? toInt(dev.ipText) : 0;

    IssueEntry& entry = issues.entries[j];
    entry.number = row + 1;
    entry.xportIndex = j;
    std::int32_t status = 0;
    if (!findLastStatus(dev.mac, status))
        status = 0;
    entry.status = status;
    entry.newSystem = -1;
}

bool SetAllProjInfo()
{
    ConsoleState& st = state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    if (!fileExists(kProjSettingFile))
        return true;
    xport.count = 0;
    issues.count = 0;
    issues.next = 0;
    issues.mode = ISSUE_MODE_STATUS;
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
        // The lines before the damaged one stay in the lists; the library gets
        // exactly those devices, so no entry of the run that follows addresses
        // a device of an earlier build.
        handOver(xport);
        showErrorMain();
        return false;
    }
    handOver(xport);
    return xport.count == 0;
}

bool ChkSelectProjList(const std::vector<std::string>& selectedMacs)
{
    ConsoleState& st = state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    xport.count = 0;
    issues.next = 0;
    if (selectedMacs.empty())
        return true; // no run starts; the run list keeps its count
    // Rows that are no longer in the file add nothing: when none is left the
    // run that follows has no entry.
    issues.count = 0;

    const bool haveFile = fileExists(kProjSettingFile);
    for (const std::string& mac : selectedMacs) {
        // SetSelProjInfo: the first line whose MAC field equals the row's MAC
        // text exactly; a row not found (or a damaged line) is left out.
        if (!haveFile)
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
            showErrorMain();
        }
    }
    handOver(xport);
    return false;
}

void SetGroupProjInfo(const GroupScheInfo& group)
{
    ConsoleState& st = state();
    XportInfo& xport = st.xportInfo;
    IssueList& issues = st.issueList;
    clearRunBlocks(xport, issues, 0);
    if (group.Name.empty() || !fileExists(kProjSettingFile)) {
        // Without the projector file no projector belongs to the group: the
        // scheduled command must not go to the devices of an earlier build.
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
        // The group's projectors read before the damaged line still get the
        // command; the library holds exactly them.
        handOver(xport);
        showErrorMain();
        return;
    }
    handOver(xport);
}

} // namespace vanta
