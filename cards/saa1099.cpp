// The SAA1099 sound card in the machine: its ports, its frame update with
// the hand-over to tonkavu, its tone table and its recording.
//
// Hand-over through "MMDemo2": tonkavu sets 1 when it wants the next 100 ms;
// at the next frame end the card renders the slots still missing, writes
// the 4,410 bytes into "MMDemo" and sets 2; tonkavu reads them and sets 0.
// Each value has one writer, so the blocks need no lock.
#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {

namespace {
constexpr size_t kToneFileMaxBytes = 1 << 20;
}  // namespace

void Machine::SaaWrite(int port, int value) { Saa.SaaWriteRegister(port, value); }

void Machine::SaaFrameUpdate() {
    Saa.SaaRenderFrame(SoundOutputLevels);
    if (SaaBlockTaker) {
        if (Saa.SaaSlotCount == kSaaSlots) SaaHandOver();
        return;
    }
    if (!SaaHandshakeBlock.IsOpen() || !SaaBlock.IsOpen()) return;
    SaaHandshakeBlock.ReadMap(&Saa.SaaHandshake, 1);
    if (Saa.SaaHandshake == kSaaAsked) SaaHandOver();
}

void Machine::SaaHandOver() {
    Saa.SaaShownSlotCount = Saa.SaaSlotCount;
    // The slots not yet rendered come from the registers as they are now.
    for (int k = 1; k < kSaaSlots; ++k) Saa.SaaRenderFrame(SoundOutputLevels);
    if (SaaBlockTaker) SaaBlockTaker(Saa.SaaOutputBlock);
    else SaaBlock.WriteMap(Saa.SaaOutputBlock.data(), kSaaBlockBytes);
    Saa.SaaSlotCount = 0;
    if (SaaRecording) {
        SaaRecordFile.WriteAt(kWavHeaderSize + int64_t{SaaRecordBlocks} * kSaaBlockBytes,
                              Saa.SaaOutputBlock.data(), kSaaBlockBytes);
        ++SaaRecordBlocks;
    }
    if (!SaaBlockTaker) {
        Saa.SaaHandshake = kSaaDelivered;
        SaaHandshakeBlock.WriteMap(&Saa.SaaHandshake, 1);
    }
    if (SaaWindowRefresh) SaaWindowRefresh();
}

bool Machine::SaaCreateBlocks() {
    try {
        SaaBlock.CreateMap("MMDemo", kSaaBlockBytes);
        SaaHandshakeBlock.CreateMap("MMDemo2", 1);
    } catch (const MapperError& e) {
        EndWithMessage(MapperErrorText(e), kAppTitle, MsgIcon::Critical);
        return false;
    }
    return true;
}

bool Machine::SaaInit() {
    SaaStartCompanion();
    return SaaLoadToneTable();
}

bool Machine::SaaLoadToneTable() {
    const auto text = ReadFileBytes(Resolve("saatones.dat"), kToneFileMaxBytes);
    const auto table =
        text ? ParseSaaToneTable(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()))
             : std::nullopt;
    if (!table) {
        EndWithMessage("SAATONES.DAT file read error!", "Error", MsgIcon::Critical);
        return false;
    }
    Saa.SaaToneTable = *table;
    return true;
}

void Machine::SaaStartCompanion() {
    if (!host.StartProgram("tonkavu"))
        host.ShowMessage("tonkavu open error!", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

void Machine::SaaToggleRecording() {
    if (SaaRecording) {
        SaaRecording = false;
        SaaRecordFile.Close();
        SaaDatFile.Close();
        return;
    }
    // The recording is "record.wav": the template's 44-byte header, then the
    // blocks as they are handed over.  Failures leave it short or missing.
    std::error_code ignored;
    std::filesystem::remove(Resolve("record.wav"), ignored);
    std::filesystem::remove(Resolve("saa.dat"), ignored);
    std::filesystem::copy_file(Resolve("techno.wav"), Resolve("record.wav"), ignored);
    SaaRecording = true;
    if (!SaaRecordFile.Open(Resolve("record.wav"), "r+b")) SaaRecordFile.Open(Resolve("record.wav"), "w+b");
    SaaDatFile.Open(Resolve("saa.dat"), "wb");
    SaaRecordBlocks = 0;
}

}  // namespace lumidrax
