// The SAA1099 sound card: its registers, its synthesis, the hand-over of
// the 100 ms block to tonkavu, the tone table and the recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "cards/saa1099.h"
#include "tests/RunProgram.h"
#include "tests/ScopedRuntime.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// With all levels zero the machine adds nothing, so each output byte that differs from the
// midpoint 128 comes from the card alone.
const std::array<uint8_t, kSaaFrameSamples> kSilentMachine{};

// Records the companions the machine starts; they start unless `fails`.
struct CompanionHost : TestHost {
    // The name is stored before the result is chosen, so a start that fails is recorded too.
    bool StartProgram(const std::string& program) override {
        started.push_back(program);
        return !fails;
    }
    std::vector<std::string> started;
    bool fails = false;
};

// The order matters: port 0xFF latches the register number, and the data byte on 0xFE then goes to
// whatever register is latched. The latch keeps `reg` afterwards.
void Write(Saa1099& card, int reg, int value) {
    card.WriteRegister(0xFF, reg);
    card.WriteRegister(0xFE, value);
}

// A table in which every octave and frequency gives `hz`.
SaaToneTableArray FlatTable(int32_t hz) {
    // The index is octave x 256 + frequency, so filling all entries makes the pitch independent of
    // the octave and frequency registers.
    SaaToneTableArray t;
    t.fill(hz);
    return t;
}

// Builds the text of a tone table with both separators mixed: every seventh item and the last end
// in CR LF, the others in a comma. The parser therefore has to accept both within one table.
std::string FileText(const std::vector<double>& items) {
    std::string text;
    for (size_t k = 0; k < items.size(); ++k) {
        char buffer[32];
        // 17 significant digits bring a double back unchanged, so the half-way values in the
        // rounding checks stay exactly half-way.
        std::snprintf(buffer, sizeof buffer, "%.17g", items[k]);
        text += buffer;
        text += k % 7 == 6 || k + 1 == items.size() ? "\r\n" : ",";
    }
    return text;
}

TEST(SaaRegisters, DataWritesGoToTheLatchedRegisterInItsFields) {
    Saa1099 card;
    const auto& r = card.Registers;
    card.WriteRegister(0xFF, 0x3C);  // only five address bits
    EXPECT_EQ(r.AddressLatch, 0x1C);
    card.WriteRegister(0xFE, 0x03);
    EXPECT_EQ(r.SoundEnable, 1);
    EXPECT_EQ(r.ResetBit, 1);
    EXPECT_EQ(r.AddressLatch, 0x1C);  // the latch keeps its value

    // One octave register serves two channels: the low nibble 3 goes to channel 0 and the high
    // nibble 7 to channel 1.
    Write(card, 0x10, 0x73);
    EXPECT_EQ(r.Octave[0], 3);
    EXPECT_EQ(r.Octave[1], 7);
    // Each octave field keeps three bits, so the nibble 0xF is stored as 7. Register 0x12 holds
    // the last pair, channels 4 and 5.
    Write(card, 0x12, 0xFF);
    EXPECT_EQ(r.Octave[4], 7);
    EXPECT_EQ(r.Octave[5], 7);
    Write(card, 0x05, 0xA7);
    EXPECT_EQ(r.AmplitudeLeft[5], 7);
    EXPECT_EQ(r.AmplitudeRight[5], 10);
    Write(card, 0x0A, 0xE3);
    EXPECT_EQ(r.Frequency[2], 0xE3);
    // 0x25 is 100101 in binary, and bit n belongs to channel n: channels 0, 2 and 5 are switched
    // on.
    Write(card, 0x14, 0x25);
    EXPECT_EQ(r.ToneEnable, (std::array<uint8_t, 6>{1, 0, 1, 0, 0, 1}));
    Write(card, 0x15, 0xC2);  // bits 6 and 7 belong to no channel
    EXPECT_EQ(r.NoiseEnable, (std::array<uint8_t, 6>{0, 1, 0, 0, 0, 0}));
    // Each nibble keeps only its low two bits: 6 (0110) and 0xE (1110) both become 2.
    Write(card, 0x16, 0xE6);
    EXPECT_EQ(r.NoiseClock[0], 2);
    EXPECT_EQ(r.NoiseClock[1], 2);
    // 0xBF is 1011 1111: bit 0 is the inverse flag, bits 1 to 3 the mode (7), bit 4 the three-bit
    // flag, bit 5 the external clock and bit 7 the enable. Bit 6 has no field here. Register 0x19
    // serves envelope 1, so envelope 0 must stay as it was.
    Write(card, 0x19, 0xBF);
    EXPECT_EQ(r.EnvInverseRight[1], 1);
    EXPECT_EQ(r.EnvMode[1], 7);
    EXPECT_EQ(r.EnvThreeBit[1], 1);
    EXPECT_EQ(r.EnvExternalClock[1], 1);
    EXPECT_EQ(r.EnvEnable[1], 1);
    EXPECT_EQ(r.EnvMode[0], 0);

    // The numbers below have no register behind them. A write to one may move the latch and
    // nothing else, so the latch is copied over before the two states are compared byte by byte.
    const SaaRegisters before = card.Registers;
    for (int reg : {0x06, 0x07, 0x0E, 0x0F, 0x13, 0x17, 0x1A, 0x1B, 0x1D, 0x1E, 0x1F}) {
        Write(card, reg, 0xFF);
        SaaRegisters after = card.Registers;
        after.AddressLatch = before.AddressLatch;
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << std::hex << reg;
    }
}

