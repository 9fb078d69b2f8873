// The floppy-disk controller card (HBF, expansion slot 0, FD1793).
//
// Registers by port: 0x10 command / status, 0x11 track, 0x12 sector,
// 0x13 data, 0x14 the card's parameter / hardware status.  The parameter
// register selects the drive (the highest of bits 0-3 wins, none = no drive)
// and sets its head-load, density, motor and side lamps (bits 4-7).  A sector
// read is the Read Sector command followed by 512 data reads, which walk the
// image from 2048 x the head's track on; the sector register and the side
// play no part.  Restore and Seek move the head, Read Address answers at
// once, the other commands are only logged.  Every access is logged.
#include <algorithm>
#include <iterator>
#include <system_error>

#include "cards/floppy.h"
#include "core/file_io.h"
#include "core/text.h"

namespace lumidrax {

namespace {

constexpr int kTrackBytes = 2048;
constexpr int kSectorBytes = 512;

// The log text of each event, in FdcEvent order, and how its byte follows.
enum class Shown : uint8_t { Nothing, Hex, DataRead };
struct EventText {
    const char* text;
    Shown shown;
};
constexpr EventText kEventTexts[] = {
    {kFdcLogTitle, Shown::Nothing},       {"CMD Restore: ", Shown::Hex},
    {"CMD Seek: ", Shown::Hex},           {"CMD Step", Shown::Nothing},
    {"CMD Step-in", Shown::Nothing},      {"CMD Step-out", Shown::Nothing},
    {"CMD Read Sector", Shown::Nothing},  {"CMD Write Sector", Shown::Nothing},
    {"CMD Read Address", Shown::Nothing}, {"CMD Read Track", Shown::Nothing},
    {"CMD Write Track", Shown::Nothing},  {"CMD Force Interrupt", Shown::Nothing},
    {"Write Track REG ", Shown::Hex},     {"Write Sector REG: ", Shown::Hex},
    {"Write Data: ", Shown::Hex},         {"Write Parameter REG: ", Shown::Hex},
    {"Read Status REG: ", Shown::Hex},    {"Read HW status REG:", Shown::Hex},
    {"Read Track:", Shown::Hex},          {"Read Sector:", Shown::Hex},
    {"Read Data: ", Shown::DataRead},
};
static_assert(std::size(kEventTexts) == static_cast<size_t>(FdcEvent::DataRead) + 1);

// The command of each high nibble of a command byte.
constexpr FdcEvent kCommands[16] = {
    FdcEvent::Restore,     FdcEvent::Seek,           FdcEvent::Step,        FdcEvent::Step,
    FdcEvent::StepIn,      FdcEvent::StepIn,         FdcEvent::StepOut,     FdcEvent::StepOut,
    FdcEvent::ReadSector,  FdcEvent::ReadSector,     FdcEvent::WriteSector, FdcEvent::WriteSector,
    FdcEvent::ReadAddress, FdcEvent::ForceInterrupt, FdcEvent::ReadTrack,   FdcEvent::WriteTrack,
};

// Hexadecimal without leading zeros: "0", "1F", "FF".
std::string ShortHex(int v) {
    const std::string padded = HexByte(v);
    return padded[0] == '0' ? padded.substr(1) : padded;
}

int Word(const std::vector<uint8_t>& image, int offset) {
    const auto byte = [&](int k) { return k < static_cast<int>(image.size()) ? image[k] : 0; };
    return byte(offset) + 256 * byte(offset + 1);
}

}  // namespace

char FdcShownCharacter(uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.'; }

std::string FdcLogLine(const FdcLogEntry& entry) {
    const EventText& e = kEventTexts[static_cast<size_t>(entry.event)];
    std::string line = e.text;
    switch (e.shown) {
        case Shown::Nothing: break;
        case Shown::Hex: line += ShortHex(entry.value); break;
        case Shown::DataRead:
            line += std::to_string(entry.byteCount) + "-" + ShortHex(entry.value) + " : ";
            line += FdcShownCharacter(entry.value);
            break;
    }
    return line;
}

std::string FloppyLog::Line(size_t k) const {
    return k < entries_.size() ? FdcLogLine(entries_[k]) : std::string();
}

void FloppyCard::CommandWrite(uint8_t v) {
    const int sel = SelectedDrive;
    const FdcEvent command = kCommands[v >> 4];
    switch (command) {
        case FdcEvent::Restore:
        case FdcEvent::Seek:
            DriveStepRate[sel] = v & 3;
            DriveHeadLoad[sel] = v & 8;
            HwStatus = 0x80;
            if (command == FdcEvent::Restore) {
                Status = 0x80;
                Track = 0;
            } else {
                Status = 0;
            }
            DriveTrack[sel] = Track;  // Seek's target is the track register
            break;
        case FdcEvent::ReadSector:
            HwStatus = 0x80;
            Status = 0x02;  // data request
            break;
        case FdcEvent::ReadAddress:
            Status = 0;
            HwStatus = 0x81;
            break;
        default: break;  // the other commands are not carried out
    }
    Command = v;
    Log.Add({command, Track, 0});
}

uint8_t FloppyCard::DataRead() {
    const std::vector<uint8_t>& image = DiskImages[SelectedDrive];
    const size_t offset = static_cast<size_t>(kTrackBytes) * DriveTrack[SelectedDrive] + ByteCount;
    Data = offset < image.size() ? image[offset] : 0;
    if (++ByteCount >= kSectorBytes) {
        Status = 0;
        HwStatus = 0x01;
        ByteCount = 0;
    }
    Log.Add({FdcEvent::DataRead, Data, ByteCount});
    return Data;
}

void FloppyCard::Write(int reg, int value) {
    const auto v = static_cast<uint8_t>(value);
    switch (reg) {
        case 0: CommandWrite(v); return;
        case 1:
            Track = v;
            Log.Add({FdcEvent::TrackRegWrite, v, 0});
            return;
        case 2:
            Sector = v;
            Log.Add({FdcEvent::SectorRegWrite, v, 0});
            return;
        case 3:
            Data = v;
            Log.Add({FdcEvent::DataWrite, v, 0});
            return;
        case 4: {
            Log.Add({FdcEvent::ParameterWrite, v, 0});
            Parameter = v;
            SelectedDrive = kNoDrive;
            for (int drive = 0; drive < 4; ++drive)
                if (v & (1 << drive)) SelectedDrive = drive;
            const int sel = SelectedDrive;
            DriveHeadLoad[sel] = (v >> 4) & 1;
            DriveDoubleDensity[sel] = (v >> 5) & 1;
            DriveMotor[sel] = (v >> 6) & 1;
            DriveSide[sel] = (v >> 7) & 1;
            return;
        }
        default: return;
    }
}

uint8_t FloppyCard::Read(int reg) {
    struct Register {
        uint8_t FloppyCard::*field;
        FdcEvent event;
    };
    static constexpr Register kRegisters[] = {
        {&FloppyCard::Status, FdcEvent::StatusRead},     {&FloppyCard::Track, FdcEvent::TrackRegRead},
        {&FloppyCard::Sector, FdcEvent::SectorRegRead},  {nullptr, FdcEvent::DataRead},
        {&FloppyCard::HwStatus, FdcEvent::HwStatusRead},
    };
    if (reg < 0 || reg >= static_cast<int>(std::size(kRegisters))) return 0xFF;
    const Register& r = kRegisters[reg];
    if (!r.field) return DataRead();
    const uint8_t value = this->*r.field;
    Log.Add({r.event, value, 0});
    return value;
}

bool FloppyCard::LoadImage(const std::filesystem::path& fileName) {
    const std::filesystem::path path = workingDir_ / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec)
        return false;
    const auto bytes = ReadFileBytes(path, kDiskImageSize);
    if (!bytes) {
        host_.ShowMessage(MissingFileText("Disk image cannot be read: " + fileName.string(), path), kAppTitle, MsgIcon::None,
                         MsgButtons::Ok);
        return false;
    }
    std::vector<uint8_t>& image = DiskImages[0];
    image.assign(kDiskImageSize, 0);
    std::copy(bytes->begin(), bytes->end(), image.begin());
    Status = 0x80;
    ++DiskImageLoads;
    return true;
}

StartFailure FloppyCard::Start(const StartOptions& options) {
    if (!options.media) return StartFailure::None;
    if (options.disk.empty()) LoadImage("default.dsk");
    else if (!LoadImage(options.disk)) return StartFailure::Disk;
    return StartFailure::None;
}

FdcBootInfo FloppyCard::BootInfo() const {
    const std::vector<uint8_t>& image = DiskImages[0];
    FdcBootInfo info;
    for (int k = 3; k <= 9; ++k)
        info.creator += FdcShownCharacter(k < static_cast<int>(image.size()) ? image[k] : 0);
    info.sectorSize = ToSigned16(Word(image, 11));
    info.totalSector = int64_t{Word(image, 34)} * 65536 + ToSigned16(Word(image, 32));
    info.media = image.size() > 21 ? image[21] : 0;
    info.secPerTrack = ToSigned16(Word(image, 24));
    info.heads = ToSigned16(Word(image, 26));
    return info;
}

}  // namespace lumidrax
