/*
 * Shows two floppy drives and a list of the .dsk files in the working folder, and loads a disk on
 * a double-click. The click goes from Load to LoadFile and on to the controller, whose answer
 * decides whether the name under the drive changes. Loading here names drive A alone; drive B is
 * drawn disabled. The list is read when the window is made and again at each show, so files that
 * came or went while it was hidden are taken into account.
 */
#include "gui/FloppyWindow.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "cards/floppy.h"
#include "core/Machine.h"
#include "gui/MachineController.h"

namespace lumidrax {

// The fixed size lets paintEvent draw from the constants kWidth and kHeight without asking for the
// widget's real size.
FloppyDriveView::FloppyDriveView(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }

// The picture depends on nothing but the enabled state, and Qt repaints a widget when that
// changes, so setEnabled() is enough to turn a drive grey.
void FloppyDriveView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    const QColor body = on ? QColor(214, 206, 186) : QColor(200, 200, 200);
    const QColor dark = on ? QColor(30, 30, 30) : QColor(150, 150, 150);
    p.setPen(QPen(dark, 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 4, 4);
    // The disk slot and the door lever across it.
    p.setBrush(dark);
    p.drawRoundedRect(QRectF(14, 24, kWidth - 28, 8), 3, 3);
    // darker(125) divides the brightness by 1.25, so the lever follows the body's colour in both
    // states.
    p.setBrush(body.darker(125));
    p.drawRoundedRect(QRectF(kWidth / 2.0 - 12, 14, 24, 28), 4, 4);
    // The busy lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(40, 110, 40) : QColor(170, 170, 170));
    p.drawEllipse(QPointF(18, kHeight - 10), 3.5, 3.5);
}

FloppyWindow::FloppyWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()) {
    setObjectName("TFloppy");
    setWindowTitle(tr("Floppy"));
    auto* layout = new QVBoxLayout(this);
    auto* drives = new QGridLayout;
    const char* letters[] = {"A", "B"};
    for (int k = 0; k < 2; ++k) {
        letters_[k] = new QLabel(letters[k], this);
        // Object names count from 1 while the arrays count from 0, so drive A is index 0 and
        // Letter1, Picture1 and Label1.
        letters_[k]->setObjectName(QString("Letter%1").arg(k + 1));
        QFont bold = letters_[k]->font();
        bold.setBold(true);
        bold.setPointSize(14);
        letters_[k]->setFont(bold);
        drives_[k] = new FloppyDriveView(this);
        drives_[k]->setObjectName(QString("Picture%1").arg(k + 1));
        names_[k] = new QLabel("-", this);
        names_[k]->setObjectName(QString("Label%1").arg(k + 1));
        names_[k]->setAlignment(Qt::AlignHCenter);
        names_[k]->setFixedWidth(FloppyDriveView::kWidth);
        // Each drive takes two grid columns, the letter in 2k and the picture with its name in 2k
        // + 1; drive B therefore uses columns 2 and 3.
        drives->addWidget(letters_[k], 0, 2 * k, Qt::AlignVCenter);
        drives->addWidget(drives_[k], 0, 2 * k + 1);
        drives->addWidget(names_[k], 1, 2 * k + 1);
    }
    drives_[1]->setEnabled(false);
    letters_[1]->setEnabled(false);
    layout->addLayout(drives);

    file1_ = new QListWidget(this);
    file1_->setObjectName("File1");
    file1_->setFixedHeight(130);
    connect(file1_, &QListWidget::itemDoubleClicked, this, &FloppyWindow::Load);
    layout->addWidget(file1_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ListFiles();
}

void FloppyWindow::ListFiles() {
    file1_->clear();
    const QDir folder(QFile::decodeName(m_.WorkingDir.c_str()));  // "" is the current folder
    // QDir matches name filters without regard to case unless told otherwise, so GAME.DSK is
    // listed too. The Files filter leaves out a folder whose name ends in .dsk.
    file1_->addItems(folder.entryList({"*.dsk"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FloppyWindow::showEvent(QShowEvent* event) {
    ListFiles();
    QWidget::showEvent(event);
}

// The item holds a bare file name, so the path passed on has no folder part. encodeName() turns
// the text back into the file system's own bytes.
void FloppyWindow::Load(QListWidgetItem* item) { LoadFile(QFile::encodeName(item->text()).toStdString()); }

// Takes a bare name from the list as well as a full path; the label shows the last part either
// way, so /tmp/a.dsk appears as a.dsk.
void FloppyWindow::LoadFile(const std::filesystem::path& file) {
    // The label names the disk in the drive, so it changes only when one was loaded.
    if (controller_.LoadDisk(file)) names_[0]->setText(QFile::decodeName(file.filename().c_str()));
}

}  // namespace lumidrax
