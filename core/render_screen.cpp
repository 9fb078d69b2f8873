#include "core/Machine.h"

namespace lumidrax {

Video::ChangedLines Machine::RenderScreen() {
    // Port 0x0F bits 4-5 choose the video page the CRTC displays.
    const Video::Page page(&MemoryImage[kVideoPageBase[(IoPorts[0x0F] >> 4) & 3]], Video::kPageBytes);
    return video.Render(page, IoPorts, CrtcRegs, {.basic22 = options.Basic22, .noise = options.ScreenNoise});
}

}  // namespace lumidrax
