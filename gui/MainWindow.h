// MainWindow: the main window "LUMIDRAX".  It shows the TVC picture (Picture1)
// with the border painted around it, takes the keyboard and the light pen,
// and carries the menu bar, the file panel, the About panel and a status bar.
//
// F3 and F4 are "Quick save" and "Quick load" of the slot the "Slot" menu
// marks, F12 "Screenshot": keys the TVC's key map leaves free, as F11
// ("FullScreen") and Pause are.
//
// The client area is 575 x 574 pixels at zoom 1 (View -> "Zoom 2x" doubles
// it); the window can be resized to any size, and border and picture then
// scale together, nearest-neighbour, keeping their aspect ratio.  Only what
// changed is repainted: the TVC lines a render changed, the border strips
// whose colour changed.
//
// The window is a view: the check marks show the machine's option fields,
// each menu command calls the machine (core/power_cycle.cpp,
// files/file_panel.h) and gives the keyboard focus back to Picture1.
#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/file_panel.h"
#include "machine/screenshot.h"
#include "platform/quick_slot.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTimer;

namespace lumidrax {

class Debugger;
class Machine;
class MachineController;
class Typist;
struct AppWindows;
class FullScreenWindow;
class MainWindow;

// Picture1: the TVC picture; its key and mouse events go to the main window.
// The full-screen view's FPic1 is the same picture with its own keys and pen.
class PictureView : public QWidget {
   public:
    PictureView(MainWindow& screen, QWidget* parent, const char* name = "Picture1");

   protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Keys released elsewhere never reach the picture: the machine lets go of all.
    void focusOutEvent(QFocusEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

    MainWindow& screen_;
    MachineController& controller_;  // outlives the window, whose closing takes the focus too
};

// The file panel, shown over the picture by the load and save commands.
class FilePanelView : public QFrame {
    Q_DECLARE_TR_FUNCTIONS(FilePanelView)

   public:
    FilePanelView(const Machine& machine, MainWindow& screen, QWidget* parent);
    void Open(PanelKind kind);
    void Refresh();  // re-reads the working folder
    PanelKind Kind() const { return kind_; }
    // The command that opened a Save panel ends with the keyboard in its
    // name field: true (once) when it did so.
    bool FocusNameAfterOpening();

   protected:
    void mousePressEvent(QMouseEvent*) override { hide(); }  // a click on the frame itself

   private:
    void FileClicked(QListWidgetItem* item);
    void Act();

    const Machine& m_;
    MainWindow& screen_;
    PanelKind kind_ = PanelKind::LoadCas;
    bool openedForSaving_ = false;
    QLabel* caption_;
    QLineEdit* pattern_;
    QListWidget* files_;   // File1
    QLineEdit* name_;      // Text3
    QPushButton* action_;  // Command2
    QGroupBox* location_;
    QLineEdit* start_;                 // Text6
    QLineEdit* end_;                   // Text7
    QLineEdit* third_;                 // Text8
    std::vector<std::string> listed_;  // File1's names as the folder spells them
};

// The About panel at the window's left edge.
class AboutPanel : public QFrame {
    Q_DECLARE_TR_FUNCTIONS(AboutPanel)

   public:
    explicit AboutPanel(QWidget* parent);
    // The maintainer's address: the setting "About/ContactAddress".
    static QString ContactAddress();

   protected:
    void mouseMoveEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    QLabel* contact_;
};

// The status bar's fields, refreshed twice a second while it is shown.
class StatusBarView {
    Q_DECLARE_TR_FUNCTIONS(StatusBarView)

   public:
    StatusBarView(const Machine& machine, const Typist& typist, QMainWindow& window);
    void Refresh();  // StatusTimer
    QTimer* Timer() const { return timer_; }

   private:
    const Machine& m_;
    const Typist& typist_;
    QLabel* speed_;  // "100 %" or "Paused"
    QLabel* typing_;  // "Typing 120 / 2,400", shown while a text is typed
    QLabel* tape_;   // shown while the tape motor runs
    QLabel* disk_;   // shown while a floppy drive's motor runs
    QTimer* timer_;
    int64_t lastTStates_ = 0;
    double lastMs_ = 0;
};

class MainWindow : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

   public:
    static constexpr int kClientWidth = 575, kClientHeight = 574;
    static constexpr int kPictureLeft = 32, kPictureTop = 32, kPictureWidth = 512;
    static constexpr int kMaxZoom = 3;
    static constexpr int kStatusNoteMs = 15000;  // how long a note stays on the status bar
    static constexpr int kBorderStrips = 288;    // each two window rows high

    MainWindow(const Debugger& debugger, MachineController& controller, AppWindows& windows);
    ~MainWindow() override;

    QWidget* Picture() const;
    MachineController& Controller() const { return controller_; }

    // Timer2: renders the picture and paints the border.
    void Redraw();
    // Key events of Picture1, and those the full-screen view forwards; a
    // repeat of a held key acts on the machine only.
    void KeyDown(int virtualKey, bool repeat = false);
    void KeyUp(int virtualKey);
    // A mouse move at (x, y) pixels of Picture1.
    void PenMove(double x, double y);
    void LeaveFullScreen();
    // A file of any folder, by its extension: .cas, .tvs and .crt as the file
    // panel's Open loads them, .wav into the tape deck, .dsk into drive A.
    // A file that is missing or of another kind gets a message.  Files
    // dropped onto the window come here; a dropped text is typed.
    void OpenFile(const std::filesystem::path& file);
    // What a second start of the program asks for: this window (or the
    // full-screen view) restored and in front, with the keyboard.
    void ComeToFront();