TEST(SaaRegisters, TheResetBitClearsChannelsAndEnvelopesAtTheNextRender) {
    Saa1099 card;
    for (int reg = 0; reg <= 0x19; ++reg) Write(card, reg, 0xFF);
    // The value 3 sets sound enable (bit 0) and reset (bit 1) together. The write only stores the
    // request, and RenderFrame carries it out and then clears the bit.
    Write(card, 0x1C, 0x03);
    card.Registers.AddressLatch = 0x12;
    card.TonePhase[0] = 0.25;
    card.RenderFrame(kSilentMachine);
    const auto& r = card.Registers;
    EXPECT_EQ(r.ResetBit, 0);
    EXPECT_EQ(r.AddressLatch, 0);
    for (int c = 0; c < kSaaChannels; ++c) {
        // The fields are unsigned and are added as int, so the sum is 0 only when every one of
        // them is 0.
        EXPECT_EQ(r.AmplitudeLeft[c] + r.AmplitudeRight[c] + r.Frequency[c] + r.Octave[c], 0);
        EXPECT_EQ(r.ToneEnable[c] + r.NoiseEnable[c], 0);
    }
    for (int e = 0; e < 2; ++e)
        EXPECT_EQ(
            r.EnvInverseRight[e] + r.EnvMode[e] + r.EnvThreeBit[e] + r.EnvExternalClock[e] + r.EnvEnable[e],
            0);
    // The noise clocks are outside the reset: they keep the 3 that the 0xFF written to register
    // 0x16 left in them. Sound enable survives as well.
    EXPECT_EQ(r.NoiseClock, (std::array<uint8_t, 2>{3, 3}));
    EXPECT_EQ(r.SoundEnable, 1);
    EXPECT_DOUBLE_EQ(card.TonePhase[0], 0.25);  // the generator ran on from its phase: table all 0
}

TEST(SaaSynth, WithoutSoundOnlyTheMachinesOwnLevelsAreHeard) {
    Saa1099 card;
    card.ToneTable = FlatTable(440);
    for (int reg = 0; reg <= 0x19; ++reg) Write(card, reg, 0xFF);
    // The loop has turned on tones, noise and full volume, so register 0x1C alone has to hold the
    // card silent.
    Write(card, 0x1C, 0);
    card.RenderFrame(kSilentMachine);
    for (int k = 0; k < kSaaSlotBytes; ++k) ASSERT_EQ(card.OutputBlock[k], 128) << k;

    std::array<uint8_t, kSaaFrameSamples> levels{};
    for (int k = 0; k < kSaaFrameSamples; ++k) levels[k] = static_cast<uint8_t>(k % 31);
    card.RenderFrame(levels);
    for (int k = 0; k < kSaaFrameSamples; ++k) {
        // The second frame goes to the slot after the first. Samples lie as left/right byte pairs,
        // and the machine's level is added equally to both: level 30 gives 158 twice.
        ASSERT_EQ(card.OutputBlock[kSaaSlotBytes + 2 * k], 128 + k % 31) << k;
        ASSERT_EQ(card.OutputBlock[kSaaSlotBytes + 2 * k + 1], 128 + k % 31) << k;
    }
    EXPECT_EQ(card.SlotCount, 2);
}

TEST(SaaSynth, AFullToneAtVolume15GivesTheChannelsOwnAmounts) {
    // Table 0: the generators stand still; level 255 is the wave's top.
    Saa1099 card;
    // The level is set by hand because a generator whose table entry is 0 has step 0 and would not
    // toggle to the top by itself.
    card.ToneLevel.fill(255);
    Write(card, 0x1C, 1);
    Write(card, 0x14, 0x3F);
    for (int c = 0; c < kSaaChannels; ++c) Write(card, c, 0x0F);  // left only
    card.RenderFrame(kSilentMachine);
    for (int c = 0; c < kSaaChannels; ++c) {
        EXPECT_EQ(card.LeftMix[c][100], c < 3 ? 123 : 128)
            << c;  // 255 / 31 x 15 = 123.39, 255 / 30 x 15 = 127.5
        EXPECT_EQ(card.RightMix[c][100], 0) << c;
    }
    // (3 x 123 + 3 x 128) / 12 + 128 = 190.75
    EXPECT_EQ(card.OutputBlock[200], 191);
    // Byte 201 is the right half of sample 100. The right volumes are 0, so it stays at the
    // midpoint while the left byte beside it rises.
    EXPECT_EQ(card.OutputBlock[201], 128);
}

