#pragma once

#include <QString>
#include <string_view>

// The program keeps names and texts as UTF-8 std::string; Qt wants QString.
inline QString qt_text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
