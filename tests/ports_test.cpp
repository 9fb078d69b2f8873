// The port map, the interrupt-status latch and its two interrupt sources,
// the video controller's ports and the log of unmapped ports.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/TestHost.h"

namespace lumidrax {
namespace {

class Ports : public ::testing::Test {
   protected:
    RamMachine r;
    Machine& m = r.m;

    int CountMessages(const std::string& text) const {
        return static_cast<int>(std::count_if(r.host.messages.begin(), r.host.messages.end(),
                                              [&](const ShownMessage& s) { return s.text == text; }));
    }
};

TEST_F(Ports, LatchesReadBackAsFF) {
    for (int port : {0x01, 0x02, 0x03, 0x04, 0x05, 0x0F, 0x18, 0x60, 0x63, 0x6F, 0xA0, 0x70}) {
        SCOPED_TRACE(port);
        m.WritePort(port, 0x5A);
        EXPECT_EQ(m.IoPorts[port], 0x5A);
        EXPECT_EQ(m.ReadPort(port), 0xFF);
    }
    EXPECT_TRUE(m.UnmappedPortLog.empty());
}

TEST_F(Ports, PortsThatActWithoutLatching) {
    for (int port : {0x07, 0x0C, 0x0E, 0x50, 0x57, 0x58, 0x5F}) {
        SCOPED_TRACE(port);
        m.WritePort(port, 0x5A);
        EXPECT_EQ(m.IoPorts[port], 0);
    }
    EXPECT_TRUE(m.UnmappedPortLog.empty());
}

TEST_F(Ports, WritesThatSetInterruptStatusBits) {
    const std::pair<int, int> cases[] = {
        {0x58, 0x01}, {0x59, 0x02}, {0x5A, 0x04}, {0x5B, 0x08}, {0x5C, 0x01},
        {0x5D, 0x02}, {0x5E, 0x04}, {0x5F, 0x08}, {0x07, 0x10},
    };
    for (const auto& [port, bit] : cases) {
        SCOPED_TRACE(port);
        m.IoPorts[0x59] = 0x00;
        m.WritePort(port, 0x00);
        EXPECT_EQ(m.IoPorts[0x59], bit);
    }
}

TEST_F(Ports, InterruptStatusRead) {
    EXPECT_EQ(m.ReadPort(0x59), 0xDF);  // after ResetIoState: no tape level, colour display
    m.IoPorts[0x59] = 0x0F;
    m.options.ScreenBW = true;
    EXPECT_EQ(m.ReadPort(0x5D), 0x8F);  // printer ready set, colour bit cleared
    EXPECT_EQ(m.IoPorts[0x59], 0x8F);   // and stored back
    m.options.ScreenBW = false;
    EXPECT_EQ(m.ReadPort(0x59), 0xCF);
}

TEST_F(Ports, CardIdentification) {
    EXPECT_EQ(m.ReadPort(0x5A), 0xF3);
    m.options.IoCards[0] = true;
    EXPECT_EQ(m.ReadPort(0x5A), 0xF2);
    EXPECT_EQ(m.ReadPort(0x5E), 0xF2);
}

TEST_F(Ports, KeyboardRowFromTheLowBitsOfPort03) {
    m.KeyMatrix[4] = 0x40;
    m.WritePort(0x03, 0xC4);  // bits 6-7 choose the card window, not the row
    EXPECT_EQ(m.ReadPort(0x58), 0xBF);
    EXPECT_EQ(m.ReadPort(0x5C), 0xBF);
    m.WritePort(0x03, 0x09);  // no key lives in rows 9-15
    EXPECT_EQ(m.ReadPort(0x58), 0xFF);
}

TEST_F(Ports, CrtcSelectAndData) {
    m.WritePort(0x70, 0x35);  // five bits: register 21
    EXPECT_EQ(m.CrtcRegs[18], 0x15);
    m.WritePort(0x71, 0x77);  // no such register: ignored
    EXPECT_EQ(m.ReadPort(0x71), 0xFF);

    int a = 0x3F;
    m.WritePort(0x72, 14);
    m.WritePort(0x73, a);
    EXPECT_EQ(m.CrtcRegs[14], 0x0F);
    EXPECT_EQ(a, 0x3F);

    m.CrtcRegs[16] = 0x12;  // light pen: read-only
    m.WritePort(0x74, 16);
    m.WritePort(0x75, 0x99);
    EXPECT_EQ(m.ReadPort(0x77), 0x12);

    m.WritePort(0x76, 6);
    m.WritePort(0x77, 60);
    EXPECT_EQ(m.CrtcRegs[6], 60);
    EXPECT_EQ(m.ReadPort(0x71), 0xFF);  // registers below 12 do not read back
    m.WritePort(0x70, 12);
    m.WritePort(0x71, 0xAB);
    EXPECT_EQ(m.ReadPort(0x71), 0xAB);
    EXPECT_TRUE(m.UnmappedPortLog.empty());
}

TEST_F(Ports, SoundTimerRestartByPitch) {
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{0x0F, 0xFF}, 16},
        {{0x00, 0x00}, 65536},
        {{0x2E, 0x00}, 16 * 512},
        {{0x10, 0x01}, 16 * 4095},
    };
    for (const auto& [pitch, period] : cases) {
        m.IoPorts[0x05] = static_cast<uint8_t>(pitch.first);
        m.IoPorts[0x04] = static_cast<uint8_t>(pitch.second);
        m.IoPorts[0x59] = 0xFF;
        EXPECT_EQ(m.ReadPort(0x5B), 0xFF);
        EXPECT_EQ(m.sound.ItCountdown, period);
        EXPECT_EQ(m.IoPorts[0x59], 0xFF);  // a restart raises nothing
    }
    m.sound.ItCountdown = 0;
    m.ReadPort(0x5F);
    EXPECT_EQ(m.sound.ItCountdown, 16 * 4095);
}