TEST(SaaSynth, ToneGeneratorsToggleByTheTableAndCarryTheirPhase) {
    Saa1099 card;
    card.ToneTable = FlatTable(440);  // step 0.04: a toggle every 25 samples
    Write(card, 0x1C, 1);
    card.RenderFrame(kSilentMachine);
    const auto& wave = card.ToneOut[4];
    // The toggles fall near samples 25, 50 and 75. The samples looked at keep at least five away
    // from them, so a rounding error in the summed phase cannot change the result. The tone enable
    // bits are never set here: the generator runs without them.
    for (int k : {0, 20, 55, 70}) EXPECT_EQ(wave[k], 0) << k;
    for (int k : {30, 45, 80, 95}) EXPECT_EQ(wave[k], 255) << k;
    // 441 samples x 0.04 = 17.64, and the 17 toggles each take 1 off, leaving 0.64. Since 17 is
    // odd, the level ends at 255.
    EXPECT_NEAR(card.TonePhase[4], 441 * 0.04 - 17, 1e-9);  // 17 toggles in the frame
    EXPECT_EQ(card.ToneLevel[4], 255);
    card.RenderFrame(kSilentMachine);
    EXPECT_EQ(card.ToneOut[4][0], 255);  // the wave goes on where it stopped
    // From phase 0.64 the next toggle needs another 0.36, which is 9 steps of 0.04. By sample 15
    // the wave is therefore low again.
    EXPECT_EQ(card.ToneOut[4][15], 0);
}

TEST(SaaSynth, EnvelopesShapeChannelsTwoAndFive) {
    struct Case {
        int mode, enable;
        uint8_t expected;
    };
    // Channel 2 at 123 (full tone at volume 15); mode 1 scales by 250 / 255.
    const Case cases[] = {{1, 1, 121}, {0, 1, 0}, {6, 1, 0}, {1, 0, 123}, {0, 0, 123}};
    // 123 x 250 / 255 = 120.6, which rounds to 121. With the enable bit clear the mode has no
    // effect, so mode 0 then leaves the full 123 instead of muting the channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " enable " << c.enable);
        Saa1099 card;
        card.ToneLevel.fill(255);
        Write(card, 0x1C, 1);
        Write(card, 0x14, 0x24);
        Write(card, 0x02, 0xFF);
        Write(card, 0x05, 0xFF);
        // The mode sits in bits 1 to 3 and the enable in bit 7: mode 6 enabled is 12 + 128 = 0x8C.
        Write(card, 0x18, c.mode * 2 + c.enable * 128);
        card.RenderFrame(kSilentMachine);
        EXPECT_EQ(card.LeftMix[2][7], c.expected);
        EXPECT_EQ(card.RightMix[2][7], c.expected);
        EXPECT_EQ(card.LeftMix[5][7], 128);  // envelope 1 is off
    }
}

TEST(SaaSynth, TheSawtoothRisesWithGeneratorOnesFrequency) {
    Saa1099 card;
    // The entry for octave 3, frequency 100. The writes below select it for generator 1, whose
    // octave is the high nibble of register 0x10 and whose frequency is register 0x09.
    card.ToneTable[3 * 256 + 100] = 1103;  // step 1103 / 11025 = 0.1000...
    Write(card, 0x1C, 1);
    Write(card, 0x10, 0x30);
    Write(card, 0x09, 100);
    // Mode 3 without the enable bit: the envelope's wave is produced even when it is not applied
    // to a channel.
    Write(card, 0x18, 3 * 2);
    card.RenderFrame(kSilentMachine);
    const auto& saw = card.EnvOut[0];
    EXPECT_EQ(saw[0], 0);
    // The wave is 250 times the phase: 0.1 gives 25 and 0.5 gives 125. At sample 11 the phase has
    // passed 1 and starts over at 0.1.
    EXPECT_EQ(saw[1], 25);
    EXPECT_EQ(saw[5], 125);
    EXPECT_EQ(saw[9], 225);
    EXPECT_EQ(saw[11], 25);  // wrapped at 1
    EXPECT_EQ(card.EnvOut[1][5], 0);
    EXPECT_GT(card.EnvPhase[0], 0.f);
}

