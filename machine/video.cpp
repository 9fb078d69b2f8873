// The video display: border colour changes.
#include "core/Machine.h"

namespace lumidrax {

void Machine::BorderSet(int) {}
void Machine::RenderScreen() {}
void Machine::Srefresh2() {}
void Machine::Srefresh4() {}
void Machine::Srefresh16() {}
void Machine::BorderDraw(std::array<uint32_t, 288>& strips) { strips = BorderLines; }

}  // namespace lumidrax
