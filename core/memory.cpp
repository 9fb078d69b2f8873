// The machine's storage: building it from the ROM files and the cartridge,
// and the slow paths of the page map.
#include <algorithm>
#include <cerrno>

#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {

namespace {
constexpr int kRomSize = 8192;
constexpr int kFloppyRomSize = 16384;
constexpr int kCartridgeSize = 16384;
constexpr int kLowerRomPatch = 0x28C;  // OUT (0x00),A replaces two bytes of the lower ROM
}  // namespace

std::optional<Machine::RomImages> Machine::ReadRomImages(std::string& failure, const std::string& romHint) const {
    RomImages images;
    // Only the first `size` bytes are read, however long the file.  One that
    // holds fewer than `fewest` is refused like a missing one.
    auto read = [&](const std::string& name, size_t size, size_t fewest, const char* error,
                    std::vector<uint8_t>& into) {
        auto bytes = ReadFileBytes(Resolve(name), size, FileKinds::RegularOrDevice);
        if (!bytes) {
            failure = UnreadableFileText(error + name, Resolve(name), errno);
            return false;
        }
        if (bytes->size() < fewest) {
            const std::string held = bytes->empty() ? "holds no bytes"
                                                    : "holds " + std::to_string(bytes->size()) + " of its " +
                                                          std::to_string(size) + " bytes";
            failure = FaultyFileText(error + name, Resolve(name), held);
            return false;
        }
        into = std::move(*bytes);
        return true;
    };
    // A ROM chip is full: a shorter image is a broken copy.
    auto readRom = [&](const std::string& name, size_t size, std::vector<uint8_t>& into) {
        if (read(name, size, size, "Rom File error: ", into)) return true;
        failure += romHint;
        return false;
    };
    if (!readRom(options.Basic22 ? "TVC22_D6.rom" : "TVC12_D4.rom", kRomSize, images.lower) ||
        !readRom(options.Basic22 ? "TVC22_D4.rom" : "TVC12_D3.rom", kRomSize, images.upper) ||
        !readRom(options.Basic22 ? "TVC22_D7.rom" : "TVC12_D7.rom", kRomSize, images.extension) ||
        (options.IoCards[kFloppySlot] && !readRom("hbf.rom", kFloppyRomSize, images.floppyCard)))
        return std::nullopt;
    // The MEX4MB cartridge is known by its file's name, in whatever folder it lies.
    images.mex4 = std::filesystem::path(CartridgeName).filename() == "mex4mb.crt";
    const size_t cartridgeSize = images.mex4 ? size_t{kMex4Pages} * kMex4PageSize : kCartridgeSize;
    // A cartridge may be smaller than its slot (the rest reads zero), but not empty.
    if (!CartridgeName.empty() && !read(CartridgeName, cartridgeSize, 1, "CRT Rom File error: ", images.cartridge))
        return std::nullopt;
    return images;
}

void Machine::ClearStorage() {
    MemoryImage.fill(0);
    IoPorts.fill(0);
    KeyMatrix.fill(0);

    auto& c = CpuState;
    c.A = c.F = c.B = c.C = c.D = c.E = c.H = c.L = 0xFF;
    c.A1 = c.F1 = c.B1 = c.C1 = c.D1 = c.E1 = c.H1 = c.L1 = 0xFF;
    c.SF = c.ZF = c.YF = c.HF = c.XF = c.PF = c.NF = c.CF = 1;
    c.SF1 = c.ZF1 = c.YF1 = c.HF1 = c.XF1 = c.PF1 = c.NF1 = c.CF1 = 1;
    c.IX = c.IY = c.SP = 0xFFFF;
    c.PC = c.I = c.R = c.IM = c.IFF1 = c.IFF2 = 0;
    TStates = 0;
    InstCount = 0;
    OpcodeByte = 0;
    PrefixState = Prefix::None;
    ResetRequest = false;
}

