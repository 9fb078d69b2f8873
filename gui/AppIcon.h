// The icon of LUMIDRAX's windows, drawn by the program itself.
#pragma once

#include <QIcon>

namespace lumidrax {

QIcon LumidraxIcon();

}  // namespace lumidrax
