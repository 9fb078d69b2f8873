// A Qt key event as the Windows virtual-key code the keyboard matrix is
// keyed by.  Under X11 the physical key decides (HungarianVirtualKey); where
// the platform gives no scan code (the offscreen platform, tests), the key's
// Qt code stands in, read on a Hungarian or, failing that, a US layout.
#pragma once

class QKeyEvent;

namespace lumidrax {

int VirtualKeyFromEvent(const QKeyEvent& event);

// The Qt key code alone; 0 for a key without a virtual-key code.
int VirtualKeyFromQtKey(int qtKey, bool keypad);

}  // namespace lumidrax