void Machine::InstallRomImages(const RomImages& images) {
    ClearStorage();
    // A cartridge shorter than its range leaves the rest zero.
    auto place = [this](const std::vector<uint8_t>& bytes, int offset) {
        std::copy(bytes.begin(), bytes.end(), MemoryImage.begin() + offset);
    };
    place(images.lower, 0x18000);
    MemoryImage[0x18000 + kLowerRomPatch] = 0xD3;
    MemoryImage[0x18000 + kLowerRomPatch + 1] = 0x00;
    place(images.upper, 0x1A000);
    place(images.extension, 0x1E000);
    place(images.floppyCard, 0x38000);

    mex4Inserted_ = images.mex4;
    if (images.mex4) {
        Mex4Pages.assign(size_t{kMex4Pages} * kMex4PageSize, 0);
        std::copy(images.cartridge.begin(), images.cartridge.end(), Mex4Pages.begin());
    } else {
        place(images.cartridge, 0x14000);
    }
}

bool Machine::LoadRoms(const std::string& romHint) {
    std::string failure;
    const auto images = ReadRomImages(failure, romHint);
    if (!images) {
        EndWithMessage(failure, "Error", MsgIcon::Critical);
        return false;
    }
    InstallRomImages(*images);
    return true;
}

void Machine::ResetIoState() {
    IoPorts.fill(0);
    KeyMatrix.fill(0);
    IoPorts[0x59] = 0xFF;
    IoPorts[0x02] = 0;
    CrtcRegs.fill(0);
    for (const auto& card : Slots)
        if (card) card->Reset();
}

// The slots that kSlotOffsets leaves to a further latch; a is 0..0xFFFF.
uint8_t Machine::ReadPagedSlot(int a) const {
    const int p2 = IoPorts[0x02];
    switch (a >> 14) {
        case 0: return ReadCartridge(a);  // 0x08 (0x00 system ROM, 0x10 U0, 0x18 U3 in the table)
        case 1: return MemoryImage[kVideoPageBase[IoPorts[0x0F] & 3] + (a & 0x3FFF)];  // not U1
        case 2: return MemoryImage[kVideoPageBase[(IoPorts[0x0F] >> 2) & 3] + (a & 0x3FFF)];  // not U2
        default:
            if ((p2 & 0xC0) == 0x00) return ReadCartridge(a - 0xC000);
            // 0xC0, the extension area (0x40 system ROM, 0x80 U3 in the table)
            if (a >= 0xE000) return MemoryImage[a + 0x10000];
            switch (IoPorts[0x03] & 0xC0) {
                case 0x00:
                    if (a >= 0xD000) return MemoryImage[a + 0x21000];
                    return MemoryImage[0x38000 + (IoPorts[0x18] & 0x30) * 0x100 + (a - 0xC000)];
                case 0x40: return MemoryImage[a + 0x22000];
                case 0x80: return MemoryImage[a + 0x24000];
                default: return MemoryImage[a + 0x26000];
            }
    }
}

void Machine::WritePagedSlot(int a, uint8_t value) {
    const int p2 = IoPorts[0x02];
    switch (a >> 14) {
        case 0:
            if ((p2 & 0x18) == 0x08) WriteCartridge(a, value);
            return;  // 0x00: system ROM (0x10 U0, 0x18 U3 in the table)
        case 1: MemoryImage[kVideoPageBase[IoPorts[0x0F] & 3] + (a & 0x3FFF)] = value; return;  // not U1
        case 2: MemoryImage[kVideoPageBase[(IoPorts[0x0F] >> 2) & 3] + (a & 0x3FFF)] = value; return;  // not U2
        default:
            switch (p2 & 0xC0) {
                case 0x00: WriteCartridge(a - 0xC000, value); return;
                case 0x40: return;  // system ROM
                default: WriteExtensionArea(a, value); return;  // 0xC0 (0x80, U3, in the table)
            }
    }
}

void Machine::WriteExtensionArea(int a, int value) {
    // A write into ROM or into an absent card is a fault of the emulated
    // program: report it and stop the machine, dropping the write, rather
    // than ending the user's whole session.
    if (a >= 0xE000) {
        StopWithMessage(" EXT rom write");
        return;
    }
    switch (IoPorts[0x03] & 0xC0) {
        case 0x00:
            if (a >= 0xD000) MemoryImage[a + 0x21000] = static_cast<uint8_t>(value);
            return;  // C000-CFFF is the floppy card's ROM
        default:
            StopWithMessage(" CTL 1-3 IOM write????");
            return;
    }
}

}  // namespace lumidrax
