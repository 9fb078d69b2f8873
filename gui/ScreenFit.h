// Windows that fit the screen they are shown on.
//
// A fixed-size window taller or wider than its screen: its controls sit in a
// scroll area and the window, still of fixed size, takes no more than the
// screen leaves beside the title bar.  Where the screen is large enough
// nothing differs from a plain fixed-size window.
//
//   auto* layout = new QHBoxLayout(ScrollableContent(this));  // in the window's constructor
//
// A window placed by the program (a position kept from the last run) is
// brought wholly onto the screen it is shown on, at every show:
//
//   KeepOnScreen(window);
//   PlaceBeside(cardWindow, mainWindow);  // not over it, where there is room
#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace lumidrax {

// The widget that holds the window's controls; the window sizes itself
// whenever it is shown.
QWidget* ScrollableContent(QWidget* window);

// What the window manager's title bar and frame add to a window: as reported
// once the window is shown, and never less than a usual title bar and frame.
QSize FrameExtra(const QWidget* window);
// The screen a window frame at this rectangle is shown on: the one under its
// centre, else the nearest one.
QScreen* ScreenFor(const QRect& frame);
// The screen a window is shown on, or will be: where its position puts it.
QScreen* ScreenOf(const QWidget* window);
// A window with a position of its own is moved (and, if resizable, shrunk)
// until its frame lies wholly in its screen's available area; a window the
// window manager places is left to it.
void PlaceOnScreen(QWidget* window);
void KeepOnScreen(QWidget* window);
// Puts the window beside the other one (right, left, below or above it)
// where its screen has room for both side by side, else as close to the
// right of it as the screen allows.
void PlaceBeside(QWidget* window, const QWidget& other);

}  // namespace lumidrax
