/*
 * Shows a cassette deck with its buttons, counter and list of WAV files. A timer passes the state
 * of the machine's motor bit to the tape deck object, then copies the counter and reel position
 * back into the widgets. Button presses and chosen files go through MachineController, which works
 * on that same deck object. After a press or a choice from the list the keyboard focus returns to
 * the main window's picture.
 */
#include "gui/TapeWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/Machine.h"
#include "gui/MachineController.h"
#include "gui/MainWindow.h"
#include "gui/AppWindows.h"

namespace lumidrax {

namespace {

constexpr int kReelSize = 52;
constexpr int kTimer1Ms = 10;

// Reel picture k: a hub with three spokes turned by k fifths of a third of
// a turn, so pictures 0 and 5 look alike and the set loops.
QPixmap DrawReel(int picture) {
    QPixmap reel(kReelSize, kReelSize);
    reel.fill(Qt::transparent);
    QPainter p(&reel);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kReelSize / 2.0, kReelSize / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 45, 30));  // the wound tape
    p.drawEllipse(centre, kReelSize / 2.0 - 1, kReelSize / 2.0 - 1);
    p.setBrush(QColor(235, 235, 228));  // the hub
    p.drawEllipse(centre, 12, 12);
    // With the origin moved to the centre, the rotation turns the spokes about the hub.
    p.translate(centre);
    // A fifth of 120 degrees is 24, so picture 2 is turned by 48 degrees and picture 5 by 120,
    // which three equal spokes make look like 0.
    p.rotate(picture * 24.0);
    p.setBrush(QColor(40, 40, 40));
    for (int spoke = 0; spoke < 3; ++spoke) {
        p.drawRect(QRectF(-2, 4, 4, 8));
        p.rotate(120);
    }
    p.drawEllipse(QPointF(0, 0), 4, 4);
    return reel;
}

}  // namespace

// DrawReel's step of 24 degrees also depends on this number: with another count the first and last
// pictures would no longer match.
static_assert(TapeDeck::kReelPictures == 6, "TapeDeckView keeps six reel pictures");

TapeDeckView::TapeDeckView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    // The reels are drawn once here, so a repaint only copies pixmaps.
    for (int k = 0; k < TapeDeck::kReelPictures; ++k) reels_[k] = DrawReel(k);
}

void TapeDeckView::SetLabel(const QString& label) {
    label_ = label;
    update();
}

void TapeDeckView::SetReelPicture(int picture) {
    // Tick calls this every 10 ms, so the deck is repainted only when the picture changes.
    if (picture == picture_) return;
    picture_ = picture;
    update();
}

