// The fields of the console's data files that the console and Watchpost both
// read, numbered from 0 as they stand in a line: ProjSetting.csv (one line per
// registered projector), ScheSetting.csv (one line per group with its weekly
// schedule) and MailSetting.csv (one line of mail settings).
#pragma once

#include <cstddef>

namespace filefields {

// ---- ProjSetting.csv ---------------------------------------------------------

inline constexpr std::size_t kProjName = 0;
inline constexpr std::size_t kProjMac = 1;
inline constexpr std::size_t kProjIp = 2;
inline constexpr std::size_t kProjPassword = 3;  // stored protected
inline constexpr std::size_t kProjGroup = 4;     // empty: no group
inline constexpr std::size_t kProjMailFlag = 5;  // "1" on, "0" off
inline constexpr std::size_t kProjSource = 6;    // "0" added by hand, "1" found by the search
inline constexpr std::size_t kProjTheftFlag = 7; // "1" on, "0" off
// Fields of a line; a line of the older form lacks the theft-check flag.
inline constexpr std::size_t kProjFields = 8;
inline constexpr std::size_t kProjFieldsOld = 7;

// ---- ScheSetting.csv -----------------------------------------------------------

inline constexpr std::size_t kScheGroupName = 0;
// Then six fields per weekday, Sunday (0) first: scheField(day, kScheOnHour)...
inline constexpr std::size_t kScheOnHour = 1;
inline constexpr std::size_t kScheOnMinute = 2;
inline constexpr std::size_t kScheOnEnable = 3;
inline constexpr std::size_t kScheOffHour = 4;
inline constexpr std::size_t kScheOffMinute = 5;
inline constexpr std::size_t kScheOffEnable = 6;
inline constexpr std::size_t kScheDayFields = 6;
inline constexpr std::size_t kScheDays = 7;
inline constexpr std::size_t kScheFields = 1 + kScheDays * kScheDayFields;

constexpr std::size_t scheField(std::size_t day, std::size_t dayField)
{
    return kScheDayFields * day + dayField;
}

// ---- MailSetting.csv -----------------------------------------------------------

inline constexpr std::size_t kMailServer = 0;
inline constexpr std::size_t kMailSender = 1;
inline constexpr std::size_t kMailSubject = 2;
inline constexpr std::size_t kMailFirstRecipient = 3;
inline constexpr std::size_t kMailRecipients = 3;
inline constexpr std::size_t kMailFields = kMailFirstRecipient + kMailRecipients;

} // namespace filefields