TEST(SaaSynth, NoiseHoldsItsValueBetweenToggles) {
    Saa1099 card;
    Write(card, 0x1C, 1);
    Write(card, 0x16, 0x03);  // noise 0 follows generator 0, whose entry is 0: no toggle
    Write(card, 0x15, 0x01);
    Write(card, 0x00, 0x0F);
    card.RenderFrame(kSilentMachine);
    const uint8_t first = card.NoiseOut[0][0];
    for (int k = 0; k < kSaaFrameSamples; ++k) ASSERT_EQ(card.NoiseOut[0][k], first);
    // The noise value is not known beforehand, so the expected amount is worked out from it, with
    // the same scale that channel 0 uses for a tone: level / 31 x 15.
    EXPECT_EQ(card.LeftMix[0][0], std::nearbyint(first / 31.0 * 15));

    // Clock 0 (30 kHz) toggles at nearly every sample, with a new value each time.
    Write(card, 0x16, 0x00);
    card.RenderFrame(kSilentMachine);
    int changes = 0;
    for (int k = 1; k < kSaaFrameSamples; ++k) changes += card.NoiseOut[0][k] != card.NoiseOut[0][k - 1];
    // 441 samples have 440 neighbouring pairs. The bound leaves room for samples without a toggle
    // and for two successive values that happen to be equal.
    EXPECT_GT(changes, 300);
}

TEST(SaaSynth, TheLoudestMixStopsAt255) {
    Saa1099 card;
    card.ToneLevel.fill(255);
    Write(card, 0x1C, 1);
    Write(card, 0x14, 0x3F);
    Write(card, 0x15, 0x3F);
    for (int c = 0; c < kSaaChannels; ++c) Write(card, c, 0xFF);
    std::array<uint8_t, kSaaFrameSamples> loud;
    loud.fill(30);
    // The noise values vary, so three frames give the mix more samples in which to reach the
    // limit.
    for (int frame = 0; frame < 3; ++frame) card.RenderFrame(loud);
    // The card may only add to the machine's level. A sum that wrapped past 255 would turn up here
    // as a small number, below 158.
    for (int k = 0; k < 3 * kSaaSlotBytes; ++k) ASSERT_GE(card.OutputBlock[k], 128 + 30) << k;
    // The tones alone come to about 190.75 + 30 = 220.75, so the limit is reached only with the
    // noise added on top.
    EXPECT_EQ(*std::max_element(card.OutputBlock.begin(), card.OutputBlock.end()), 255);
}

TEST(SaaSynth, AFullBlockRendersNothingMore) {
    Saa1099 card;
    std::array<uint8_t, kSaaFrameSamples> levels;
    for (int frame = 0; frame < 7; ++frame) {
        levels.fill(static_cast<uint8_t>(frame));
        card.RenderFrame(levels);
    }
    // Frames 5 and 6 find no free slot and are dropped. The slots keep the five oldest frames,
    // levels 0 to 4, until the block is handed over.
    EXPECT_EQ(card.SlotCount, 5);
    for (int slot = 0; slot < kSaaSlots; ++slot)
        EXPECT_EQ(card.OutputBlock[slot * kSaaSlotBytes + 9], 128 + slot);
}

TEST(SaaToneTable, ItemsAreSplitByCommasAndLineEndsAndScaledTo1Hz) {
    // File values are in units of 1/8192 Hz, so 440 x 8192 is read as 440. A value half-way
    // between two integers goes to the even one.
    std::vector<double> items(kSaaToneEntries, 0);
    items[0] = 440 * 8192.0;
    items[1] = 4096;   // 0.5 Hz: to the even neighbour, 0
    items[2] = 12288;  // 1.5 Hz: 2
    items[3] = -8192;
    items[2047] = 15625 * 8192.0;
    std::string text = FileText(items);
    auto table = ParseSaaToneTable(text);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0], 440);
    EXPECT_EQ((*table)[1], 0);
    EXPECT_EQ((*table)[2], 2);
    EXPECT_EQ((*table)[3], -1);
    EXPECT_EQ((*table)[2047], 15625);

    // An item that is not a number counts as 0 and keeps its place.
    text.replace(0, text.find(','), "la");
    table = ParseSaaToneTable(text);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0], 0);
    EXPECT_EQ((*table)[2], 2);

    // Signed and out-of-range numbers are numbers too: held at the limits.
    const std::pair<const char*, int32_t> numbers[] = {
        {"+8192", 1}, {" +16384\t", 2}, {"+-8192", 0}, {"++8192", 0}, {"1e999", INT32_MAX},
        {"-1e999", INT32_MIN}, {"1e-999", 0}, {"+inf", 0}, {"nan", 0},
    };
    // The odd item stands at entry 0 among ordinary ones, so the table as a whole is accepted and
    // only the reading of that item is tested. Too large a magnitude is held at the int32 limits,
    // while text with two signs, infinity or nan counts as 0.
    for (const auto& [item, hz] : numbers) {
        std::string one = FileText(items);
        one.replace(0, one.find(','), item);
        table = ParseSaaToneTable(one);
        ASSERT_TRUE(table) << item;
        EXPECT_EQ((*table)[0], hz) << item;
    }

    items.pop_back();
    EXPECT_FALSE(ParseSaaToneTable(FileText(items)));
    EXPECT_FALSE(ParseSaaToneTable(""));
    // The 2047 items left are one too few, and the number after the blank lines completes them. If
    // a blank line counted as an item, it would take entry 2047 with a 0.
    table = ParseSaaToneTable(FileText(items) + "\n\n1e300\n");  // a blank line holds no item
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[2047], INT32_MAX);  // far too high: held at the limit
}

