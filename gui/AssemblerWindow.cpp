/*
 * Builds the assembler window and links its editor, file list and number converter to the machine
 * through the controller. Source text is typed or comes in through OpenFile, goes to the
 * controller's Assemble, and leaves through Save under the name in fileName_. The outcome of
 * assembling comes back as a number in size_, or as a marked line and a message box. The file list
 * is a snapshot, read when the window is made and again after Save, so files added by other means
 * show up only at the next RefreshFiles.
 */
#include "gui/AssemblerWindow.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/Machine.h"
#include "core/file_io.h"
#include "files/file_panel.h"
#include "files/save_file.h"
#include "gui/MachineController.h"
#include "gui/qt_text.h"
#include "tools/assembler.h"

namespace lumidrax {

namespace {

// Gives Qt text as the UTF-8 bytes the non-Qt functions are called with; Text() goes the other
// way. A letter outside ASCII takes more than one byte, so positions in the two forms do not
// match.
std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

// Most widgets and inner layouts are made here without a parent. They become the window's own when
// body is added to top, the layout installed on this window, so a widget left out of that chain
// would need a parent of its own, as help_ has.
AssemblerWindow::AssemblerWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller), m_(controller.machine()) {
    setObjectName("asse");
    setWindowTitle(tr("Assembler"));

    editor_ = new QPlainTextEdit;
    editor_->setObjectName("Text1");
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The line in error stays marked while the message box has the focus.
    QPalette palette = editor_->palette();
    // Qt paints a window without the focus from the palette's Inactive group, so the two selection
    // colours are copied there from the Active group.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    editor_->setPalette(palette);

    size_ = new QLabel;
    size_->setObjectName("Size");
    files_ = new QListWidget;
    files_->setObjectName("File1");
    fileName_ = new QLineEdit(kDefaultSourceName);
    fileName_->setObjectName("FileName");
    dec_ = new QLineEdit;
    dec_->setObjectName("dec");
    hex_ = new QLineEdit;
    hex_->setObjectName("hex");

    auto* buttons = new QGridLayout;
    buttons->addWidget(AddButton(QT_TR_NOOP("Assemble"), [this] { Assemble(); }), 0, 0);
    buttons->addWidget(AddButton(QT_TR_NOOP("Clear"), [this] { editor_->clear(); }), 0, 1);
    // RUN only sets PC; the monitor's "Run" starts the machine.
    buttons->addWidget(AddButton(QT_TR_NOOP("RUN"),
                                 [this] {
                                     controller_.RunFromOrigin();
                                     m_.host.MonitorRedraw();
                                 }),
                       1, 0);
    buttons->addWidget(AddButton(QT_TR_NOOP("RESET"),
                                 [this] {
                                     controller_.ResetFromAssembler();
                                     m_.host.MonitorRedraw();
                                 }),
                       1, 1);
    buttons->addWidget(AddButton(QT_TR_NOOP("Ucase"), [this] { ConvertCase(true); }), 2, 0);
    buttons->addWidget(AddButton(QT_TR_NOOP("Lcase"), [this] { ConvertCase(false); }), 2, 1);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(tr("Size:")));
    sizeRow->addWidget(size_, 1);
    auto* converter = new QGridLayout;
    converter->addWidget(new QLabel("dec"), 0, 0);
    converter->addWidget(dec_, 0, 1);
    converter->addWidget(new QLabel("hex"), 1, 0);
    converter->addWidget(hex_, 1, 1);

    auto* side = new QVBoxLayout;
    side->addLayout(buttons);
    side->addLayout(sizeRow);
    side->addWidget(files_, 1);
    side->addWidget(fileName_);
    side->addWidget(AddButton(QT_TR_NOOP("Save"), [this] { Save(); }));
    side->addLayout(converter);

    auto* body = new QHBoxLayout;
    body->addWidget(editor_, 1);
    body->addLayout(side);
    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar;
    QAction* helpItem = menu->addAction(tr("Help"));
    helpItem->setObjectName("Help");
    connect(helpItem, &QAction::triggered, this, &AssemblerWindow::ToggleHelp);
    top->setMenuBar(menu);
    top->addLayout(body);

    // The help text lies over the right part of the window while shown.
    help_ = new QLabel(Text(kAssemblerHelp).remove('\r'), this);
    // The label is in no layout, so nothing sizes it but PlaceHelp. It has to exist before the
    // window gets its first resize event, because resizeEvent places it.
    help_->setObjectName("HelpText");
    help_->setAutoFillBackground(true);
    help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help_->setMargin(8);
    help_->hide();

