// The SAA1099 sound card: six square-wave tone generators, two noise
// generators, two envelope generators and a stereo mixer behind the ports
// 0xFF (register address) and 0xFE (register data).
//
// How to use:
//   SaaCard card;
//   card.SaaToneTable = *ParseSaaToneTable(text);    // "saatones.dat"
//   card.SaaWriteRegister(0xFF, 0x1C); card.SaaWriteRegister(0xFE, 1);
//   card.SaaRenderFrame(machineLevels);  // one 20 ms slot of SaaOutputBlock
//
// The card renders 441 stereo sample pairs per 20 ms frame (22,050 a second,
// unsigned 8-bit, 128 = silence) into one of the five slots of the 100 ms
// block that the sound companion tonkavu plays.  The machine's own sound
// generator is mixed into both channels.  Machine (cards/saa1099.cpp) hands
// the block over through the shared blocks "MMDemo" and "MMDemo2".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    uint8_t SaaResetBit = 0;  // taken at the next render
};

struct SaaCard {
    SaaRegisters Registers;
    SaaToneTableArray SaaToneTable{};  // Hz per octave x 256 + frequency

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

    std::array<uint8_t, kSaaBlockBytes> SaaOutputBlock{};
    int SaaSlotCount = 0;       // slots rendered since the last hand-over, 0..5
    int SaaShownSlotCount = 0;  // SaaSlotCount when the companion last asked
    uint8_t SaaHandshake = kSaaIdle;

    // Port 0xFF latches the register number, port 0xFE writes the latched register.
    void SaaWriteRegister(int port, int value);
    // The reset bit: channel and envelope settings and the latch cleared;
    // noise clocks, the sound enable and the generators keep theirs.
    void SaaReset();
    // Renders the next slot of SaaOutputBlock with the machine's own levels
    // (0..30) mixed in; a full block (five slots) renders nothing.
    void SaaRenderFrame(const std::array<uint8_t, kSaaFrameSamples>& machineLevels);
    // The tone table's entry for the generator's octave and frequency.
    int32_t ToneHz(int generator) const;

   private:
    double NoiseRandom();
    void RenderNoise();
    void RenderTones();
    void RenderEnvelopes();
    void MixChannels();
};

// "saatones.dat": 2048 items separated by commas or line ends, each the
// frequency in Hz x 8192; an item that is not a number counts as 0.
// nullopt when fewer than 2048 items are there.
std::optional<SaaToneTableArray> ParseSaaToneTable(std::string_view text);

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
void SaaWriteControls(SaaCard& card, const SaaControls& controls);

// The oscilloscope's height of sample j (0..220) of the last render:
// 62 - (sum of the six channels' mixes / 12) / 2.
double SaaScopeY(const SaaCard& card, bool right, int j);

}  // namespace lumidrax
