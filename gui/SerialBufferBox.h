// The buffer boxes of the two serial windows, LUMIDRAX's "Serial Port" and
// ORVELserial's "ORVELUART": read-only, the terminal font, the vertical
// scroll bar always on, showing serial bytes (code page 852) with the caret
// at the end.
#pragma once

#include <string_view>

class QBoxLayout;
class QPlainTextEdit;
class QWidget;

namespace lumidrax {

struct SerialBufferBoxes {
    QPlainTextEdit* out;  // Text1, under "Buffer out:"
    QPlainTextEdit* in;   // Text2, under "Buffer in: "
};
// Adds both labelled boxes to the window's layout.
SerialBufferBoxes AddSerialBufferBoxes(QBoxLayout* layout, int height, QWidget* parent);
void ShowSerialBytes(QPlainTextEdit* box, std::string_view bytes);

}  // namespace lumidrax
