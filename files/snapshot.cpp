// "Save Snap" and "Load Snap".
//
// The file holds the processor, the request flags, the run state, every port
// latch, the CRTC and all of MemoryImage at fixed offsets; values of more
// than one byte are 32-bit little-endian and the gaps are zero.  A loaded
// value is limited to its register, so no later step can index outside an
// array with it: 8- and 16-bit registers wrap as the processor wraps them,
// flags and modes take their highest value.  A short file reads as zeros
// past its end.
#include "files/snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Machine.h"
#include "core/file_io.h"
#include "files/save_file.h"

namespace lumidrax {

namespace {

constexpr size_t kMagicSize = sizeof kSnapshotMagic - 1;

struct RegisterField {
    int offset;
    int size;  // 1 or 4 bytes
    int Z80State::*reg;
    int limit;
    bool wraps;  // limit + 1 is the register's modulus; else the highest value
};

constexpr RegisterField kRegisterFields[] = {
    {19, 1, &Z80State::A, 0xFF, true},
    {20, 1, &Z80State::B, 0xFF, true},
    {21, 1, &Z80State::C, 0xFF, true},
    {22, 1, &Z80State::D, 0xFF, true},
    {23, 1, &Z80State::E, 0xFF, true},
    {24, 1, &Z80State::H, 0xFF, true},
    {25, 1, &Z80State::L, 0xFF, true},
    {26, 1, &Z80State::A1, 0xFF, true},
    {27, 1, &Z80State::B1, 0xFF, true},
    {28, 1, &Z80State::C1, 0xFF, true},
    {29, 1, &Z80State::D1, 0xFF, true},
    {30, 1, &Z80State::E1, 0xFF, true},
    {31, 1, &Z80State::H1, 0xFF, true},
    {32, 1, &Z80State::L1, 0xFF, true},
    // The flags in the order of their bits in F, from bit 0.
    {33, 1, &Z80State::CF, 1, false},
    {34, 1, &Z80State::NF, 1, false},
    {35, 1, &Z80State::PF, 1, false},
    {36, 1, &Z80State::XF, 1, false},
    {37, 1, &Z80State::HF, 1, false},
    {38, 1, &Z80State::YF, 1, false},
    {39, 1, &Z80State::ZF, 1, false},
    {40, 1, &Z80State::SF, 1, false},
    {41, 1, &Z80State::CF1, 1, false},
    {42, 1, &Z80State::NF1, 1, false},
    {43, 1, &Z80State::PF1, 1, false},
    {44, 1, &Z80State::XF1, 1, false},
    {45, 1, &Z80State::HF1, 1, false},
    {46, 1, &Z80State::YF1, 1, false},
    {47, 1, &Z80State::ZF1, 1, false},
    {48, 1, &Z80State::SF1, 1, false},
    {49, 4, &Z80State::IX, 0xFFFF, true},
    {53, 4, &Z80State::IY, 0xFFFF, true},
    {57, 4, &Z80State::SP, 0xFFFF, true},
    {61, 4, &Z80State::PC, 0xFFFF, true},
    {65, 4, &Z80State::I, 0xFF, true},
    {69, 4, &Z80State::R, 0xFF, true},
    {73, 4, &Z80State::IFF1, 1, false},
    {77, 4, &Z80State::IFF2, 1, false},
    {81, 4, &Z80State::IM, 2, false},
};

struct RequestField {
    int offset;
    bool Machine::*flag;
};

constexpr RequestField kRequestFields[] = {
    {403, &Machine::ResetRequest},
    {407, &Machine::IntRequest},
    {411, &Machine::NmiRequest},
};

constexpr int kIoPortsOffset = 99;
constexpr int kRunStateOffset = 415;
constexpr int kCrtcOffset = 499;
constexpr int kMemoryOffset = 599;
static_assert(kMemoryOffset + kMemoryImageSize == kSnapshotSize);

// Registers 0 to 17 hold a byte, register 14 only its low four bits (as the
// data port stores them); entry 18 is the selected register, 0 to 31.
constexpr uint32_t CrtcMask(int index) { return index == 18 ? 0x1F : index == 14 ? 0x0F : 0xFF; }

void Put32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
}

uint32_t Get32(const uint8_t* at) {
    return at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

bool SaveSnapshot(const Machine& m, const std::string& name) {
    std::vector<uint8_t> file(kSnapshotSize, 0);
    std::memcpy(file.data(), kSnapshotMagic, kMagicSize);
    for (const auto& f : kRegisterFields) {
        const int v = m.CpuState.*f.reg;
        if (f.size == 1)
            file[f.offset] = static_cast<uint8_t>(v);
        else
            Put32(&file[f.offset], static_cast<uint32_t>(v));
    }
    std::copy(m.IoPorts.begin(), m.IoPorts.end(), file.begin() + kIoPortsOffset);
    for (const auto& f : kRequestFields) Put32(&file[f.offset], m.*f.flag ? 1 : 0);
    file[kRunStateOffset] = m.RunState;
    for (size_t k = 0; k < m.CrtcRegs.size(); ++k)
        Put32(&file[kCrtcOffset + 4 * k], static_cast<uint32_t>(m.CrtcRegs[k]));
    std::copy(m.MemoryImage.begin(), m.MemoryImage.end(), file.begin() + kMemoryOffset);
    return SaveUserFile(m, name + ".tvs", file.data(), file.size());
}

bool LoadSnapshot(Machine& m, const std::string& fileName) {
    // "alap.tvs" is loaded like any other file: this system carries no
    // built-in default snapshot to write over it first.
    const auto path = m.Resolve(fileName);
    auto file = ReadFileBytes(path, kSnapshotSize);
    // A file that cannot be read is no statement about its contents.
    if (!file) {
        m.host.ShowMessage(UnreadableFileText(path.filename().string() + " could not be read.", path, errno), "Error",
                           MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    if (file->size() < kMagicSize || std::memcmp(file->data(), kSnapshotMagic, kMagicSize) != 0) {
        m.host.ShowMessage("Snapshot not valid!", "Error", MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    file->resize(kSnapshotSize, 0);
    const uint8_t* s = file->data();
    for (const auto& f : kRegisterFields) {
        const uint32_t v = f.size == 1 ? s[f.offset] : Get32(s + f.offset);
        m.CpuState.*f.reg = static_cast<int>(f.wraps ? v & static_cast<uint32_t>(f.limit)
                                                     : std::min(v, static_cast<uint32_t>(f.limit)));
    }
    std::copy(s + kIoPortsOffset, s + kIoPortsOffset + m.IoPorts.size(), m.IoPorts.begin());
    for (const auto& f : kRequestFields) m.*f.flag = Get32(s + f.offset) != 0;
    m.RunState = std::min<uint8_t>(s[kRunStateOffset], 1);
    for (size_t k = 0; k < m.CrtcRegs.size(); ++k)
        m.CrtcRegs[k] = static_cast<int32_t>(Get32(s + kCrtcOffset + 4 * k) & CrtcMask(static_cast<int>(k)));
    std::copy(s + kMemoryOffset, s + kSnapshotSize, m.MemoryImage.begin());
    // The border shows the loaded latch at once, not from the program's next OUT.
    m.video.SetBorder(m.IoPorts[0x00], 0);
    // The file does not say whether the processor was halted; a HALT under
    // the loaded PC halts it again at the next pass.
    m.Halted = false;
    return true;
}

}  // namespace lumidrax
