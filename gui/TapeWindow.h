// TapeWindow: the tape window "TAPE".  A cassette deck labelled "TVC-1" (or the
// name of the tape picked from its list), with the cassette's turning reels,
// the tape counter and five buttons.  The deck's logic is the window's
// TapeDeck (tools/tape_deck.h); the window shows it and forwards the clicks.
#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <filesystem>

#include "tools/tape_deck.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace lumidrax {

class Machine;
class MachineController;
struct AppWindows;

// The deck's picture: body, label, cassette and the two reels.
class TapeDeckView : public QWidget {
public:
    static constexpr int kWidth = 300, kHeight = 170;
    explicit TapeDeckView(QWidget* parent);
    void SetLabel(const QString& label);
    QString Label() const { return label_; }
    void SetReelPicture(int picture);
    int ReelPicture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<QPixmap, 6> reels_;  // one turn of a reel in six pictures
    QString label_ = "TVC-1";
    int picture_ = 0;
};

class TapeWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TapeWindow)

public:
    TapeWindow(MachineController& controller, AppWindows& windows, QWidget* parent = nullptr);

    // Timer1, every 10 ms: the motor, the counter and the reels.
    void Tick();
    // A WAV file into the deck, as a double click in the list loads it; a
    // file of another folder is named by its path.
    void LoadFile(const std::filesystem::path& file);
    QPushButton* Button(int index) const { return buttons_[index]; }
    QListWidget* FileList() const { return files_; }
    QLabel* Counter() const { return counter_; }
    TapeDeckView* Deck() const { return deck_; }
    TapeDeck& DeckState() { return tapeDeck_; }

private:
    void Press(int index);
    void Load(QListWidgetItem* item);
    void ShowFiles();
    void FocusPicture();

    MachineController& controller_;
    const Machine& m_;
    AppWindows& windows_;
    TapeDeck tapeDeck_;
    TapeDeckView* deck_;
    QLabel* counter_;  // Label1
    std::array<QPushButton*, 5> buttons_{};
    QListWidget* files_;  // File1
    QTimer* timer1_;
};

}  // namespace lumidrax
