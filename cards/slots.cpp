// The machine's cards in their slots, as the TVC here is fitted: the floppy
// card in slot 0, the serial card in slot 1, the SAA1099 card in slot 2.
#include "cards/floppy.h"
#include "cards/saa1099.h"
#include "cards/serial.h"
#include "core/Machine.h"

namespace lumidrax {

void Machine::PlugCards() {
    auto floppy = std::make_unique<FloppyCard>(host, WorkingDir);
    auto serial = std::make_unique<SerialCard>(host);
    auto saa = std::make_unique<SaaCard>(host, WorkingDir, sound.OutputLevels, EndRequested);
    floppy_ = floppy.get();
    serial_ = serial.get();
    saa_ = saa.get();
    Slots[kFloppySlot] = std::move(floppy);
    Slots[kSerialSlot] = std::move(serial);
    Slots[kSaaSlot] = std::move(saa);
}

}  // namespace lumidrax
