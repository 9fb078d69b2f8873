// The SAA1099 sound card: six square-wave tone generators, two noise
// generators, two envelope generators and a stereo mixer behind the ports
// 0xFF (register address) and 0xFE (register data).
//
// How to use:
//   Saa1099 chip;
//   chip.ToneTable = *ParseSaaToneTable(text);    // "saatones.dat"
//   chip.WriteRegister(0xFF, 0x1C); chip.WriteRegister(0xFE, 1);
//   chip.RenderFrame(machineLevels);  // one 20 ms slot of OutputBlock
//
// The card renders 441 stereo sample pairs per 20 ms frame (22,050 a second,
// unsigned 8-bit, 128 = silence) into one of the five slots of the 100 ms
// block that the sound companion tonkavu plays.  The machine's own sound
// generator is mixed into both channels.  The card (SaaCard) hands the block
// over through the shared blocks "MMDemo" and "MMDemo2".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Card.h"
#include "core/Host.h"
#include "core/wav_file.h"
#include "ipc/MMapper.h"

namespace lumidrax {

constexpr int kSaaChannels = 6;
constexpr int kSaaFrameSamples = 441;                // 20 ms at 22,050 a second
constexpr int kSaaSlotBytes = 2 * kSaaFrameSamples;  // left, right, left, right ...
constexpr int kSaaSlots = 5;
constexpr int kSaaBlockBytes = kSaaSlots * kSaaSlotBytes;  // 4410: the "MMDemo" block
constexpr int kSaaToneEntries = 2048;                      // octave x 256 + frequency
constexpr int kSaaToneScale = 8192;                        // "saatones.dat" holds Hz x 8192

// The handshake byte of "MMDemo2".
enum SaaHandshakeValue : uint8_t { kSaaIdle = 0, kSaaAsked = 1, kSaaDelivered = 2 };

using SaaToneTableArray = std::array<int32_t, kSaaToneEntries>;

// The chip's registers as the card's programs set them.
struct SaaRegisters {
    uint8_t AddressLatch = 0;  // 5 bits
    std::array<uint8_t, kSaaChannels> AmplitudeLeft{}, AmplitudeRight{}, Frequency{}, Octave{};
    std::array<uint8_t, kSaaChannels> ToneEnable{}, NoiseEnable{};
    std::array<uint8_t, 2> NoiseClock{};
    // Envelope 0 shapes channel 2, envelope 1 channel 5.  Only the mode and the
    // enable bit shape the sound; the other three bits are shown, not heard.
    std::array<uint8_t, 2> EnvInverseRight{}, EnvMode{}, EnvThreeBit{}, EnvExternalClock{}, EnvEnable{};
    uint8_t SoundEnable = 0;
    uint8_t ResetBit = 0;  // taken at the next render
};

struct Saa1099 {
    SaaRegisters Registers;
    SaaToneTableArray ToneTable{};  // Hz per octave x 256 + frequency

    // Generator state carried from frame to frame.
    std::array<double, kSaaChannels> TonePhase{};
    std::array<uint8_t, kSaaChannels> ToneLevel{};  // 0 or 255
    std::array<float, 2> EnvPhase{};
    std::array<uint8_t, 2> EnvLevel{};  // toggles with the phase, never heard
    uint32_t NoiseRandomState = 0x2545F491;

    // Work arrays of the last render; the card window draws the mixes.
    using Samples = std::array<uint8_t, kSaaFrameSamples>;
    std::array<Samples, kSaaChannels> ToneOut{}, LeftMix{}, RightMix{};
    std::array<Samples, 2> NoiseOut{}, EnvOut{};

    std::array<uint8_t, kSaaBlockBytes> OutputBlock{};
    int SlotCount = 0;       // slots rendered since the last hand-over, 0..5
    int ShownSlotCount = 0;  // SlotCount when the companion last asked
    uint8_t Handshake = kSaaIdle;

    // Port 0xFF latches the register number, port 0xFE writes the latched register.
    void WriteRegister(int port, int value);
    // The reset bit: channel and envelope settings and the latch cleared;
    // noise clocks, the sound enable and the generators keep theirs.
    void Reset();
    // Renders the next slot of OutputBlock with the machine's own levels
    // (0..30) mixed in; a full block (five slots) renders nothing.
    void RenderFrame(const std::array<uint8_t, kSaaFrameSamples>& machineLevels);
    // The tone table's entry for the generator's octave and frequency.
    int32_t ToneHz(int generator) const;

