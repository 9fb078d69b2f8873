// The machine's texts (UTF-8 std::string) as the windows show them.
#pragma once

#include <QString>
#include <string>

namespace lumidrax {

inline QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace lumidrax
