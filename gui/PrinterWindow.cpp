#include "gui/PrinterWindow.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Machine.h"
#include "gui/MachineController.h"
#include "machine/oem_text.h"

namespace lumidrax {

namespace {
constexpr int kCollectMs = 50;
}  // namespace

// "terminal" where it is installed; else the system's fixed font, and where
// that comes out proportional (a fontconfig alias may point anywhere) the
// first fixed-pitch family installed.
QFont TerminalFont(bool bold) {
    const auto fixedPitch = [](const QFont& font) { return QFontInfo(font).fixedPitch(); };
    QFont font("terminal", 9, bold ? QFont::Bold : QFont::Normal);
    if (QFontInfo(font).family().compare("terminal", Qt::CaseInsensitive) == 0 && fixedPitch(font)) return font;
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    font.setBold(bold);
    if (fixedPitch(font)) return font;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        font.setFamilies({family});
        if (fixedPitch(font)) return font;
    }
    return font;
}

// A fixed single border: a title and a close button, no minimise or maximise.
PrinterWindow::PrinterWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()) {
    setObjectName("TPrint");
    setWindowTitle(tr("Printer"));
    auto* layout = new QVBoxLayout(this);
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName("Text1");
    text1_->setFont(TerminalFont(true));
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setFixedSize(560, 360);
    layout->addWidget(text1_);
    auto* row = new QHBoxLayout;
    print_ = new QPushButton(tr("Print"), this);
    print_->setObjectName("Command1");
    clear_ = new QPushButton(tr("Clear"), this);
    clear_->setObjectName("Command2");
    row->addWidget(print_);
    row->addWidget(clear_);
    row->addStretch();
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(print_, &QPushButton::clicked, this, &PrinterWindow::Print);
    connect(clear_, &QPushButton::clicked, this, &PrinterWindow::Clear);

    collectTimer_ = new QTimer(this);
    connect(collectTimer_, &QTimer::timeout, this, &PrinterWindow::Collect);
    collectTimer_->start(kCollectMs);
}

void PrinterWindow::Collect() {
    const std::string& printed = m_.printer.Text;
    if (printed.size() < collected_) collected_ = 0;
    if (printed.size() == collected_) return;
    const std::string shown = OemToUtf8(std::string_view(printed).substr(collected_));
    collected_ = printed.size();
    text1_->moveCursor(QTextCursor::End);
    text1_->insertPlainText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    text1_->moveCursor(QTextCursor::End);
}

void PrinterWindow::Print() {
    Collect();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        m_.host.ShowMessage("There is no default printer.", "Printer", MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    PrintTo(printer);
}

void PrinterWindow::PrintTo(QPrinter& printer) const {
    QTextDocument document;
    document.setDefaultFont(TerminalFont(false));
    document.setPlainText(text1_->toPlainText());
    document.print(&printer);
}

void PrinterWindow::Clear() {
    text1_->clear();
    controller_.ClearPrinter();
    collected_ = 0;
}

}  // namespace lumidrax
