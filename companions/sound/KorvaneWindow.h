// tonkavu's main window "Korvane": Play and Stop, the block counter, the
// two-channel oscilloscope and the effects chain's switches and sliders.
// Each half of the play buffer asks it for a block; the block comes from
// LUMIDRAX through SoundFeed and goes through the chain there.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "companions/sound/SoundFeed.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSlider;
class QTimer;

namespace lumidrax::tonkavu {

class SdlLoopPlayer;
class SdlLoopPlayerHost;
class ScopePicture;

class KorvaneWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(KorvaneWindow)

   public:
    // Creates or opens the two shared blocks (MapperError when that fails).
    explicit KorvaneWindow(const std::string& blockName = "MMDemo", const std::string& handshakeName = "MMDemo2");
    ~KorvaneWindow() override;

    void Play();
    void Stop();
    // The effects, the sliders and "Osc" as the user left them, and whether
    // sound was playing; true when it was.  Nothing stored leaves the
    // controls at their start values and gives false.
    bool RestoreSettings(const QSettings& settings);
    void SaveSettings(QSettings& settings) const;
    bool Playing() const { return playing_; }
    SdlLoopPlayer& Player();
    SoundFeed& Feed() { return feed_; }
    // For a window LUMIDRAX started minimised: while the user has not
    // restored it, a check every second closes it, which ends the program,
    // once the LUMIDRAX that runs now has gone.  Without a LUMIDRAX running
    // now, or once restored, the window stays until its user closes it.
    void EndWithEmulator(std::function<bool()> emulatorRunning);
    const QTimer* EmulatorCheck() const { return emulatorCheck_; }

    QPushButton* Command1;  // "Play"
    QPushButton* Command2;  // "Stop"
    QLineEdit* Text1;       // the block counter
    QCheckBox* Check1;      // "Osc"
    ScopePicture* Picture1;
    ScopePicture* Picture2;
    QCheckBox* EffectChecks[EffectCount];
    QSlider* VolumeIn;
    QSlider* VolumeOut;
    QSlider* CutOff;
    QSlider* DelayLength;
    QLineEdit* DelayBox;  // the delay in milliseconds
    QSlider* Feedback;
    QSlider* DryWet;

   protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

   private:
    void NeedWavData(uint8_t* half, size_t length);
    std::vector<std::pair<const char*, QSlider*>> Sliders() const;
    QSlider* AddSlider(QGridLayout* grid, const char* caption, int low, int high, int start, int& setting);

    SoundFeed feed_;
    std::unique_ptr<SdlLoopPlayerHost> host_;
    bool playing_ = false;  // since "Play" started the sound, until "Stop"
    QTimer* emulatorCheck_;
};

// A black oscilloscope picture of 220 x 65 pixels with green points.
class ScopePicture : public QWidget {
   public:
    ScopePicture();
    void Show(const ScopeTrace& trace);
    void Clear();
    // Number of lit points, for the window's tests.
    int LitPoints() const;

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QImage image_;
};

}  // namespace lumidrax::tonkavu
