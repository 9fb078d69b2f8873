// Typing text into the machine: each character becomes the keys that give
// it on the Hungarian PC layout the key map is made for (Shift for capitals
// and shifted symbols, Enter for a line end), pressed and released at frame
// ends at a pace the TVC's keyboard reading takes.
//
//   TypingPlan plan = PlanTyping("PRINT \"Árvíztűrő\"\n");  // UTF-8
//   if (plan.leftOut) ...;                 // say once how many were left out
//   Typist typist;
//   typist.Start(std::move(plan.strokes));
//   ... at every frame end: typist.FrameEnd(m.KeyMatrix);
//   typist.Stop(m.KeyMatrix);             // "Stop typing": nothing stays held
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key_holders.h"

namespace lumidrax {

// One character as keys: its key's virtual-key code, with or without Shift.
struct KeyStroke {
    int virtualKey;
    bool shift;
    bool operator==(const KeyStroke&) const = default;
};

// The keys of one Unicode character; nothing for a character the layout
// gives only with AltGr, or not at all.  '\r' and '\n' are Enter.
std::optional<KeyStroke> StrokeForCharacter(char32_t character);

struct TypingPlan {
    std::vector<KeyStroke> strokes;
    size_t leftOut = 0;  // characters without a stroke; a byte that is not UTF-8 counts as one
};

// UTF-8 text to strokes; "\r\n" is one Enter, as "\n" and "\r" are.
TypingPlan PlanTyping(std::string_view utf8);

// "3 characters left out (typed only with AltGr, or not at all)".
std::string LeftOutText(size_t leftOut);

// The frames a key is held and then left released.  The TVC program reads
// the keyboard once a frame at most (its interrupt scans it); a key must be
// seen down and then up in whole scans, with a spare frame for a scan that
// comes late, so that a repeated character is seen twice.
struct TypingPace {
    int heldFrames = 3;
    int releasedFrames = 3;
};

class Typist {
   public:
    explicit Typist(TypingPace pace = {});
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    // The holds the typist shares with the keyboard and the pads, so that a
    // key typed while a real key holds it stays down; alone it has its own.
    void ShareHolders(KeyHolders& holders) { holders_ = &holders; }

    // Types these strokes from the next frame end on; what an earlier text
    // still held is dropped from the typist's hands first (see Stop).
    void Start(std::array<uint8_t, 16>& keyMatrix, std::vector<KeyStroke> strokes);
    // One frame end: presses or releases the keys whose time has come.  A
    // shifted stroke's Shift goes down a frame before its key; both come up
    // together.
    void FrameEnd(std::array<uint8_t, 16>& keyMatrix);
    // Releases what the typist holds and forgets the rest of the text.
    void Stop(std::array<uint8_t, 16>& keyMatrix);

    bool Typing() const { return next_ < strokes_.size(); }
    size_t Typed() const { return next_; }
    size_t Total() const { return strokes_.size(); }
    // "Typing 120 / 2,400": the characters typed and the whole text.
    std::string ProgressText() const;

   private:
    // The typist's only ways into the matrix.
    void Press(std::array<uint8_t, 16>& keyMatrix, int virtualKey);
    void Release(std::array<uint8_t, 16>& keyMatrix, int virtualKey);

    KeyHolders ownHolders_;
    KeyHolders* holders_ = &ownHolders_;
    TypingPace pace_;
    std::vector<KeyStroke> strokes_;
    size_t next_ = 0;  // the stroke being typed
    int frame_ = 0;    // frame ends since that stroke began
    bool keyDown_ = false, shiftDown_ = false;
};

}  // namespace lumidrax
