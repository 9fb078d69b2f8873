// The SAA1099 sound card in the machine: its frame update with the
// hand-over to tonkavu, its tone table and its recording.
//
// Hand-over through "MMDemo2": tonkavu sets 1 when it wants the next 100 ms;
// at the next frame end the card renders the slots still missing, writes
// the 4,410 bytes into "MMDemo" and sets 2; tonkavu reads them and sets 0.
// Each value has one writer, so the blocks need no lock.
#include "cards/saa1099.h"

#include "core/file_io.h"

namespace lumidrax {

namespace {
constexpr size_t kToneFileMaxBytes = 1 << 20;
}  // namespace

void SaaCard::FrameEnd() {
    Chip.RenderFrame(machineLevels_);
    if (BlockTaker) {
        if (Chip.SlotCount == kSaaSlots) HandOver();
        return;
    }
    if (!HandshakeBlock.IsOpen() || !Block.IsOpen()) return;
    try {
        HandshakeBlock.ReadMap(&Chip.Handshake, 1);
        if (Chip.Handshake == kSaaAsked) HandOver();
    } catch (const MapperError& error) {
        // A block cut short by another program: the card plays on, unheard.
        Block.CloseMap();
        HandshakeBlock.CloseMap();
        host_.ShowMessage(LinkStoppedText(error, "tonkavu"), kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

void SaaCard::HandOver() {
    Chip.ShownSlotCount = Chip.SlotCount;
    // The slots not yet rendered come from the registers as they are now.
    for (int k = 1; k < kSaaSlots; ++k) Chip.RenderFrame(machineLevels_);
    if (BlockTaker) BlockTaker(Chip.OutputBlock);
    else Block.WriteMap(Chip.OutputBlock.data(), kSaaBlockBytes);
    Chip.SlotCount = 0;
    if (Recording) {
        RecordFile.WriteAt(kWavHeaderSize + int64_t{RecordBlocks} * kSaaBlockBytes, Chip.OutputBlock.data(),
                           kSaaBlockBytes);
        ++RecordBlocks;
    }
    if (!BlockTaker) {
        Chip.Handshake = kSaaDelivered;
        HandshakeBlock.WriteMap(&Chip.Handshake, 1);
    }
    if (WindowRefresh) WindowRefresh();
}

StartFailure SaaCard::Start(const StartOptions& options) {
    if (options.links && (!CreateBlocks() || !Init())) return StartFailure::SoundCard;
    return StartFailure::None;
}

bool SaaCard::CreateBlocks() {
    try {
        Block.CreateMap("MMDemo", kSaaBlockBytes);
        HandshakeBlock.CreateMap("MMDemo2", 1);
    } catch (const MapperError& e) {
        host_.ShowMessage(MapperErrorText(e), kAppTitle, MsgIcon::Critical, MsgButtons::Ok);
        endRequested_ = true;
        return false;
    }
    return true;
}

bool SaaCard::Init() {
    StartCompanion();
    return LoadToneTable();
}

bool SaaCard::LoadToneTable() {
    const auto text = ReadFileBytes(Resolve("saatones.dat"), kToneFileMaxBytes);
    std::string fault;
    const auto table =
        text ? ParseSaaToneTable(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), &fault)
             : std::nullopt;
    if (!table) {
        const char* message = "SAATONES.DAT file read error!";
        host_.ShowMessage(text ? FaultyFileText(message, Resolve("saatones.dat"), fault)
                               : MissingFileText(message, Resolve("saatones.dat")),
                          "Error", MsgIcon::Critical, MsgButtons::Ok);
        endRequested_ = true;
        return false;
    }
    Chip.ToneTable = *table;
    return true;
}

void SaaCard::StartCompanion() {
    if (!host_.StartProgram("tonkavu"))
        host_.ShowMessage("tonkavu open error!", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

void SaaCard::ToggleRecording() {
    if (Recording) {
        Recording = false;
        RecordFile.Close();
        DatFile.Close();
        return;
    }
    // The recording is "record.wav": the template's 44-byte header, then the
    // blocks as they are handed over.  Failures leave it short or missing.
    std::error_code ignored;
    std::filesystem::remove(Resolve("record.wav"), ignored);
    std::filesystem::remove(Resolve("saa.dat"), ignored);
    std::filesystem::copy_file(Resolve("techno.wav"), Resolve("record.wav"), ignored);
    Recording = true;
    if (!RecordFile.Open(Resolve("record.wav"), "r+b")) RecordFile.Open(Resolve("record.wav"), "w+b");
    DatFile.Open(Resolve("saa.dat"), "wb");
    RecordBlocks = 0;
}

}  // namespace lumidrax