// 2048 items of which none is a number would leave the card mute: such a
// table is refused; one number among them is enough.
TEST(SaaToneTable, ATableWithoutANumberIsRefused) {
    std::string nans;
    // " inf" and "nan" alternate, which makes 2048 items. They fill their places, but neither
    // counts as a number.
    for (int k = 0; k < kSaaToneEntries; ++k) nans += k % 2 ? "nan," : " inf\n";
    struct Case {
        std::string text;
        const char* fault;
    };
    // Commas with nothing between them do hold empty items, so 3000 of them pass the count and
    // fail only for want of a number. Too few items is reported as its own fault, even when some
    // are numbers.
    const Case cases[] = {
        {std::string(3000, ','), "holds no number"},
        {nans, "holds no number"},
        {std::string(2047, ',') + "la", "holds no number"},
        {"1,2\n", "holds fewer than 2048 items"},
        {"", "holds fewer than 2048 items"},
    };
    for (const auto& k : cases) {
        std::string fault;
        EXPECT_FALSE(ParseSaaToneTable(k.text, &fault)) << k.fault;
        EXPECT_EQ(fault, k.fault);
    }
    const auto table = ParseSaaToneTable(std::string(2047, ',') + "8192");
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0], 0);
    EXPECT_EQ((*table)[2047], 1);
    // There are more than 2048 items here. The surplus does no harm, and the single 0 in front is
    // enough for the table to be accepted.
    EXPECT_TRUE(ParseSaaToneTable("0," + nans));  // 0 is a number: a silent table, but asked for
}

TEST(SaaToneTable, TheProgramsOwnTableFollowsTheChip) {
    const auto table = ParseSaaToneTable(SaaToneFileText());
    ASSERT_TRUE(table);
    // The values fit 31250 x 2^octave / (511 - frequency), cut or rounded to whole Hz: octave 3,
    // frequency 227 gives 250000 / 284 = 880.3, and octave 7, frequency 255 gives 4000000 / 256 =
    // 15625.
    EXPECT_EQ((*table)[3 * 256 + 227], 880);  // the note key "A"
    EXPECT_EQ((*table)[3 * 256 + 33], 523);   // "C"
    EXPECT_EQ((*table)[0], 61);
    EXPECT_EQ((*table)[7 * 256 + 255], 15625);
}

// A machine whose blocks are private to the test, with tonkavu's side of them.
struct LinkedMachine {
    TempDir dir;
    TestHost host;
    // `m` holds on to the host, so `host` has to be declared before it: members are built in this
    // order and destroyed in reverse.
    Machine m{host};
    // Second mappings of the blocks that the card opens under the same names. Through them the
    // test reads and writes what tonkavu would.
    MMapper block, handshake;
    // The process number keeps test processes that run at the same time out of each other's
    // blocks.
    const std::string name = "saa-test-" + std::to_string(::getpid());

    LinkedMachine() {
        EquipLikeTheProgram(m);
        m.WorkingDir = dir.path();
        m.Saa().Block.CreateMap(name, kSaaBlockBytes);
        m.Saa().HandshakeBlock.CreateMap(name + "-2", 1);
        block.CreateMap(name, kSaaBlockBytes);
        handshake.CreateMap(name + "-2", 1);
    }
    void Ask() { SetHandshake(kSaaAsked); }
    void SetHandshake(uint8_t v) { handshake.WriteMap(&v, 1); }
    uint8_t Handshake() const {
        uint8_t v;
        handshake.ReadMap(&v, 1);
        return v;
    }
    std::vector<uint8_t> Block() const {
        std::vector<uint8_t> b(kSaaBlockBytes);
        block.ReadMap(b.data(), kSaaBlockBytes);
        return b;
    }
    // Plays one machine frame. The card's sound is off in these tests, so every byte of the slot
    // is 128 + `level`, which shows later which frame filled it.
    void Frame(uint8_t level) {
        m.sound.OutputLevels.fill(level);
        m.Saa().FrameEnd();
    }
};