TEST_F(Ports, Port06PrinterStrobeSoundLevelAndMode) {
    m.WritePort(0x01, 'A');
    m.TStates = 1420;
    m.WritePort(0x06, 0xBD);  // bit 7 set: no strobe; volume 15; mode 1
    EXPECT_EQ(m.IoPorts[0x06], 0xBD);
    EXPECT_EQ(m.sound.FrameBuffer[10], 16 + 30);
    EXPECT_FALSE(m.sound.PrinterSoundRunning);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);

    m.WritePort(0x06, 0x18);  // strobe: printer busy, the sound starts once
    EXPECT_EQ(m.IoPorts[0x59], 0x7F);
    EXPECT_EQ(m.sound.FrameBuffer[10], 16 + 12);
    m.WritePort(0x06, 0x00);
    EXPECT_TRUE(m.sound.PrinterSoundRunning);
    EXPECT_EQ(CountMessages("nem kell hang"), 1);

    m.WritePort(0x01, 10);  // a line feed: the next byte starts the sound again
    m.WritePort(0x06, 0x00);
    EXPECT_FALSE(m.sound.PrinterSoundRunning);
    m.WritePort(0x01, 'B');
    m.WritePort(0x06, 0x00);
    EXPECT_EQ(CountMessages("nem kell hang"), 2);
}

TEST_F(Ports, Port06PastTheFrameEndLandsInTheLastSlot) {
    m.TStates = 62500 + 200;
    m.WritePort(0x06, 0x80 | 0x08);
    EXPECT_EQ(CountMessages("hiba hang"), 1);
    EXPECT_EQ(m.sound.FrameBuffer[440], 16 + 4);
}

TEST_F(Ports, UnmappedPortsAreLatchedAndLogged) {
    m.WritePort(34, 0x12);
    EXPECT_EQ(m.IoPorts[34], 0x12);
    EXPECT_EQ(m.ReadPort(200), 0xFF);
    EXPECT_EQ(m.UnmappedPortLog, (std::vector<std::string>{"W34", "R200"}));
}

TEST_F(Ports, UnmappedPortLogIsBounded) {
    // A write clears a list of more than 35 lines, a read one of more than 100.
    for (int k = 0; k < 36; ++k) m.WritePort(0x08, 0);
    EXPECT_EQ(m.UnmappedPortLog.size(), 36u);
    m.WritePort(0x08, 0);
    EXPECT_EQ(m.UnmappedPortLog.size(), 1u);
    for (int k = 0; k < 100; ++k) m.ReadPort(0x08);
    EXPECT_EQ(m.UnmappedPortLog.size(), 101u);
    m.ReadPort(0x08);
    EXPECT_EQ(m.UnmappedPortLog, std::vector<std::string>{"R8"});
}

// The two sources of bit 4, through the run loop; the program is NOPs (4 T-states).
TEST_F(Ports, FrameInterruptAtTheFrameEnd) {
    m.IoPorts[0x59] = 0xFF;
    m.TStates = 62500 - 4;
    r.Step();  // exactly 62,500: no frame end yet
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_FALSE(m.IntRequest);
    r.Step();
    EXPECT_EQ(m.IoPorts[0x59], 0xEF);
    EXPECT_TRUE(m.IntRequest);
    m.WritePort(0x07, 0);  // acknowledged
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);

    m.options.frameInterruptOn = false;  // the hardware monitor's "Int enable" off
    m.TStates = 62500;
    r.Step();
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
}

TEST_F(Ports, SoundGeneratorInterrupt) {
    m.IoPorts[0x04] = 0xFF;
    m.IoPorts[0x05] = 0x2F;  // interrupt enabled, pitch 0xFFF: every 16 T-states
    m.sound.ItCountdown = 5;
    r.Step();
    EXPECT_EQ(m.sound.ItCountdown, 1);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    r.Step();
    EXPECT_EQ(m.sound.ItCountdown, 16);
    EXPECT_EQ(m.IoPorts[0x59], 0xEF);

    struct Case {
        const char* what;
        int port05;
        bool intEnabled;
    };
    for (const Case& c : {Case{"interrupt bit off", 0x0F, true}, Case{"Int enabled off", 0x2F, false}}) {
        SCOPED_TRACE(c.what);
        m.IoPorts[0x59] = 0xFF;
        m.IoPorts[0x05] = static_cast<uint8_t>(c.port05);
        m.options.soundInterruptOn = c.intEnabled;
        m.sound.ItCountdown = 4;
        r.Step();
        EXPECT_EQ(m.sound.ItCountdown, 16);  // reloaded all the same
        EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    }
}

}  // namespace
}  // namespace lumidrax
