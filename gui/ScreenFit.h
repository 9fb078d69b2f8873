// A fixed-size window taller or wider than the screen it is shown on: its
// controls sit in a scroll area and the window, still of fixed size, takes
// no more than the screen leaves beside the title bar.  Where the screen is
// large enough nothing differs from a plain fixed-size window.
//
//   auto* layout = new QHBoxLayout(ScrollableContent(this));  // in the window's constructor
#pragma once

class QWidget;

namespace lumidrax {

// The widget that holds the window's controls; the window sizes itself
// whenever it is shown.
QWidget* ScrollableContent(QWidget* window);

}  // namespace lumidrax