TEST(SaaLink, ABlockIsHandedOverOnlyWhenTonkavuAsks) {
    LinkedMachine l;
    int refreshes = 0;
    l.m.Saa().WindowRefresh = [&] { ++refreshes; };
    for (uint8_t frame = 0; frame < 7; ++frame) l.Frame(frame);
    // The block has been full since the fifth frame. Without a request it is kept, and neither the
    // shared block nor the handshake is touched.
    EXPECT_EQ(l.m.Saa().Chip.SlotCount, 5);
    EXPECT_EQ(l.Handshake(), kSaaIdle);
    EXPECT_EQ(l.Block(), std::vector<uint8_t>(kSaaBlockBytes, 0));
    EXPECT_EQ(refreshes, 0);

    l.Ask();
    l.Frame(20);
    EXPECT_EQ(l.Handshake(), kSaaDelivered);
    EXPECT_EQ(l.m.Saa().Chip.SlotCount, 0);
    EXPECT_EQ(l.m.Saa().Chip.ShownSlotCount, 5);
    EXPECT_EQ(refreshes, 1);
    const auto first = l.Block();
    // The slots hold levels 0 to 4. Level 20, from the frame that met the request, is missing
    // because no slot was free for it.
    for (int slot = 0; slot < kSaaSlots; ++slot) EXPECT_EQ(first[slot * kSaaSlotBytes + 1], 128 + slot);

    // The value 2 is tonkavu's to clear: nothing happens until it does.
    l.Frame(21);
    EXPECT_EQ(l.Handshake(), kSaaDelivered);
    // Rendering does not wait for tonkavu: level 21 is already in the first slot of the next
    // block.
    EXPECT_EQ(l.m.Saa().Chip.SlotCount, 1);
    l.SetHandshake(kSaaIdle);
    l.Frame(22);
    l.Ask();
    l.Frame(23);  // slots 21, 22, 23 and two more from the same registers
    EXPECT_EQ(l.m.Saa().Chip.ShownSlotCount, 3);
    const auto second = l.Block();
    for (int slot = 0; slot < kSaaSlots; ++slot)
        EXPECT_EQ(second[slot * kSaaSlotBytes], 128 + 21 + std::min(slot, 2));
    EXPECT_EQ(refreshes, 2);
}

TEST(SaaLink, AskingRightAfterAHandOverGivesFiveFreshSlots) {
    LinkedMachine l;
    l.Ask();
    l.Frame(1);
    // Overwrites the delivered mark directly with a new request, without passing through idle. One
    // frame is then rendered and the other four slots are made up from it, with nothing left over
    // from level 1.
    l.Ask();
    l.Frame(9);
    EXPECT_EQ(l.m.Saa().Chip.ShownSlotCount, 1);
    EXPECT_EQ(l.Block(), std::vector<uint8_t>(kSaaBlockBytes, 128 + 9));
}

TEST(SaaLink, TheRecordingKeepsTheTemplatesHeaderAndAppendsEachBlock) {
    LinkedMachine l;
    const auto header = SaaRecordingHeader();
    l.dir.Write("techno.wav", std::vector<uint8_t>(header.begin(), header.end()));
    // An older and longer recording: starting a new one must empty it, or its tail would follow
    // the new blocks.
    l.dir.Write("record.wav", std::vector<uint8_t>(100000, 7));
    l.m.Saa().ToggleRecording();
    EXPECT_TRUE(l.m.Saa().Recording);
    // Rendered all the same, so level 3 becomes the first slot of the block handed over next, and
    // level 4 fills the other four. That is why byte 44 is 131 and the last byte of that block is
    // 132.
    l.Frame(3);  // not asked: nothing recorded
    l.Ask();
    l.Frame(4);
    l.Ask();
    l.Frame(5);
    l.m.Saa().ToggleRecording();
    EXPECT_FALSE(l.m.Saa().Recording);
    l.Ask();
    // This block is handed over after recording has stopped and must not reach the file. It also
    // empties the slots, so the second recording starts with level 8.
    l.Frame(6);

    const auto file = l.dir.Read("record.wav");
    ASSERT_EQ(file.size(), 44u + 2 * kSaaBlockBytes);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    EXPECT_EQ(file[44], 128 + 3);
    EXPECT_EQ(file[44 + kSaaBlockBytes - 1], 128 + 4);
    EXPECT_EQ(file[44 + kSaaBlockBytes], 128 + 5);
    EXPECT_EQ(l.m.Saa().RecordBlocks, 2);
    EXPECT_TRUE(std::filesystem::exists(l.dir / "saa.dat"));
    EXPECT_EQ(std::filesystem::file_size(l.dir / "saa.dat"), 0u);

    // Without the template the blocks still land after 44 bytes.
    std::filesystem::remove(l.dir / "techno.wav");
    l.m.Saa().ToggleRecording();
    l.Ask();
    l.Frame(8);
    l.m.Saa().ToggleRecording();
    const auto bare = l.dir.Read("record.wav");
    ASSERT_EQ(bare.size(), 44u + kSaaBlockBytes);
    EXPECT_EQ(bare[44], 128 + 8);
}