   private:
    double NoiseRandom();
    void RenderNoise();
    void RenderTones();
    void RenderEnvelopes();
    void MixChannels();
};

// The card in the machine: the chip behind ports 0xFF (register address)
// and 0xFE (register data), its frame update with the hand-over to tonkavu,
// its tone table and its recording.  The blocks "MMDemo" (Block) and
// "MMDemo2" (HandshakeBlock, one byte) carry the sound to tonkavu; a card
// whose blocks are not open (tests, the headless runner) renders but hands
// nothing over.
class SaaCard final : public Card {
public:
    // The machine's own sound levels of each frame are mixed in; file names
    // resolve in workingDir; endRequested is set where the card ends the
    // program.  The card only refers to all three.
    SaaCard(Host& host, const std::filesystem::path& workingDir,
            const std::array<uint8_t, kSaaFrameSamples>& machineLevels, bool& endRequested)
        : host_(host), workingDir_(workingDir), machineLevels_(machineLevels), endRequested_(endRequested) {}

    void Out(int port, uint8_t value) override { Chip.WriteRegister(port, value); }
    uint8_t In(int) override { return 0xFF; }
    uint8_t Identification() const override { return kNoCardId; }
    // Renders the frame's slot; hands the block over when tonkavu asked.
    void FrameEnd() override;
    // With the links: the blocks, "saatones.dat" and tonkavu.
    StartFailure Start(const StartOptions& options) override;
    // "I/O card 2: SAA1190" starts tonkavu on every click.
    void MarkToggled() override { StartCompanion(); }

    // Creates "MMDemo" and "MMDemo2"; false when the mapper failed (its
    // error is shown and the program ends).
    bool CreateBlocks();
    // Reads "saatones.dat" and starts tonkavu; false when the tone table is
    // missing, short or without a number (the program ends after the message).
    bool Init();
    // Reads "saatones.dat"; false when it is missing, short or without a
    // number (the program ends after the message).
    bool LoadToneTable();
    // Starts tonkavu; "tonkavu open error!" when it cannot be started.
    void StartCompanion();
    // "Record" clicked: starts the recording, or stops the one running.
    void ToggleRecording();

    Saa1099 Chip;
    MMapper Block, HandshakeBlock;
    // The card window's "Record": while on, every hand-over goes into
    // "record.wav" after its 44-byte header.
    bool Recording = false;
    int32_t RecordBlocks = 0;
    RawFile RecordFile, DatFile;
    // The card window's view of a hand-over; none without a window.
    std::function<void()> WindowRefresh;
    // Stands in for tonkavu and its blocks (the headless runner's WAV): it
    // takes each block as soon as its five slots are rendered, as a tonkavu
    // paced to the emulated time would ask for it.
    std::function<void(const std::array<uint8_t, kSaaBlockBytes>&)> BlockTaker;

private:
    void HandOver();  // completes the block, hands it over and records it
    std::filesystem::path Resolve(const char* name) const { return workingDir_ / name; }

    Host& host_;
    const std::filesystem::path& workingDir_;
    const std::array<uint8_t, kSaaFrameSamples>& machineLevels_;
    bool& endRequested_;
};

// "saatones.dat": 2048 items separated by commas or line ends, each the
// frequency in Hz x 8192; an item that is not a number counts as 0.
// nullopt when fewer than 2048 items are there or none is a number; then
// *fault, when given, tells which ("holds no number").
std::optional<SaaToneTableArray> ParseSaaToneTable(std::string_view text, std::string* fault = nullptr);

// The tone table the program comes with, as the text of "saatones.dat":
// the chip's own relation f = 31250 x 2^octave / (511 - frequency) Hz.
std::string SaaToneFileText();

// The header of the card's recordings ("techno.wav"): 22,050 samples a
// second, 8-bit stereo PCM.  The header is never updated, so its sizes say
// "unknown length" (0xFFFFFFFF) and players read on to the end of the file.
std::array<uint8_t, 44> SaaRecordingHeader();

// The card window's controls, which its 100 ms tick writes into the
// registers and which follow the registers after each hand-over.
struct SaaControls {
    struct Generator {
        int L = 0, R = 0, Octave = 0, Freq = 0;
        bool EnableFreq = false, EnableNoise = false;
    };
    struct Envelope {
        bool Enable = false, ExternalClock = false, ThreeBit = false, InverseR = false;
        int Type = 0;
    };
    std::array<Generator, kSaaChannels> Generators{};
    std::array<int, 2> Noise{};
    std::array<Envelope, 2> Envelopes{};
    bool AllOutEnable = true;
    bool Reset = false;
};

// The window's start values: "All out enable" ticked, envelope 1's "Type:" at 7.
SaaControls SaaStartControls();
// The registers as the window's controls show them.
SaaControls SaaControlsFromRegisters(const SaaRegisters& r);
// The tick's write-back, each register an address write then a data write;
// the address latch is left at 0x1C.
void SaaWriteControls(Saa1099& chip, const SaaControls& controls);

// The oscilloscope's height of sample j (0..220) of the last render:
// 62 - (sum of the six channels' mixes / 12) / 2.
double SaaScopeY(const Saa1099& chip, bool right, int j);

}  // namespace lumidrax
