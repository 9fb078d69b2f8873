// The hardware monitor's views, read from a machine set up by hand.
#include "cards/floppy.h"
#include "tools/hw_monitor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TestHost.h"
#include "tools/bank_tools.h"

namespace lumidrax {
namespace {

// Sets up a Machine by hand through its ports, CRTC registers, memory image and cards, then checks
// what the hardware monitor reads out of it. No Z80 instruction is run: a test pokes values, calls
// Read(), which has ReadHwMonitor fill the view, and looks at the view's fields. One view serves
// all reads within a test, so texts that should survive a later read can be checked. Each test
// gets a new fixture, and with it a new machine and view.
class HwMonitorTest : public ::testing::Test {
   protected:
    // Declared before the machine, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the host outlives the machine.
    TestHost host;
    Machine m{host};
    HwMonitorView view;

    HwMonitorTest() { EquipLikeTheProgram(m); }

    // Refills the same view and returns a reference to it, so a check on Read().field and later
    // checks on view see the same reading.
    HwMonitorView& Read() {
        ReadHwMonitor(m, view);
        return view;
    }
    std::string SlotLabel(int slot) const {
        const auto s = static_cast<size_t>(slot);
        // The view holds only an index into the labels of its own slot's column, so the same
        // number can mean different labels in different slots.
        return kBankColumns[s].labels[static_cast<size_t>(view.slotLabel[s])];
    }
};

TEST_F(HwMonitorTest, MemoryBankFrameFollowsThePagingPorts) {
    struct Case {
        int p2;
        const char* labels[4];
    };
    // Bits 6-7 choose slot 3, bit 5 slot 2, bits 3-4 slot 0 and bit 2 slot 1. 70h is 01 1 10 0
    // from bit 7 down to bit 2, which gives SYS, U2, U0 and U1.
    const Case cases[] = {
        {0x70, {"U0", "U1", "U2", "SYS"}},
        {0x00, {"SYS", "U1", "VID", "CART"}},
        {0xFC, {"U3**", "VID*", "U2", "EXT"}},
        {0x88, {"CART", "U1", "VID", "U3"}},
    };
    for (const auto& c : cases) {
        m.IoPorts[0x02] = static_cast<uint8_t>(c.p2);
        Read();
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(SlotLabel(slot), c.labels[slot]) << c.p2 << " slot " << slot;
    }
    // Each page number sits in the upper bits of its port: 80h has 2 in bits 6-7, 30h has 3 in
    // bits 4-5, and 10h has 1 there.
    m.IoPorts[0x03] = 0x80;
    m.IoPorts[0x18] = 0x30;
    m.IoPorts[0x0F] = 0x10;
    Read();
    EXPECT_EQ(view.iomPage, 2);
    EXPECT_EQ(view.hbfPage, 3);
    EXPECT_EQ(view.vidPage, 1);
}

TEST_F(HwMonitorTest, CardIdentifiersShowTheFloppyRomAndTheExtensionOnlyWhilePagedIn) {
    const std::string rom = "HBF!";
    std::copy(rom.begin(), rom.end(), m.MemoryImage.begin() + 0x38000);
    m.IoPorts[0x02] = 0x70;
    Read();
    EXPECT_EQ(view.floppyRomId, "HBF!");
    EXPECT_EQ(view.extensionId, "");  // slot 3 shows the system ROM: nothing read

    m.IoPorts[0x02] = 0xC0;  // slot 3: the extension area, IOM page 0 = the floppy ROM
    Read();
    EXPECT_EQ(view.extensionId, "HBF!");
    m.IoPorts[0x02] = 0x70;
    // Changing the source bytes tells a kept text from a fresh one: a new reading of the extension
    // area would show "xxxx".
    std::fill_n(m.MemoryImage.begin() + 0x38000, 4, 'x');
    Read();
    EXPECT_EQ(view.extensionId, "HBF!");  // the previous text stays
}

TEST_F(HwMonitorTest, SlotIdentifiersFollowTheFloppyCard) {
    m.options.IoCards[0] = true;
    Read();
    EXPECT_EQ((std::array<std::string, 4>{view.slotId[0], view.slotId[1], view.slotId[2], view.slotId[3]}),
              (std::array<std::string, 4>{"Floppy", "RS232", "Empty", "Empty"}));
    // The second reading has to replace "Floppy" with "Empty"; unlike the extension's text, a
    // slot's name does not outlive its card.
    m.options.IoCards[0] = false;
    Read();
    EXPECT_EQ((std::array<std::string, 4>{view.slotId[0], view.slotId[1], view.slotId[2], view.slotId[3]}),
              (std::array<std::string, 4>{"Empty", "RS232", "Empty", "Empty"}));
}

TEST_F(HwMonitorTest, CrtFrameShowsRegistersLampsAndCounter) {
    // Steps of 15 spread the registers over the whole byte range: 0 x 15 is 00h and 17 x 15 = 255
    // is FFh. The special registers are set after this loop, which would otherwise overwrite them.
    for (int r = 0; r < 18; ++r) m.CrtcRegs[static_cast<size_t>(r)] = r * 15;
    m.CrtcRegs[10] = 0x1F;  // bits 5 and 6 clear
    m.CrtcRegs[8] = 0x01;
    // Registers 14 and 15 form one number with 14 as the high byte: 12h and 34h give 1234h.
    m.CrtcRegs[14] = 0x12;
    m.CrtcRegs[15] = 0x34;
    Read();
    EXPECT_EQ(view.crtc[0], "00");
    EXPECT_EQ(view.crtc[17], "FF");
    EXPECT_EQ(view.crtc10, Lamp::Green);
    EXPECT_EQ(view.crtc8, Lamp::Green);
    EXPECT_EQ(view.crtcCounter, 0x1234);
    EXPECT_TRUE(view.cursorInterrupt);

    // Bits 5 and 6 are tried one at a time. Either of them turns the lamp off green, but
    // cursorInterrupt goes false for 20h and stays true for 40h.
    m.CrtcRegs[10] = 0x20;
    m.CrtcRegs[8] = 0x02;
    Read();
    EXPECT_EQ(view.crtc10, Lamp::Face);
    EXPECT_EQ(view.crtc8, Lamp::Face);
    EXPECT_FALSE(view.cursorInterrupt);
    m.CrtcRegs[10] = 0x40;
    EXPECT_EQ(Read().crtc10, Lamp::Face);
    EXPECT_TRUE(view.cursorInterrupt);
}

TEST_F(HwMonitorTest, PaletteBorderAndModeInTheVideoDisplaysColours) {
    // 45h sets bits 0, 2 and 6 and comes out as bright red with blue; 10h sets bit 4 alone and
    // comes out as green at 70h.
    m.IoPorts[0x60] = 0x45;
    m.IoPorts[0x61] = 0x10;
    m.IoPorts[0x00] = 0xAA;  // bits 1, 3, 5, 7: bright white
    m.IoPorts[0x06] = 0x02;
    Read();
    EXPECT_EQ(view.palette[0], 0x45);
    EXPECT_EQ(view.paletteColour[0], 0xF800FEu);  // red 248, green 0, blue 254
    EXPECT_EQ(view.paletteColour[1], 0x007000u);
    // The border colour is packed from the odd bits of port 00h, bit 1 lowest: AAh gives 1111b =
    // 15, and 02h further down gives 1.
    EXPECT_EQ(view.border, 15);
    EXPECT_EQ(view.borderColour, 0xFFFFFFu);
    EXPECT_EQ(view.mode, "16");
    m.IoPorts[0x00] = 0x02;
    // The mode is in the low bits of port 06h, 2 for "16" and 1 for "4"; SoundFrame finds the
    // volume higher up in the same port.
    m.IoPorts[0x06] = 0x01;
    Read();
    EXPECT_EQ(view.border, 1);
    EXPECT_EQ(view.mode, "4");
}

TEST_F(HwMonitorTest, SoundFrame) {
    struct Case {
        int p4, p5;
        int pitch, hz;
    };
    // Pitch is port 04h plus the low four bits of port 05h as bits 8 to 11, so 00h and 38h give
    // 800h. The frequency is 195312.5 / (4096 - pitch), cut to a whole number: 195312.5 / 2048 =
    // 95.4 gives 95, and pitch 0 gives 47.7, shown as 47.
    for (const Case c : {Case{0xFF, 0x0F, 4095, 195312}, Case{0, 0, 0, 47}, Case{0x00, 0x38, 0x800, 95}}) {
        m.IoPorts[0x04] = static_cast<uint8_t>(c.p4);
        m.IoPorts[0x05] = static_cast<uint8_t>(c.p5);
        Read();
        EXPECT_EQ(view.pitch, c.pitch);
        EXPECT_EQ(view.hz, c.hz);
    }
    // The ports still hold the last case of the loop, with 38h in port 05h, so that case has to
    // stay last.
    EXPECT_EQ(view.soundIt, 0x38);
    EXPECT_EQ(view.soundItLamp, Lamp::Green);
    EXPECT_EQ(view.outEnableLamp, Lamp::Green);
    m.IoPorts[0x05] = 0x00;
    // Volume is in bits 2 to 5: 3Ch shifted right by two is 15.
    m.IoPorts[0x06] = 0x3C;
    m.sound.ItCountdown = 1234;
    m.MemoryImage[0x0B14] = 1;
    Read();
    EXPECT_EQ(view.soundItLamp, Lamp::Face);
    EXPECT_EQ(view.outEnableLamp, Lamp::Face);
    EXPECT_EQ(view.volume, 15);
    EXPECT_EQ(view.counter, 1234);
    EXPECT_EQ(view.active, Lamp::Red);
    EXPECT_EQ(view.irq, Lamp::Green);
}

TEST_F(HwMonitorTest, SoundGraphsFollowThePlaybackBufferAndTheFrame) {
    m.sound.Init();
    m.sound.FrameBuffer[0] = 0;
    m.sound.FrameBuffer[440] = 35;
    Read();
    // A sample is drawn at 38 minus a seventh of its value, so 128, the middle of the byte range,
    // lies at about 19.7.
    EXPECT_DOUBLE_EQ(view.playbackGraph[0], 38 - 128 / 7.0);  // silence: a flat line
    EXPECT_DOUBLE_EQ(view.playbackGraph[440], 38 - 128 / 7.0);
    // The frame graph counts from 23 instead: sample 0 stays at 23, and 35 moves it by 35 / 7 = 5
    // to 18.
    EXPECT_DOUBLE_EQ(view.frameGraph[0], 23);
    EXPECT_DOUBLE_EQ(view.frameGraph[440], 18);
}

TEST_F(HwMonitorTest, SerialFrameFromTheFirmwareVariables) {
    m.MemoryImage[0x0B69] = 7;
    // All four flags are set here and all are clear further down, which gives 8 or 7 data bits,
    // parity check 1 or 0 and 2 or 1 stop bits. oddEven runs the other way: 0 with the flags set,
    // 1 with them clear.
    m.MemoryImage[0x0B6A] = 0x04 | 0x10 | 0x20 | 0x80;
    Read();
    EXPECT_EQ(view.baud, "9600");
    EXPECT_EQ(view.dataBits, 8);
    EXPECT_EQ(view.parityCheck, 1);
    EXPECT_EQ(view.oddEven, 0);
    EXPECT_EQ(view.stopBits, 2);
    EXPECT_EQ(view.serOk, Lamp::Green);

    m.MemoryImage[0x0B69] = 9;  // no such rate: the box keeps 9600
    m.MemoryImage[0x0B6A] = 0;
    m.MemoryImage[0x0B71] = 1;
    Read();
    EXPECT_EQ(view.baud, "9600");
    EXPECT_EQ(view.dataBits, 7);
    EXPECT_EQ(view.parityCheck, 0);
    EXPECT_EQ(view.oddEven, 1);
    EXPECT_EQ(view.stopBits, 1);
    EXPECT_EQ(view.serOk, Lamp::Red);
    // Code 0 is a real rate and must not be taken for "nothing set" and leave the old text
    // standing.
    m.MemoryImage[0x0B69] = 0;
    EXPECT_EQ(Read().baud, "110");
}

TEST_F(HwMonitorTest, CassetteMotorsAndInterruptLines) {
    // Port 05h, which also carries pitch and sound bits, has motor A in bit 6 and motor B in bit
    // 7.
    m.IoPorts[0x05] = 0x40;
    m.IoPorts[0x59] = 0xEA;  // bits 0, 2, 4 low: CSTL0, CSTL2 and CU/SO pending
    Read();
    EXPECT_TRUE(view.motorA);
    EXPECT_FALSE(view.motorB);
    EXPECT_EQ(view.interruptActive, (std::array<bool, 5>{true, false, true, false, true}));
    m.IoPorts[0x05] = 0x80;
    Read();
    EXPECT_FALSE(view.motorA);
    EXPECT_TRUE(view.motorB);
}

TEST_F(HwMonitorTest, FddFrameShowsTheControllerAndDrivesAAndB) {
    // The order counts: the drive byte comes first, so that the Seek given last moves drive B and
    // leaves drive A on track 0.
    m.Floppy().Write(4, 0x72);  // drive B: motor, double density, head
    m.Floppy().Write(1, 5);
    m.Floppy().Write(0, 0x10);  // Seek to track 5
    Read();
    EXPECT_FALSE(view.drives[0].selected);
    EXPECT_TRUE(view.drives[1].selected);
    EXPECT_TRUE(view.drives[1].motor && view.drives[1].doubleDensity);
    EXPECT_FALSE(view.drives[1].head);  // the Seek's own head-load bit was clear
    EXPECT_FALSE(view.drives[1].side);
    EXPECT_EQ(view.drives[1].track, 5);
    EXPECT_EQ(view.drives[0].track, 0);
    EXPECT_EQ(view.fd1793, (std::array<int, 7>{0, 0x80, 0x10, 0x72, 5, 0, 0}));
    // The selection follows the drive byte as it stands now, not the drive that took the last
    // command.
    m.Floppy().Write(4, 0x00);  // no drive: neither letter lit
    Read();
    EXPECT_FALSE(view.drives[0].selected || view.drives[1].selected);
}

}  // namespace
}  // namespace lumidrax