void TapeDeckView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The deck's body and its label.
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(58, 58, 62));
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 8, 8);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(11);
    p.setFont(font);
    p.setPen(QColor(230, 200, 90));
    p.drawText(QRectF(12, 4, kWidth - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, label_);

    // The cassette: shell, paper label, window and the two reels in it.
    const QRectF shell(30, 30, kWidth - 60, kHeight - 44);
    p.setPen(QPen(QColor(10, 10, 10), 1.5));
    p.setBrush(QColor(28, 28, 30));
    p.drawRoundedRect(shell, 6, 6);
    p.setBrush(QColor(225, 220, 200));
    p.drawRect(shell.adjusted(12, 10, -12, -34));
    p.setBrush(QColor(200, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(shell.left() + 12, shell.top() + 22, shell.width() - 24, 6));
    // The window is 60 high for a reel of 52, which leaves 4 above and below when the reels are
    // drawn 4 under its top.
    const QRectF window(shell.left() + 34, shell.top() + 36, shell.width() - 68, kReelSize + 8);
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.setBrush(QColor(150, 160, 170, 200));
    p.drawRoundedRect(window, 10, 10);
    // picture_ is used as an index without a check, so SetReelPicture must be given 0 to 5.
    const QPixmap& reel = reels_[picture_];
    p.drawPixmap(QPointF(window.left() + 6, window.top() + 4), reel);
    p.drawPixmap(QPointF(window.right() - 6 - kReelSize, window.top() + 4), reel);
    // The trapezoid at the bottom edge where the heads meet the tape.
    QPainterPath heads;
    heads.moveTo(shell.left() + 50, shell.bottom());
    heads.lineTo(shell.left() + 62, shell.bottom() - 14);
    heads.lineTo(shell.right() - 62, shell.bottom() - 14);
    heads.lineTo(shell.right() - 50, shell.bottom());
    p.setBrush(QColor(45, 45, 48));
    p.drawPath(heads);
}

TapeWindow::TapeWindow(MachineController& controller, AppWindows& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller), m_(controller.machine()), windows_(windows) {
    setObjectName("TTape");
    setWindowTitle(tr("TAPE"));
    auto* layout = new QVBoxLayout(this);
    deck_ = new TapeDeckView(this);
    layout->addWidget(deck_, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    // Record (does nothing), rewind, play, fast forward, and the tape list.
    const char* captions[] = {"\u25CF", "\u25C0\u25C0", "\u25B6", "\u25B6\u25B6", "\u23CF"};
    for (int k = 0; k < 5; ++k) {
        buttons_[k] = new QPushButton(QString::fromUtf8(captions[k]), this);
        buttons_[k]->setObjectName(QString("Command%1").arg(k + 1));
        buttons_[k]->setFixedWidth(44);
        // k is captured by value, so each button keeps its own index, 0 to 4, while the object
        // names count from Command1.
        connect(buttons_[k], &QPushButton::clicked, this, [this, k] { Press(k); });
        row->addWidget(buttons_[k]);
    }
    row->addStretch();
    counter_ = new QLabel(QString::fromStdString(tapeDeck_.CounterText()), this);
    counter_->setObjectName("Label1");
    counter_->setFrameShape(QFrame::Panel);
    counter_->setFrameShadow(QFrame::Sunken);
    QFont digits("monospace");
    digits.setStyleHint(QFont::TypeWriter);
    digits.setPointSize(12);
    counter_->setFont(digits);
    row->addWidget(counter_);
    layout->addLayout(row);

    files_ = new QListWidget(this);
    files_->setObjectName("File1");
    files_->setFixedHeight(110);
    files_->hide();
    connect(files_, &QListWidget::itemDoubleClicked, this, &TapeWindow::Load);
    layout->addWidget(files_);
    // The window follows its contents, growing when the file list is shown and shrinking when it
    // is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, &TapeWindow::Tick);
    // Nothing in this class stops the timer, so the counter goes on while the window is closed.
    timer1_->start(kTimer1Ms);
}

void TapeWindow::Tick() {
    // The deck has to take its tick first, because the counter text and reel picture are read from
    // it afterwards.
    tapeDeck_.TimerTick(m_.IoPorts[0x05] & Tape::kMotorBit);
    counter_->setText(QString::fromStdString(tapeDeck_.CounterText()));
    deck_->SetReelPicture(tapeDeck_.ReelPicture());
}

void TapeWindow::Press(int index) {
    // TapeButton returns true when the press calls for the list of tapes.
    if (controller_.TapeButton(tapeDeck_, index)) ShowFiles();
    FocusPicture();
}

// The list is read afresh each time, so new files and a changed working folder show up. QDir
// matches the pattern without regard to case, so TAPE.WAV is listed too.
void TapeWindow::ShowFiles() {
    files_->clear();
    const QDir folder(QFile::decodeName(m_.WorkingDir.c_str()));  // "" is the current folder
    files_->addItems(folder.entryList({"*.wav"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    files_->show();
}

void TapeWindow::Load(QListWidgetItem* item) {
    // The item holds the bare file name without its folder, and that is what LoadFile passes on.
    LoadFile(QFile::encodeName(item->text()).toStdString());
    files_->hide();
    FocusPicture();
}

// Serves both this window's list and files opened from the main window. The label shows the last
// part of the path that LoadTapeFromList returns, not of the one passed in.
void TapeWindow::LoadFile(const std::filesystem::path& file) {
    const std::filesystem::path label = controller_.LoadTapeFromList(tapeDeck_, file.string());
    deck_->SetLabel(QFile::decodeName(label.filename().c_str()));
}

void TapeWindow::FocusPicture() {
    // The screen pointer may still be null, and then the focus stays where it is.
    if (!windows_.screen) return;
    windows_.screen->activateWindow();
    windows_.screen->Picture()->setFocus();
}

}  // namespace lumidrax
