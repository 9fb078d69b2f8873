// The host of LUMIDRAX: the core's messages become modal message boxes and
// its notices boxes that are not modal, both in the user's language (their
// copy on stderr stays English); "let pending window events run" is one pass of Qt's event processing, and
// the clock is the monotonic one.  The run loop runs on the window thread,
// so every menu, key and timer acts between two frames.
#pragma once

#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "core/Host.h"
#include "platform/audio/audio.h"

class QMessageBox;

namespace lumidrax {

class MachineController;

class QtHost : public Host {
   public:
    QtHost();
    MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                          MsgButtons buttons) override;
    // On stderr and, once the main window is there, on its status bar.
    void ShowStatus(std::string_view text) override;
    // A box that is not modal: the run loop, the timers and the other windows
    // go on while it is up.
    void ShowNotice(std::string_view text, std::string_view caption, MsgIcon icon) override;
    void DoEvents() override;
    double NowMs() override;
    void SleepMs(double ms) override;
    // Beeps and the simple sound player go to SDL2 (platform/audio/audio.h).
    void Tone(int hz, int ms) override { audio.Tone(hz, ms); }
    void PlayWav(std::string_view filePath, bool loop) override {
        audio.PlayFile(std::string(filePath), loop);
    }
    void PlayWavData(const uint8_t* wav, size_t size, bool loop) override { audio.PlayData(wav, size, loop); }
    void StopWav() override { audio.Stop(); }
    void MonitorRedraw() override;
    void RunLoopStopped() override;
    // Companions lie beside the LUMIDRAX program, else in the install's
    // program folder; never in the working folder.
    bool StartProgram(const std::string& program) override;
    // SIGTERM to the companions of that name this host started.
    void EndProgram(const std::string& program) override;
    bool WindowExists(const std::string& caption) override;

    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    MachineController* controller = nullptr;  // signals the run loop's redraw and stop, and notes
    AudioPlayer audio;

   private:
    // What StartProgram started, each held by a pidfd: a signal through it
    // can only reach that process, never one that took over its number.
    std::vector<std::pair<std::string, int>> started_;
    std::vector<QPointer<QMessageBox>> notices_;  // each deletes itself when closed
};

}  // namespace lumidrax
