// UTF-8 texts of the console to and from Qt's strings, for every window of
// the console (header only: it needs Qt's core and nothing of this library).
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vanta {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ss(const QString& text)
{
    return text.toStdString();
}

} // namespace vanta
