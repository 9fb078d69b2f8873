// FloppyWindow: the floppy window "Floppy".  The fronts of drives A and B, each
// with its letter and, under it, the name of the disk in it ("-" while
// none), and the list of the working folder's "*.dsk" files.  A double-click
// on a file puts it into drive A (the controller's LoadDisk).  Drive B has no
// image and is shown disabled.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <filesystem>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace lumidrax {

class Machine;
class MachineController;

// The front of a 5.25-inch drive: slot, door lever and lamp; greyed when disabled.
class FloppyDriveView : public QWidget {
   public:
    static constexpr int kWidth = 150, kHeight = 62;
    explicit FloppyDriveView(QWidget* parent);

   protected:
    void paintEvent(QPaintEvent*) override;
};

class FloppyWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(FloppyWindow)

   public:
    explicit FloppyWindow(MachineController& controller, QWidget* parent = nullptr);

    // The working folder's disk images, by name; read again whenever the window is shown.
    void ListFiles();
    // A disk image into drive A, as a double click in the list loads it; a
    // file of another folder is named by its path.
    void LoadFile(const std::filesystem::path& file);
    QListWidget* FileList() const { return file1_; }
    QLabel* DiskName(int drive) const { return names_[drive]; }
    FloppyDriveView* Drive(int drive) const { return drives_[drive]; }
    QLabel* Letter(int drive) const { return letters_[drive]; }

   protected:
    void showEvent(QShowEvent* event) override;

   private:
    void Load(QListWidgetItem* item);

    MachineController& controller_;
    const Machine& m_;
    std::array<FloppyDriveView*, 2> drives_{};
    std::array<QLabel*, 2> letters_{};
    std::array<QLabel*, 2> names_{};
    QListWidget* file1_;
};

}  // namespace lumidrax
