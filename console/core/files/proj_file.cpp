#include "console/core/files/proj_file.h"

#include "console/core/files/csv.h"
#include "console/core/files/secret_box.h"

#include <algorithm>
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
const std::string& keyField(const std::vector<std::string>& fields, int field)
{
    return fields.at(static_cast<std::size_t>(field));
}

// Rebuilds every line whose field `keyNo` passes `matches` with `value` in
// field `field` and the other fields as read.
DataFileResult setFieldWhere(int keyNo, int field, const std::string& value,
                             const std::function<bool(const std::string&)>& matches)
{
    if (field < 0 || field >= kProjFields)
        return {};
    return RewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
        if (!matches(keyField(fields, keyNo)))
            return LineChange::keep();
        std::vector<std::string> changed = fields;
        changed.at(static_cast<std::size_t>(field)) = value;
        return LineChange::replace(builtLine(changed));
    });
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
    std::vector<std::string> line(fields.begin(), fields.begin() + std::min<std::size_t>(fields.size(), kProjFields));
    if (line.size() < static_cast<std::size_t>(kProjFields))
        throw std::out_of_range("projector line");
    auto password = sealPasswordField(line[PROJ_FIELD_PASSWORD]);
    if (!password)
        return std::nullopt;
    line[PROJ_FIELD_PASSWORD] = std::move(*password);
    return JoinCsvFields(line);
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

DataFileResult AddProjSetting(const ProjEntry& entry)
{
    const auto line = MakeProjLine(
        {entry.name, entry.mac, entry.ip, entry.password, entry.group, entry.mail, kSourceByHand, entry.theft});
    if (!line)
        return {};
    return AppendDataLine(kProjSettingKind, *line);
}

DataFileResult SaveProjSetting(const std::string& mac, const ProjEntry& entry)
{
    return RewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
        if (keyField(fields, PROJ_FIELD_MAC) != mac)
            return LineChange::keep();
        const std::string& source = fields.at(PROJ_FIELD_SOURCE);
        fields.at(PROJ_FIELD_THEFT); // a line to rebuild must have all eight fields
        return LineChange::replace(
            builtLine({entry.name, entry.mac, entry.ip, entry.password, entry.group, entry.mail, source, entry.theft}));
    });
}

DataFileResult DeleteProjSetting(const std::string& name, const std::string& mac)
{
    return RewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
        if (keyField(fields, PROJ_FIELD_NAME) == name && keyField(fields, PROJ_FIELD_MAC) == mac)
            return LineChange::drop();
        return LineChange::keep();
    });
}

DataFileResult SetSelProjField(const std::vector<std::string>& macs, int field, const std::string& value)
{
    return setFieldWhere(PROJ_FIELD_MAC, field, value, [&](const std::string& mac) {
        return std::find(macs.begin(), macs.end(), mac) != macs.end();
    });
}

DataFileResult RewriteProjGroup(const std::string& oldGroup, const std::string& newGroup)
{
    return setFieldWhere(PROJ_FIELD_GROUP, PROJ_FIELD_GROUP, newGroup,
                         [&](const std::string& group) { return group == oldGroup; });
}

} // namespace vanta
