// The core's one door to the outside world.
//
// The emulated machine never talks to a window, a clock or a speaker
// directly: it asks its Host.  LUMIDRAX implements the host with Qt and
// SDL2, lumidrax-headless and the tests with plain code (scripted answers,
// a fake clock), so the very same core runs everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumidrax {

constexpr const char* kAppTitle = "LUMIDRAX";

enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgButtons { Ok, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class Host {
public:
    virtual ~Host() = default;

    // A modal message box; returns the button the user chose.
    virtual MsgAnswer ShowMessage(std::string_view text, std::string_view caption,
                                  MsgIcon icon, MsgButtons buttons) = 0;

    // A passing note that needs no answer: the status bar, or stderr
    // where there is none.
    virtual void ShowStatus(std::string_view text) {
        std::fprintf(stderr, "%s: %.*s\n", kAppTitle, static_cast<int>(text.size()), text.data());
    }

    // A message that does not wait for the user: the program runs on while
    // it is up, and the same text is not shown again while its box is up.
    // A host whose messages never wait for anyone shows it as one of those.
    virtual void ShowNotice(std::string_view text, std::string_view caption, MsgIcon icon) {
        ShowMessage(text, caption, icon, MsgButtons::Ok);
    }

    // Let pending window events run (menus, keys, timers act here).
    virtual void DoEvents() = 0;

    // High-resolution clock in milliseconds, and a sleep.
    virtual double NowMs() = 0;
    virtual void SleepMs(double ms) = 0;

    // A beep of the given frequency; blocks for its duration where sound exists.
    virtual void Tone(int hz, int ms) = 0;

    // The simple sound player: a WAV file or an in-memory WAV, played
    // asynchronously, once or looping; a new sound replaces the one playing.
    virtual void PlayWav(std::string_view /*filePath*/, bool /*loop*/) {}
    virtual void PlayWavData(const uint8_t* /*wav*/, size_t /*size*/, bool /*loop*/) {}
    virtual void StopWav() {}

    // The Z80 monitor's view refresh, and the run loop's "stopped" signal
    // (the monitor turns its Stop button red).
    virtual void MonitorRedraw() {}

    // Starts a companion program by name ("ORVELserial", "tonkavu"), minimised;
    // false when it cannot be started.
    virtual bool StartProgram(const std::string& program) {
        (void)program;
        return false;
    }
    // Ends what StartProgram started of this program and still runs; a copy
    // that someone else started stays.
    virtual void EndProgram(const std::string& program) { (void)program; }
    // Whether a window of another program with this caption exists.
    virtual bool WindowExists(const std::string& caption) {
        (void)caption;
        return false;
    }
    virtual void RunLoopStopped() {}
};

}  // namespace lumidrax
