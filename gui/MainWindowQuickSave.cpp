// The main window's quick saves and screenshots: "Quick save" (F3), "Quick
// load" (F4), the "Slot" menu with each slot's picture and time, and
// "Screenshot" (F12) at the TVC's size or the window's zoom.
#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QStatusBar>
#include <algorithm>
#include <array>
#include <string>

#include "core/Machine.h"
#include "gui/MachineController.h"
#include "gui/MainWindow.h"
#include "gui/qt_text.h"
#include "platform/quick_slot.h"
#include "platform/screenshot_file.h"

namespace lumidrax {

namespace {

constexpr int kSlotIconSize = 48;  // the slot pictures in the "Slot" menu

// Menus draw their icons at the small icon size; the "Slot" menu's are pictures.
class SlotMenuStyle : public QProxyStyle {
   public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return kSlotIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

// "Quick save" (F3), "Quick load" (F4), the "Slot" menu, "Screenshot" (F12)
// and its setting.
void MainWindow::BuildQuickSaveItems(QMenu* file) {
    file->addSeparator();
    ShowKey(AddItem(file, tr("Quick save"), "xQuickSave", [this] { QuickSave(); }), Qt::Key_F3);
    ShowKey(AddItem(file, tr("Quick load"), "xQuickLoad", [this] { QuickLoad(); }), Qt::Key_F4);
    QMenu* slotMenu = file->addMenu(tr("Slot"));
    slotMenu->setObjectName("cSlot");
    auto* style = new SlotMenuStyle;
    style->setParent(slotMenu);
    slotMenu->setStyle(style);
    auto* group = new QActionGroup(this);
    for (int slot = 1; slot <= kQuickSlots; ++slot) {
        const std::string name = "xSlot" + std::to_string(slot);
        QAction* item = AddItem(slotMenu, "", name.c_str(), [this, slot] { SetQuickSlot(slot); });
        item->setCheckable(true);
        group->addAction(item);
        slotItems_[static_cast<size_t>(slot - 1)] = item;
    }
    connect(slotMenu, &QMenu::aboutToShow, this, [this] { RefreshSlotMenu(); });
    RefreshSlotMenu();
    file->addSeparator();
    ShowKey(AddItem(file, tr("Screenshot"), "xScreenshot", [this] { Screenshot(); }), Qt::Key_F12);
    screenshotAtZoom_ = AddItem(file, tr("Screenshot at window zoom"), "xScreenshotZoom", [] {});
    screenshotAtZoom_->setCheckable(true);
}

// Each slot's picture and the time of its snapshot; an empty slot greyed
// (a grey square and "empty"), yet it can be chosen to save into.
void MainWindow::RefreshSlotMenu() {
    for (int slot = 1; slot <= kQuickSlots; ++slot) {
        QAction* item = slotItems_[static_cast<size_t>(slot - 1)];
        item->setChecked(slot == quickSlot_);
        const QString number = QString::number(slot);
        if (!QuickSlotSaved(m_.WorkingDir, slot)) {
            QPixmap grey(kSlotIconSize, kSlotIconSize);
            grey.fill(Qt::lightGray);
            item->setIcon(QIcon(grey));
            item->setText(number + "   " + tr("empty"));
            continue;
        }
        const QFileInfo file(QFile::decodeName(QuickSlotFile(m_.WorkingDir, slot).c_str()));
        item->setText(number + "   " + file.lastModified().toString("yyyy-MM-dd hh:mm:ss"));
        const QPixmap picture(QFile::decodeName(QuickSlotPicture(m_.WorkingDir, slot).c_str()));
        item->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    }
}

void MainWindow::SetQuickSlot(int slot) {
    quickSlot_ = std::clamp(slot, 1, kQuickSlots);
    RefreshSlotMenu();
}

void MainWindow::SetScreenshotAtZoom(bool atZoom) { screenshotAtZoom_->setChecked(atZoom); }
bool MainWindow::ScreenshotAtZoom() const { return screenshotAtZoom_->isChecked(); }

RgbImage MainWindow::ShownImage() const {
    std::array<uint32_t, kBorderStrips> strips{};  // 0x00BBGGRR, as the video unit draws them
    for (size_t k = 0; k < strips.size(); ++k) {
        const QRgb c = shownStrips_[k];
        strips[k] = static_cast<uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }
    return MainWindowImage(m_, &strips);
}

void MainWindow::QuickSave() {
    if (!SaveQuickSlot(m_, quickSlot_, ShownImage())) return;  // it has said why
    statusBar()->showMessage(
        tr("Quick save: slot %1, %2").arg(quickSlot_).arg(Text(QuickSlotName(quickSlot_) + ".tvs")),
        kStatusNoteMs);
    RefreshSlotMenu();
}

void MainWindow::QuickLoad() {
    if (controller_.LoadQuickSlot(quickSlot_) != SlotLoad::Loaded) return;
    filePanel_->hide();
    statusBar()->showMessage(
        tr("Quick load: slot %1, %2").arg(quickSlot_).arg(Text(QuickSlotName(quickSlot_) + ".tvs")),
        kStatusNoteMs);
    // A snapshot taken while the machine ran runs on, as from the file panel.
    if (m_.RunState == 1) controller_.Run();
}

void MainWindow::Screenshot() {
    RgbImage image = ShownImage();
    if (ScreenshotAtZoom() && zoom_ > 1) image = Enlarged(image, zoom_);
    if (const auto name = SaveScreenshot(m_.WorkingDir, image)) {
        statusBar()->showMessage(tr("Screenshot: %1").arg(Text(*name)), kStatusNoteMs);
        return;
    }
    m_.host.ShowMessage(NextScreenshotName(m_.WorkingDir) + " could not be written.", kAppTitle,
                        MsgIcon::Critical, MsgButtons::Ok);
}

}  // namespace lumidrax
