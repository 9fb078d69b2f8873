// The host of lumidrax-headless: messages go to stderr with their caption,
// the CPU-error dialog is answered from the command line, the clock is real.
// At each frame end it plays the scripted key events of that frame and the
// typed text's keys, runs the frame's timers and, when a screenshot is
// wanted, does the main window's redraw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "machine/key_holders.h"
#include "machine/pad_keys.h"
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

// A pad event of --pad: at the end of `frame`, press or release the pad
// input (machine/pad_map.h) of this number.
struct PadEvent {
    int64_t frame;
    bool press;
    int input;
};

// "FRAME:+BUTTON,FRAME:-BUTTON,..." with the pad map's input names; appends
// to events.  Nothing, else the first malformed item (the events are then untouched).
std::optional<std::string> ParsePadScript(const std::string& text, std::vector<PadEvent>& events);

class HeadlessHost : public Host {
   public:
    HeadlessHost() { typist.ShareHolders(keyHolders); }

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
    // window), then the pad's events of the frame through the pad map, then
    // the typist's (its text starts at frame typeAt): a key held by two of
    // them goes up when both have let go.
    void PlayKeys(int64_t frame);
    // The main window's redraw: the error simulator's faults, picture and border strips.
    void Redraw();

    Machine* machine = nullptr;
    MsgAnswer missingOpAnswer = MsgAnswer::Cancel;
    int64_t frameLimit = -1;  // stop after this many frame ends; -1 = no limit
    int64_t frames = 0;
    std::vector<KeyEvent> keyEvents;
    std::vector<PadEvent> padEvents;
    KeyHolders keyHolders;
    PadKeys padKeys;  // the default map unless --pad-map gave another
    std::vector<KeyStroke> typedStrokes;  // --type, --type-file
    int64_t typeAt = 0;
    Typist typist;
    bool redrawEachFrame = false;
    std::function<void()> frameTimers;        // what the windows' 20 ms timers would do
    std::array<uint32_t, 288> borderStrips{};  // as the last redraw painted them
    int64_t redrawnAtInstCount = -1;           // InstCount of the last redraw
};

}  // namespace lumidrax
