// The floppy-disk controller card (HBF, expansion slot 0, FD1793), its
// command log and the boot-sector fields of a disk image.
//
//   FloppyCard fdc(host, workingDir);
//   fdc.LoadImage("default.dsk");
//   fdc.Out(0x10, 0x80);  // Read Sector
//   uint8_t byte = fdc.In(0x13);
//
// Every access to the controller's registers adds one line to the log, the
// "FDD command log" of the hardware monitor.  A line is kept as a small
// record (what happened, the byte, the byte count) and turned into text only
// when a view asks, so the IN and OUT instructions that log allocate nothing.
// The log has no limit of its own: the hardware monitor's 20 ms refresh
// empties it once it holds more than kFdcLogLimit lines.
//
//   fdc.Log.ClearIfOverLimit();                // each refresh, the window shown or not
//   for (size_t k = 0; k < fdc.Log.Size(); ++k) list << fdc.Log.Line(k);
//   if (fdc.Log.Clears() != shownClears) ...   // emptied since the last look
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Card.h"
#include "core/Host.h"

namespace lumidrax {

constexpr int kDiskImageSize = 368640;  // 360 KB
constexpr int kFdcDriveStates = 5;      // drives A to D and the no-drive state
constexpr int kNoDrive = 4;
constexpr size_t kFdcLogLimit = 10000;  // a log holding more lines is emptied at the next refresh
constexpr const char* kFdcLogTitle = "*** FDD command log ***";

// What a log line reports; the text of each is in floppy.cpp.
enum class FdcEvent : uint8_t {
    Title,  // the list's heading
    Restore,
    Seek,
    Step,
    StepIn,
    StepOut,
    ReadSector,
    WriteSector,
    ReadAddress,
    ReadTrack,
    WriteTrack,
    ForceInterrupt,
    TrackRegWrite,
    SectorRegWrite,
    DataWrite,
    ParameterWrite,
    StatusRead,
    HwStatusRead,
    TrackRegRead,
    SectorRegRead,
    DataRead,
};

struct FdcLogEntry {
    FdcEvent event;
    uint8_t value;
    uint16_t byteCount;  // data reads: the sector's byte count after the read
};

// The log list: starts with its heading.  Room for twice the limit is kept
// from the start, more than a frame adds to a log the refresh left standing,
// so lines are added without allocating unless several frames run between
// two refreshes ("Fast"); emptying keeps the room.
class FloppyLog {
   public:
    FloppyLog() {
        entries_.reserve(2 * kFdcLogLimit);
        Add({FdcEvent::Title, 0, 0});
    }
    void Add(FdcLogEntry entry) { entries_.push_back(entry); }
    // The hardware monitor's "X" button.
    void Clear() {
        entries_.clear();
        ++clears_;
    }
    // The first step of the hardware monitor's refresh.
    void ClearIfOverLimit() {
        if (entries_.size() > kFdcLogLimit) Clear();
    }
    size_t Size() const { return entries_.size(); }
    const FdcLogEntry& Entry(size_t k) const { return entries_[k]; }
    std::string Line(size_t k) const;            // UTF-8
    uint32_t Clears() const { return clears_; }  // times emptied

   private:
    std::vector<FdcLogEntry> entries_;
    uint32_t clears_ = 0;
};

// The log line of one entry, as the hardware monitor lists it.
std::string FdcLogLine(const FdcLogEntry& entry);

// A byte shown as a character in the log and in the boot-sector fields:
// printable ASCII as itself, every other byte as ".".
char FdcShownCharacter(uint8_t byte);

// The boot sector's fields (FAT layout) of drive A's image, as the hardware
// monitor's "Disk info" group shows them; two-byte fields are signed.
struct FdcBootInfo {
    std::string creator;      // bytes 3 to 9
    int sectorSize = 0;       // bytes 11-12
    int64_t totalSector = 0;  // bytes 34-35 x 65536 + bytes 32-33 (signed)
    int media = 0;            // byte 21
    int secPerTrack = 0;      // bytes 24-25
    int heads = 0;            // bytes 26-27
};

// The card's controller, modelled at the level of its registers: a data
// read takes the next byte of the selected drive's image at 2048 x head
// track + ByteCount.  Nothing is written to an image.  The hardware monitor
// shows these fields.
class FloppyCard final : public Card {
public:
    // File names resolve in workingDir, which the card only refers to.
    FloppyCard(Host& host, const std::filesystem::path& workingDir) : host_(host), workingDir_(workingDir) {}

    // Ports 0x10-0x14 are registers 0-4; ports 0x0C-0x0E write register 0.
    void Out(int port, uint8_t value) override { Write(port >= 0x10 ? port - 0x10 : 0, value); }
    uint8_t In(int port) override { return Read(port - 0x10); }
    uint8_t Identification() const override { return kFloppyCardId; }
    // Drive A gets "default.dsk", or the named image, which must load.
    StartFailure Start(const StartOptions& options) override;

    void Write(int reg, int value);
    uint8_t Read(int reg);
    // Loads drive A's image from its first 368,640 bytes (a shorter file
    // leaves the rest 0).  A missing, empty or non-regular file is ignored
    // without a message; one that cannot be read says so.  true when loaded.
    bool LoadImage(const std::filesystem::path& fileName);
    FdcBootInfo BootInfo() const;  // drive A's boot sector

    uint8_t Status = 0, HwStatus = 0, Track = 0, Sector = 0, Data = 0;
    uint8_t Command = 0, Parameter = 0;  // the last bytes written
    uint16_t ByteCount = 0;              // data bytes read in the current sector, 0..511
    int SelectedDrive = 0;               // 0..3 drives A to D, kNoDrive when none
    // Per drive, A to D and the no-drive state.
    std::array<uint8_t, kFdcDriveStates> DriveTrack{}, DriveStepRate{}, DriveHeadLoad{}, DriveDoubleDensity{},
        DriveMotor{}, DriveSide{};
    // Only drive A's image is ever loaded: empty until then, and a drive whose
    // image ends before the offset reads 0.
    std::array<std::vector<uint8_t>, kFdcDriveStates> DiskImages;
    uint32_t DiskImageLoads = 0;  // images loaded so far; the "Disk info" group follows it
    FloppyLog Log;                // the "FDD command log"

private:
    void CommandWrite(uint8_t value);
    uint8_t DataRead();

    Host& host_;
    const std::filesystem::path& workingDir_;
};

}  // namespace lumidrax
