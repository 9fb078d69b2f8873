#include "gui/SerialBufferBox.h"

#include <QPlainTextEdit>
#include <string>

#include "cards/printer.h"
#include "gui/TPrint.h"

namespace lumidrax {

QPlainTextEdit* SerialBufferBox(const char* name, int height, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(TerminalFont(true));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedSize(420, height);
    return box;
}

void ShowSerialBytes(QPlainTextEdit* box, std::string_view bytes) {
    const std::string shown = OemToUtf8(bytes);
    box->setPlainText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    box->moveCursor(QTextCursor::End);
}

}  // namespace lumidrax
