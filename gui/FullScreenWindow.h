// FullScreenWindow: the full-screen view "TVC".  A borderless window over the whole
// screen that every 18 ms stretches the main window's border onto itself and
// the picture onto FPic1, as far as they changed since the last time (the
// main window keeps the account).  Keys go on to the keyboard
// matrix, the mouse to the light pen; Escape returns to the main window.
// Nothing is rendered here: the main window keeps rendering while hidden.
#pragma once

#include <QWidget>

#include "gui/MainWindow.h"

class QTimer;

namespace lumidrax {

// FPic1: the stretched TVC picture; Escape leaves full screen, and the pen
// maps back to the main window's picture.
class FullPicture : public PictureView {
   public:
    FullPicture(MainWindow& screen, QWidget* parent) : PictureView(screen, parent, "FPic1") {}

   protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class FullScreenWindow : public QWidget {
   public:
    explicit FullScreenWindow(MainWindow& screen);

    void Enter();    // shows the view over the whole screen
    void Leave();    // hides it; the main window shows itself again
    void Refresh();  // Timer1: geometry, then the stretched copies
    QWidget* Picture() const;

   protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

   private:
    MainWindow& screen_;
    FullPicture* picture_;
    QTimer* timer1_;
};

}  // namespace lumidrax
