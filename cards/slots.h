// The machine's cards in their slots, as the TVC here is fitted: the floppy
// card in slot 0, the serial card in slot 1, the SAA1099 card in slot 2.
//
//   Machine m(host);
//   PlugCards(m);        // before StartUp, which starts the cards
//   m.StartUp(start);
//
// A machine without them runs too: its empty slots answer 0xFF.
#pragma once

namespace lumidrax {

class Machine;

void PlugCards(Machine& m);

}  // namespace lumidrax
