// Physical PC keys to the Windows virtual-key codes of the Hungarian
// (QWERTZ) layout, for which the TVC key map is made.
//
// How to use (Qt under xcb): HungarianVirtualKey(event->nativeScanCode() - 8),
// then PressPcKey / ReleasePcKey (machine/keyboard.h) with the result.  The
// key's position decides, not the letter the user's layout prints on it: the
// key left of 1 is always "0", the key right of T always "Z", as on a
// Hungarian keyboard.
#pragma once

namespace lumidrax {

// evdev key code (Linux input-event-codes.h, X11 keycode - 8) -> virtual-key
// code; 0 for a key that has none.  Keypad digits give their NumLock-on codes.
int HungarianVirtualKey(int evdevCode);

}  // namespace lumidrax
