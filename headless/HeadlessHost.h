// The host of lumidrax-headless: messages go to stderr with their caption,
// the CPU-error dialog is answered from the command line, the clock is real.
// At each frame end it plays the scripted key events of that frame and the
// typed text's keys, runs the frame's timers and, when a screenshot is
// wanted, does the main window's redraw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "machine/typist.h"

namespace lumidrax {

class Machine;

// A key event of --keys: at the end of `frame` (0 = before the first
// instruction), press or release the key with this virtual-key code.
struct KeyEvent {
    int64_t frame;
    bool press;
    int virtualKey;
};

// "FRAME:+KEY,FRAME:-KEY,...": FRAME in decimal, KEY a virtual-key code in
// decimal or a key's name ("A", "D0", "Enter", "KP*": machine/key_names.h).
// Appends to events; false for a malformed item, which goes to badItem.
bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& badItem);

class HeadlessHost : public Host {
   public:
    MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                          MsgButtons buttons) override;
    void DoEvents() override;
    double NowMs() override;
    void SleepMs(double ms) override;
    void Tone(int, int) override {}
    // "lumidrax-headless: TEXT" on stderr.
    void ShowStatus(std::string_view text) override;

    // Plays the key events scripted for this frame, in their order on the
    // command line (F1 and F2 run "Reset" and "Reset2" as in the main
    // window), then the typist's: its text starts at frame typeAt.
    void PlayKeys(int64_t frame);
    // The main window's redraw: picture and border strips.
    void Redraw();

    Machine* machine = nullptr;
    MsgAnswer missingOpAnswer = MsgAnswer::Cancel;
    int64_t frameLimit = -1;  // stop after this many frame ends; -1 = no limit
    int64_t frames = 0;
    std::vector<KeyEvent> keyEvents;
    std::vector<KeyStroke> typedStrokes;  // --type, --type-file
    int64_t typeAt = 0;
    Typist typist;
    bool redrawEachFrame = false;
    std::function<void()> frameTimers;        // what the windows' 20 ms timers would do
    std::array<uint32_t, 288> borderStrips{};  // as the last redraw painted them
    int64_t redrawnAtInstCount = -1;           // InstCount of the last redraw
};

}  // namespace lumidrax