    // A single click just copies the name into the box that Save reads and leaves the editor's
    // text alone; loading a file takes a double-click.
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fileName_->setText(item->text()); });
    connect(files_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenFile(Utf8(item->text())); });
    // Conversion waits for Enter. setText() does not emit returnPressed, so the two boxes can fill
    // each other without setting off a loop.
    connect(dec_, &QLineEdit::returnPressed, this, [this] {
        const auto conversion = ConvertDecimal(Utf8(dec_->text()));
        dec_->setText(Text(conversion.dec));
        hex_->setText(Text(conversion.hex));
    });
    connect(hex_, &QLineEdit::returnPressed, this,
            [this] { dec_->setText(Text(ConvertHex(Utf8(hex_->text())))); });

    resize(720, 520);
    RefreshFiles();
}

// The untranslated caption doubles as the object name, so a button can be found by the same name
// in any language. Since tr() gets a variable here, callers wrap captions in QT_TR_NOOP to let
// Qt's translation tools find them.
QPushButton* AssemblerWindow::AddButton(const char* caption, std::function<void()> action) {
    auto* button = new QPushButton(tr(caption));
    button->setObjectName(caption);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

// Success shows the assembler's Location and ends here. A failure leaves size_ at its previous
// value, marks the line if one is known, and then shows the assembler's own message. With no
// message, a failure in pass 1 gets the fixed kPrecompError text, and one in another pass shows no
// box.
void AssemblerWindow::Assemble() {
    const auto result = controller_.Assemble(Utf8(editor_->toPlainText()));
    if (result.ok) {
        size_->setText(QString::number(controller_.assembler().Location));
        return;
    }
    // failedLine counts from 0, as Qt's text blocks do, so 4 marks the fifth line; a negative
    // value means there is no line to mark.
    if (result.failedLine >= 0) {
        QTextCursor line(editor_->document()->findBlockByNumber(result.failedLine));
        // The cursor starts at the beginning of the block, and KeepAnchor leaves the anchor there,
        // so the whole line becomes the selection.
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor_->setTextCursor(line);
        editor_->setFocus();
    }
    if (!result.message.empty())
        m_.host.ShowMessage(result.message, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    else if (result.pass == 1)
        m_.host.ShowMessage(kPrecompError, kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

void AssemblerWindow::Save() {
    // SourceForFile is the counterpart of SourceForEditor in OpenFile; text must go through the
    // matching one in each direction. The result is kept in a local because SaveUserFile gets a
    // bare pointer into it.
    const std::string text = SourceForFile(Utf8(editor_->toPlainText()));
    SaveUserFile(m_, Utf8(fileName_->text()), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The name may be new to the folder, so the list is read again.
    RefreshFiles();
}

void AssemblerWindow::RefreshFiles() {
    files_->clear();
    for (const auto& name : ListPanelFiles(m_.WorkingDir, "*.asm")) files_->addItem(Text(name));
}

void AssemblerWindow::OpenFile(const std::string& name) {
    // A result that fills the whole limit is refused too, because a file of just that size cannot
    // be told from a longer one that was cut; the longest source accepted is one byte shorter. On
    // refusal the editor and the file name stay as they were.
    const auto bytes = ReadFileBytes(m_.Resolve(name), kMaxSourceBytes);
    if (!bytes || bytes->size() >= kMaxSourceBytes) {  // never half a file, which Save would then cut
        const std::string why = bytes ? std::string(" ") + kSourceTooLarge : "";
        m_.host.ShowMessage(name + " could not be read." + why, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    editor_->setPlainText(Text(SourceForEditor(std::string(bytes->begin(), bytes->end()))));
    fileName_->setText(Text(name));
}

// Placing comes before showing so that the label appears at the right size, and raise() keeps it
// above the widgets it covers.
void AssemblerWindow::ToggleHelp() {
    PlaceHelp();
    help_->setVisible(!help_->isVisible());
    help_->raise();
}

// The width is what remains after the left half, so no gap is left at an odd size: at 721 the
// label starts at 360 and is 361 wide.
void AssemblerWindow::PlaceHelp() { help_->setGeometry(width() / 2, 0, width() - width() / 2, height()); }

void AssemblerWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    PlaceHelp();
}

// Changes the whole text, comments and quoted strings included. setPlainText() starts the document
// afresh, so the undo history is dropped and the cursor returns to the start.
void AssemblerWindow::ConvertCase(bool upper) {
    const QString text = editor_->toPlainText();
    editor_->setPlainText(upper ? text.toUpper() : text.toLower());
}

}  // namespace lumidrax