// A block cut short by another program stops the link with a message; the
// card renders on, unheard, and the machine goes on.
TEST(SaaLink, ABlockCutShortStopsTheLinkWithOneMessage) {
    struct Case {
        const char* what;
        bool handshake;
        int shrunkTo;
        const char* text;
    } cases[] = {
        {"the handshake", true, 0,
         "MMapper error 0x8004930C: ReadMap: block shrunk to 0 of 1 bytes\nThe link to tonkavu has stopped."},
        {"the sound block", false, 100,
         "MMapper error 0x8004930E: WriteMap: block shrunk to 100 of 4410 bytes\nThe link to tonkavu has stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedMachine l;
        // The request has to be in place before the block is cut: the sound block is written only
        // at a hand-over, so without it that case would never fail.
        l.Ask();
        ASSERT_EQ(::truncate(BlockFile(c.handshake ? l.name + "-2" : l.name).c_str(), c.shrunkTo), 0);
        // Three frames but one message: the first failure closes both blocks, whichever of them
        // was cut, and later frames no longer try the link.
        for (uint8_t frame = 0; frame < 3; ++frame) l.Frame(frame);
        ASSERT_EQ(l.host.messages.size(), 1u);
        EXPECT_EQ(l.host.messages[0].text, c.text);
        EXPECT_EQ(l.host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_FALSE(l.m.Saa().Block.IsOpen());
        EXPECT_FALSE(l.m.Saa().HandshakeBlock.IsOpen());
    }
}

TEST(SaaLink, AnUnlinkedMachineRendersWithoutHandingOver) {
    TestHost host;
    Machine m(host);
    EquipLikeTheProgram(m);
    for (int frame = 0; frame < 6; ++frame) m.Saa().FrameEnd();
    EXPECT_EQ(m.Saa().Chip.SlotCount, 5);
    // No blocks were created here, so the card fills its five slots and then stands still without
    // a request to answer.
    EXPECT_EQ(m.Saa().Chip.Handshake, kSaaIdle);
}

TEST(SaaInit, ReadsTheToneTableAndStartsTonkavu) {
    TempDir dir;
    CompanionHost host;
    Machine m(host);
    EquipLikeTheProgram(m);
    m.WorkingDir = dir.path();
    const std::string text = SaaToneFileText();
    dir.Write("saatones.dat", std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_TRUE(m.Saa().Init());
    EXPECT_EQ(m.Saa().Chip.ToneTable[3 * 256 + 227], 880);
    EXPECT_EQ(host.started, std::vector<std::string>{"tonkavu"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(m.EndRequested);

    // A companion that does not start is reported but is not fatal: Init still succeeds and the
    // program goes on, unlike with a bad tone table.
    host.fails = true;
    EXPECT_TRUE(m.Saa().Init());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "tonkavu open error!");
    EXPECT_FALSE(m.EndRequested);
}

TEST(SaaInit, AMissingShortOrNumberlessToneTableEndsTheProgram) {
    // No text means that no file is written at all. The second member is the part of the message
    // that tells the three faults apart, and the folder's path follows it.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "looked in "},
        {"1,2\n", "holds fewer than 2048 items, in "},
        {std::string(3000, ','), "holds no number, in "},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        TempDir dir;
        CompanionHost host;
        Machine m(host);
        EquipLikeTheProgram(m);
        m.WorkingDir = dir.path();
        if (text) dir.Write("saatones.dat", std::vector<uint8_t>(text->begin(), text->end()));
        EXPECT_FALSE(m.Saa().Init());
        EXPECT_TRUE(m.EndRequested);
        EXPECT_EQ(host.started.size(), 1u);  // tonkavu is started all the same
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "SAATONES.DAT file read error! (" + why + dir.path().string() + ")");
        EXPECT_EQ(host.messages[0].caption, "Error");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    }
}

TEST(SaaInit, EveryClickOnTheCardsMenuItemStartsTonkavu) {
    TempDir dir;
    CompanionHost host;
    Machine m(host);
    EquipLikeTheProgram(m);
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(name, std::vector<uint8_t>(8192, 0x12));
    m.WorkingDir = dir.path();
    EXPECT_TRUE(m.ToggleIoCard(2));
    EXPECT_TRUE(m.ToggleIoCard(2));
    EXPECT_TRUE(m.ToggleIoCard(1));
    // Card 2 is switched on and off again, and both clicks start tonkavu. The click on card 1
    // starts nothing.
    EXPECT_EQ(host.started, (std::vector<std::string>{"tonkavu", "tonkavu"}));
    EXPECT_FALSE(m.options.IoCards[2]);
    host.fails = true;
    // A mark in memory that the power cycle has to wipe. It shows that the cycle takes place even
    // though tonkavu did not start.
    m.MemoryImage[0x5000] = 0x42;
    EXPECT_TRUE(m.ToggleIoCard(2));  // the mark and the power cycle all the same
    EXPECT_TRUE(m.options.IoCards[2]);
    EXPECT_EQ(m.MemoryImage[0x5000], 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "tonkavu open error!");
}

TEST(SaaControls, TheTickWritesTheStartValuesAndWhatTheWindowShows) {
    Saa1099 card;
    SaaWriteControls(card, SaaStartControls());
    EXPECT_EQ(card.Registers.SoundEnable, 1);
    EXPECT_EQ(card.Registers.EnvMode[1], 7);
    EXPECT_EQ(card.Registers.EnvMode[0], 0);
    // The controls go through the card's ports, and 0x1C is the last register written.
    EXPECT_EQ(card.Registers.AddressLatch, 0x1C);

    SaaControls c;
    // The values fit their fields and differ from channel to channel, so a swapped side or channel
    // shows up. Channel 5 gets left 5, right 10, octave 2 and frequency 203.
    for (int g = 0; g < kSaaChannels; ++g)
        c.Generators[g] = {g, 15 - g, 7 - g, 40 * g + 3, g % 2 == 0, g % 3 == 0};
    c.Noise = {2, 3};
    c.Envelopes[0] = {true, false, true, false, 5};
    c.Envelopes[1] = {false, true, false, true, 2};
    c.AllOutEnable = false;
    c.Reset = true;
    SaaWriteControls(card, c);
    const SaaControls shown = SaaControlsFromRegisters(card.Registers);
    for (int g = 0; g < kSaaChannels; ++g) {
        const auto &a = shown.Generators[g], &b = c.Generators[g];
        EXPECT_EQ(std::tie(a.L, a.R, a.Octave, a.Freq, a.EnableFreq, a.EnableNoise),
                  std::tie(b.L, b.R, b.Octave, b.Freq, b.EnableFreq, b.EnableNoise))
            << g;
    }
    EXPECT_EQ(shown.Noise, c.Noise);
    for (int e = 0; e < 2; ++e) {
        const auto &a = shown.Envelopes[e], &b = c.Envelopes[e];
        EXPECT_EQ(std::tie(a.Enable, a.ExternalClock, a.ThreeBit, a.InverseR, a.Type),
                  std::tie(b.Enable, b.ExternalClock, b.ThreeBit, b.InverseR, b.Type))
            << e;
    }
    EXPECT_FALSE(shown.AllOutEnable);
    // No frame is rendered between writing and reading back, so the reset bit is still pending and
    // the other values have not been cleared by it.
    EXPECT_TRUE(shown.Reset);
}

TEST(SaaControls, TheScopeShowsTheSumOfTheMixesAroundLine62) {
    Saa1099 card;
    EXPECT_DOUBLE_EQ(SaaScopeY(card, false, 0), 62);
    card.LeftMix[0][10] = 120;
    card.LeftMix[5][10] = 48;
    card.RightMix[3][220] = 240;
    // The six channels of one side are added and divided by 12, as in the output, and half of that
    // is taken off 62: (120 + 48) / 12 = 14 gives 55. The right side at the same sample is
    // unaffected.
    EXPECT_DOUBLE_EQ(SaaScopeY(card, false, 10), 62 - 14 / 2.0);
    EXPECT_DOUBLE_EQ(SaaScopeY(card, true, 10), 62);
    EXPECT_DOUBLE_EQ(SaaScopeY(card, true, 220), 52);
}

TEST(SaaCardFiles, TheBuildMakesThemAndTheWorkingFolderGetsThemWithoutOverwriting) {
    const std::filesystem::path build = std::filesystem::path(LUMIDRAX_FIRMWARE_DIR).parent_path();
    const std::string script = std::string(LUMIDRAX_SOURCE_DIR) + "/scripts/prepare-workdir.sh";
    const auto header = SaaRecordingHeader();
    TempDir work;
    // A file that the user already has must survive the script, while techno.wav, which is
    // missing, is still added in the same run.
    work.Write("saatones.dat", {'m', 'i', 'n', 'e'});
    const auto r = RunProgram("/bin/bash", {script, build.string(), work.path().string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(work.Read("saatones.dat"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(work.Read("techno.wav"), std::vector<uint8_t>(header.begin(), header.end()));

    TempDir fresh;
    EXPECT_EQ(RunProgram("/bin/bash", {script, build.string(), fresh.path().string()}).exitStatus, 0);
    const auto tones = fresh.Read("saatones.dat");
    EXPECT_EQ(std::string(tones.begin(), tones.end()), SaaToneFileText());
}

}  // namespace
}  // namespace lumidrax
