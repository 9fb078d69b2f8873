// CAS program files: a 144-byte header, then a BASIC program as it sits in
// RAM from the start of the BASIC program area.
#pragma once

#include <cstddef>
#include <string>

namespace lumidrax {

class Machine;

constexpr int kCasHeaderSize = 144;
constexpr int kCasProgramStart = 0x19EF;  // where the TVC's BASIC programs begin
constexpr int kCasHighestAddress = 0xFFFF;
// The longest body that ends in RAM: 58,897 bytes, the last at FFFFh.  What
// follows the RAM in MemoryImage is video RAM, the cartridge and the ROMs.
constexpr size_t kCasMaxBody = kCasHighestAddress + 1 - kCasProgramStart;

// System words of the TVC in U0, low byte first.
constexpr int kCasWordThird = 0x1720;  // only shown in the save panel
constexpr int kCasWordStart = 0x1722;  // program start
constexpr int kCasWordEnd = 0x1726;    // first byte after the program

// The save panel's three number fields for "Save cas", as decimal texts:
// start (Text6, from the word at 0x1722), end (Text7, 0x1726), third (Text8, 0x1720).
struct CasSaveFields {
    std::string start, end, third;
};

enum class CasLoad {
    Loaded,
    Unreadable,  // said in a message naming the file, why and its folder; memory is unchanged
    TooLong,     // refused with a message naming the file; memory is unchanged
};

// Names resolve in the machine's WorkingDir.
CasSaveFields CasSavePanelFields(const Machine& m);  // the words read through ReadMemory
CasLoad LoadCas(Machine& m, const std::string& fileName);
// Saves NAME.cas: start and end are read from the fields, limited to
// 0x19EF..0xFFFF and written back into them (the panel shows them).  An
// end below the start is refused; every failure is shown in a message.
bool SaveCas(Machine& m, const std::string& name, CasSaveFields& fields);

}  // namespace lumidrax
