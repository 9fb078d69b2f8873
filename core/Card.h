// An expansion card in one of the machine's four slots.
//
// The port map hands a card the IN and OUT of its own ports with the port
// number itself; port 0x5A shows two identification bits of each slot.  At
// every frame end, after the machine's own sound, each card gets its turn.
//
//   class MyCard final : public Card { ... };
//   uint8_t In(int port) override { return port == 0x30 ? status_ : 0xFF; }
#pragma once

#include <cstdint>

#include "core/start_options.h"

namespace lumidrax {

// The slots of the machine's cards (Machine::Slots).
constexpr int kFloppySlot = 0, kSerialSlot = 1, kSaaSlot = 2;

// The identification bits a slot shows at port 0x5A.
enum CardId : uint8_t { kSerialCardId = 0, kFloppyCardId = 2, kNoCardId = 3 };

class Card {
public:
    virtual ~Card() = default;
    virtual void Out(int port, uint8_t value) = 0;
    virtual uint8_t In(int port) = 0;
    virtual uint8_t Identification() const = 0;
    // The machine's reset line (power cycles and "Reset2").  These cards keep
    // their registers across it: the programs that use them set them afresh.
    virtual void Reset() {}
    virtual void FrameEnd() {}
    // Its "I/O card N" menu item clicked, before the power cycle that follows.
    virtual void MenuClicked() {}
    // Start-up: the card's files, shared blocks and companions; a failure's
    // message has been shown.
    virtual StartFailure Start(const StartOptions& options) = 0;
};

}  // namespace lumidrax