    // The border as painted over the whole client area (as far as exposed),
    // and the picture alone, each stretched nearest-neighbour onto a target
    // rectangle.
    void PaintBorder(QPainter& painter, const QRect& target, const QRect& exposed) const;
    void PaintPicture(QPainter& painter, const QRect& target) const;
    QRect PictureGeometry() const;  // Picture1 in client coordinates
    // Lines [firstLine, endLine) of the picture on a view that shows all of
    // it stretched: Picture1 or the full-screen FPic1.
    QRect LinesOn(const QWidget& view, int firstLine, int endLine) const;

    // What changed since the full-screen view last asked: the border, and
    // the picture's lines [firstLine, endLine).
    struct Damage {
        bool border = false;
        int firstLine = 0, endLine = 0;
    };
    Damage TakeFullScreenDamage();

    // The zoom (1 to 3) sizes the client area to that many times 575 x 574.
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }
    // Whether the window at that zoom, menu, status bar and frame included,
    // fits its screen's available area; zoom 1 always does.  The zoom items
    // that do not are greyed.
    bool ZoomFits(int zoom) const;
    // Down to the largest zoom that fits, for a zoom kept from another screen.
    void FitZoomToScreen();
    void SetStatusBarShown(bool shown);
    bool StatusBarShown() const;
    // The slot of "Quick save" and "Quick load" (1 to 9), as the "Slot" menu marks it.
    void SetQuickSlot(int slot);
    int QuickSlot() const { return quickSlot_; }
    // "Screenshot" at the window's zoom rather than at the TVC's own size.
    void SetScreenshotAtZoom(bool atZoom);
    bool ScreenshotAtZoom() const;
    void RefreshStatusBar() { statusBar_->Refresh(); }
    // Border and picture on the client area as the window's size allows:
    // the largest 575 x 574 rectangle, centred, and its scale.
    QRect ContentRect() const;
    double Scale() const { return scale_; }
    // Places Picture1 and the panels on the client area at its scale.
    void Relayout();

    // After a command: check marks from the machine, the end of the
    // program if the machine asked for it, the focus back to Picture1 (to
    // the name field when the command opened a Save panel).
    void AfterCommand();
    // The program's exit status once the machine has ended it.
    int ExitStatus() const { return closedByUser_ ? 0 : 1; }
    // Called once, with the exit status, when the machine or the user ends
    // the program: the program leaves its event loop there.
    std::function<void(int)> onEnd;

   protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;  // onto another screen
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

   private:
    // A menu item (or a menu-bar command) whose command is followed by
    // AfterCommand; a mark makes it a check item showing that field.
    QAction* AddItem(QWidget* menu, const QString& caption, const char* name, std::function<void()> command,
                     const bool* mark = nullptr);
    QAction* AddMark(QWidget* menu, const QString& caption, const char* name, bool Options::*mark);
    void BuildMenus();
    void BuildEditMenu(QMenu* edit);
    void TypeFileChosen();
    static void ShowKey(QAction* item, Qt::Key key);
    void SyncMenu();
    void SyncPortLog();
    void EndIfRequested();
    void ChooseSpeed(Speed item);
    void FullScreen();
    void BuildViewItems(QMenu* view);
    void BuildQuickSaveItems(QMenu* file);
    void RefreshSlotMenu();
    // Border and picture as the window paints them, at the TVC's own size.
    RgbImage ShownImage() const;
    void QuickSave();
    void QuickLoad();
    void Screenshot();
    void FitWindowToClientArea();
    void GreyZoomsThatDoNotFit();
    void AddFullScreenDamage(bool border, int firstLine, int endLine);
    QRect ScaledRect(double x, double y, double width, double height) const;

    MachineController& controller_;
    const Machine& m_;
    const Debugger& debugger_;  // its "Screen" and "Border" choose what Redraw paints
    AppWindows& windows_;
    QWidget* surface_;
    PictureView* picture_;
    QListWidget* portLog_;  // List1
    FilePanelView* filePanel_;
    AboutPanel* about_;
    std::unique_ptr<FullScreenWindow> fullScreen_;
    QTimer* timer2_;
    QImage screenImage_;  // a view of ScreenBits, no copy
    std::array<uint32_t, 288> strips_{};
    std::array<QRgb, 288> shownStrips_{};  // the border as painted
    int pictureHeight_ = 0;                // TVC picture lines shown
    int zoom_ = 1;
    double scale_ = 1;
    Damage fullScreenDamage_;
    std::unique_ptr<StatusBarView> statusBar_;
    QAction* statusBarItem_ = nullptr;
    std::array<QAction*, kMaxZoom> zoomItems_{};
    std::vector<std::string> shownPortLog_;
    std::vector<std::pair<QAction*, const bool*>> marks_;
    std::array<QAction*, 4> speedItems_{};
    std::array<QAction*, kQuickSlots> slotItems_{};  // "Slot" 1 to 9
    QAction* screenshotAtZoom_ = nullptr;
    int quickSlot_ = 1;
    QAction* unload_ = nullptr;
    QByteArray placeBeforeFullScreen_;  // where the window stood
    bool closedByUser_ = false;
    bool ending_ = false;
};

}  // namespace lumidrax
