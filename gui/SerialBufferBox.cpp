/*
 * Builds the labelled text boxes for outgoing and incoming serial data, and replaces a box's text
 * with bytes converted to UTF-8.
 */
#include "gui/SerialBufferBox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <string>

#include "gui/PrinterWindow.h"
#include "machine/oem_text.h"

namespace lumidrax {

namespace {
QPlainTextEdit* SerialBufferBox(const char* name, int height, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(TerminalFont(true));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedSize(420, height);
    return box;
}
}  // namespace

// The boxes and labels belong to parent; the returned pointers only refer to them.
SerialBufferBoxes AddSerialBufferBoxes(QBoxLayout* layout, int height, QWidget* parent) {
    const SerialBufferBoxes boxes{SerialBufferBox("Text1", height, parent), SerialBufferBox("Text2", height, parent)};
    layout->addWidget(new QLabel(QCoreApplication::translate("SerialBufferBox", "Buffer out:"), parent));
    layout->addWidget(boxes.out);
    layout->addWidget(new QLabel(QCoreApplication::translate("SerialBufferBox", "Buffer in: "), parent));
    layout->addWidget(boxes.in);
    return boxes;
}

void ShowSerialBytes(QPlainTextEdit* box, std::string_view bytes) {
    const std::string shown = OemToUtf8(bytes);
    // The length is passed along, so a zero byte in the text does not end it early.
    box->setPlainText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    // setPlainText leaves the caret at the start; moving it to the end scrolls the latest bytes
    // into view.
    box->moveCursor(QTextCursor::End);
}

}  // namespace lumidrax
