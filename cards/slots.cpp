/*
 * Creates the three cards and moves each into its slot, while the machine also keeps a typed raw
 * pointer to each.
 */
#include "cards/slots.h"

#include "cards/floppy.h"
#include "cards/saa1099.h"
#include "cards/serial.h"
#include "core/Machine.h"

namespace lumidrax {

void PlugCards(Machine& m) {
    auto floppy = std::make_unique<FloppyCard>(m.host, m.WorkingDir);
    auto serial = std::make_unique<SerialCard>(m.host);
    auto saa = std::make_unique<SaaCard>(m.host, m.WorkingDir, m.sound.OutputLevels, m.EndRequested);
    // The pointers are taken first, because the moves below leave these locals null.
    m.floppy_ = floppy.get();
    m.serial_ = serial.get();
    m.saa_ = saa.get();
    m.Slots[kFloppySlot] = std::move(floppy);
    m.Slots[kSerialSlot] = std::move(serial);
    m.Slots[kSaaSlot] = std::move(saa);
}

}  // namespace lumidrax
