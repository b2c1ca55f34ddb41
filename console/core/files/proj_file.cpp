#include "console/core/files/proj_file.h"

#include "console/core/colours.h"
#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/secret_box.h"
#include "platform/ipv4_text.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>

namespace vanta {
namespace {

constexpr const char* kSourceByHand = "0";

// A line that cannot be sealed stops the whole rewrite; the file stays.
class SealFailed : public std::runtime_error {
public:
    SealFailed() : std::runtime_error("password cannot be sealed") {}
};

std::string builtLine(const std::vector<std::string>& fields)
{
    auto line = MakeProjLine(fields);
    if (!line)
        throw SealFailed();
    return std::move(*line);
}

// The key field of a line; a line too short to hold it is damaged.
const std::string& keyField(const std::vector<std::string>& fields, std::size_t field)
{
    return fields.at(field);
}

// Rebuilds every line whose field `keyNo` passes `matches` with `value` in
// field `field` and the other fields as read.
DataFileResult setFieldWhere(std::size_t keyNo, std::size_t field, const std::string& value,
                             const std::function<bool(const std::string&)>& matches)
{
    if (field >= filefields::kProjFields)
        return {};
    return rewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
        if (!matches(keyField(fields, keyNo)))
            return LineChange::keep();
        std::vector<std::string> changed = fields;
        changed.at(field) = value;
        return LineChange::replace(builtLine(changed));
    });
}

// True when a line other than the one registered under `ownMac` has a field
// `field` that `same` finds equal to the typed value. A file that cannot be
// read counts as no duplicate: the write that follows fails on it.
template <class Same> bool otherLineHolds(std::size_t field, const std::string& ownMac, Same same)
{
    bool found = false;
    findDataLines(kProjSettingKind, [&](const std::vector<std::string>& fields) {
        if (found || fields.size() <= std::max(field, filefields::kProjMac))
            return false;
        if (!ownMac.empty() && fields[filefields::kProjMac] == ownMac)
            return false;
        found = same(fields[field]);
        return found;
    });
    return found;
}

bool isProjectorRow(int row)
{
    return row >= 0 && row < kMaxProjectors;
}

} // namespace

std::optional<std::string> sealPasswordField(const std::string& field)
{
    if (field.empty() || SecretBox::isProtected(field))
        return field;
    return secretBox().protect(field);
}

std::optional<std::string> MakeProjLine(const std::vector<std::string>& fields)
{
    std::vector<std::string> line(fields.begin(), fields.begin() + std::min(fields.size(), filefields::kProjFields));
    if (line.size() < filefields::kProjFields)
        throw std::out_of_range("projector line");
    auto password = sealPasswordField(line[filefields::kProjPassword]);
    if (!password)
        return std::nullopt;
    line[filefields::kProjPassword] = std::move(*password);
    return joinCsvFields(line);
}

DataFileResult checkProjRoom()
{
    const DataLines read = readDataLines(kProjSettingKind);
    DataFileResult result;
    switch (read.status) {
    case DataFileStatus::Failed: break;
    case DataFileStatus::Missing: result.status = DataFileStatus::Done; break;
    default:
        result.status =
            read.lines.size() >= static_cast<std::size_t>(kMaxDataLines) ? DataFileStatus::Full : DataFileStatus::Done;
        break;
    }
    return result;
}

DataFileResult findProjLine(const std::string& mac, std::vector<std::string>& fields)
{
    fields.clear();
    DataFileResult result = findDataLines(kProjSettingKind, [&](const std::vector<std::string>& line) {
        if (!fields.empty() || line.size() < filefields::kProjFields || line[filefields::kProjMac] != mac)
            return false;
        fields = line;
        return true;
    });
    if (!result.ok())
        fields.clear();
    return result;
}

bool sameMac(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool projMacTaken(const std::string& mac, const std::string& ownMac)
{
    if (mac.empty())
        return false;
    return otherLineHolds(filefields::kProjMac, ownMac, [&](const std::string& held) { return sameMac(held, mac); });
}

bool projIpTaken(const std::string& ip, const std::string& ownMac)
{
    if (ip.empty())
        return false;
    return otherLineHolds(filefields::kProjIp, ownMac,
                          [&](const std::string& held) { return platform::sameIpv4Address(held, ip); });
}

DataFileResult AddProjSetting(const ProjEntry& entry)
{
    const auto line = MakeProjLine(
        {entry.name, entry.mac, entry.ip, entry.password, entry.group, entry.mail, kSourceByHand, entry.theft});
    if (!line)
        return {};
    const DataFileResult result = appendDataLine(kProjSettingKind, *line);
    // The row starts afresh, in blue, once the line is really there.
    if (result.ok() && !result.rows.empty() && isProjectorRow(result.rows.front())) {
        ProjInfo& info = state().ProjInfoTbl[static_cast<std::size_t>(result.rows.front())];
        info = ProjInfo{ProjState::startValue(), ProjState::startValue()};
        info.cur.lineColor = kBlue;
    }
    return result;
}

DataFileResult SaveProjSetting(const std::string& mac, const std::string& oldIp, const ProjEntry& entry)
{
    const DataFileResult result =
        rewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
            if (keyField(fields, filefields::kProjMac) != mac)
                return LineChange::keep();
            const std::string& source = fields.at(filefields::kProjSource);
            fields.at(filefields::kProjTheftFlag); // a line to rebuild must have all eight fields
            return LineChange::replace(builtLine(
                {entry.name, entry.mac, entry.ip, entry.password, entry.group, entry.mail, source, entry.theft}));
        });
    // The states came from the old address; another form of the same address
    // keeps them.
    if (result.ok() && !platform::sameIpv4Address(entry.ip, oldIp)) {
        for (int row : result.rows) {
            if (!isProjectorRow(row))
                continue;
            ProjState& cur = state().ProjInfoTbl[static_cast<std::size_t>(row)].cur;
            cur.power = cur.input = cur.mute = -1;
        }
    }
    return result;
}

DataFileResult DeleteProjSetting(const std::string& name, const std::string& mac)
{
    const DataFileResult result =
        rewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
            if (keyField(fields, filefields::kProjName) == name && keyField(fields, filefields::kProjMac) == mac)
                return LineChange::drop();
            return LineChange::keep();
        });
    // The tables follow the file only now that it has really changed; from
    // the last row removed up, so each row number still means the old file.
    if (result.ok()) {
        for (auto it = result.rows.rbegin(); it != result.rows.rend(); ++it) {
            delProjInfoRow(*it);
            DelLampChkInfo(*it);
        }
    }
    return result;
}

DataFileResult SetSelProjField(const std::vector<std::string>& macs, std::size_t field, const std::string& value)
{
    return setFieldWhere(filefields::kProjMac, field, value, [&](const std::string& mac) {
        return std::find(macs.begin(), macs.end(), mac) != macs.end();
    });
}

void completeOlderProjFields(std::vector<std::string>& fields)
{
    if (fields.size() == filefields::kProjFieldsOld)
        fields.push_back("1"); // the theft-check flag, on
}

} // namespace vanta
