// The floppy card's command log and the boot-sector fields of a disk image.
//
// Every access to the controller's registers adds one line to the log, the
// "FDD command log" of the hardware monitor.  A line is kept as a small
// record (what happened, the byte, the byte count) and turned into text only
// when a view asks, so the IN and OUT instructions that log allocate nothing.
//
//   for (size_t k = 0; k < m.FdcLog.Size(); ++k) list << m.FdcLog.Line(k);
//   if (m.FdcLog.Clears() != shownClears) ...   // emptied since the last look
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumidrax {

constexpr int kDiskImageSize = 368640;  // 360 KB
constexpr int kFdcDriveStates = 5;      // drives A to D and the no-drive state
constexpr int kNoDrive = 4;
constexpr size_t kFdcLogLimit = 10000;  // a log holding more lines is emptied before the next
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

// The log list: starts with its heading; bounded at kFdcLogLimit + 1 lines.
class FloppyLog {
   public:
    FloppyLog() { Add({FdcEvent::Title, 0, 0}); }
    void Add(FdcLogEntry entry) {
        if (size_ > kFdcLogLimit) Clear();
        entries_[size_++] = entry;
    }
    // The hardware monitor's "X" button, and the automatic emptying.
    void Clear() {
        size_ = 0;
        ++clears_;
    }
    size_t Size() const { return size_; }
    const FdcLogEntry& Entry(size_t k) const { return entries_[k]; }
    std::string Line(size_t k) const;            // UTF-8
    uint32_t Clears() const { return clears_; }  // times emptied

   private:
    std::array<FdcLogEntry, kFdcLogLimit + 1> entries_{};
    size_t size_ = 0;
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

}  // namespace lumidrax
