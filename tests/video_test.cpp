// The three colour modes on small synthetic video pages, the frame walk
// (page, start address, wrap), the border stripes from timed writes, and
// the picture as the main window shows it, down to the PNG file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "machine/screenshot.h"
#include "platform/png_writer.h"
#include "tests/PngFile.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Sets up a machine's video memory, ports and CRTC registers by hand, renders, and compares single
// pixels with colours worked out beforehand. The fixture writes bytes into the displayed page,
// Render sets the mode and draws, and At and FirstByte read the frame buffer back. Port 0x0F
// decides which page the byte helper addresses, so a test that changes the page sets that port
// before placing bytes. The border tests go through WritePort with a set T-state count, while the
// Png tests write real files and decode them again, one of them through the headless program.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// Lets gtest print the three channels in a failure message. It has to stay in the namespace of
// Rgb, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0};

// gtest builds a new fixture for every test, so port, memory and noise settings made in one test
// do not reach the next.
class VideoDisplay : public ::testing::Test {
   protected:
    // Declared before the machine that is constructed from it: members are built in this order and
    // destroyed in reverse, so the host outlives the machine.
    TestHost host;
    Machine m{host};

    void SetUp() override { m.ResetIoState(); }

    // Byte `offset` of the displayed video page (port 0x0F bits 4-5).
    uint8_t& VideoByte(int offset) {
        // The page is looked up on each call. With port 0x0F at 0x30, (0x30 >> 4) & 3 selects page
        // 3. The offset is not masked, so keep it below 0x4000 to stay inside the page.
        return m.MemoryImage[kVideoPageBase[(m.IoPorts[0x0F] >> 4) & 3] + offset];
    }

    // Reads one frame-buffer pixel; y counts frame-buffer lines, two to a TVC line. A line takes
    // 2048 bytes, 512 pixels of 4, so x 8, y 2 lies at byte 4128. The bytes are stored blue,
    // green, red, hence the reversed order here.
    Rgb At(int x, int y) const {
        const uint8_t* p = &m.video.ScreenBits[static_cast<size_t>(y) * 2048 + x * 4];
        return {p[2], p[1], p[0]};
    }
    // The colour of the first video byte's 8 pixels, checked for line doubling and pad bytes.
    std::vector<Rgb> FirstByte() const {
        std::vector<Rgb> px;
        for (int x = 0; x < 8; ++x) {
            px.push_back(At(x, 0));
            EXPECT_EQ(At(x, 1), At(x, 0)) << "line doubled, x " << x;
            EXPECT_EQ(m.video.ScreenBits[x * 4 + 3], 0) << "pad byte";
        }
        return px;
    }
    // Puts the mode straight into port 0x06 and draws at once, so palette, page and start address
    // must be set before the call.
    void Render(int mode) {
        m.IoPorts[0x06] = static_cast<uint8_t>(mode);
        m.RenderScreen();
    }
};

// Only the even bits of a palette register count: bit 0 is blue, bit 2 red, bit 4 green, and bit 6
// doubles whichever of them are set. So 0x41 gives blue 254 where 0x01 gives 127, while 0x40 alone
// stays black and 0xAA, all odd bits, is black too.
TEST_F(VideoDisplay, PaletteColourRule) {
    const std::pair<int, Rgb> cases[] = {
        {0x00, kBlack},          {0x01, {0, 0, 127}}, {0x41, {0, 0, 254}}, {0x04, {124, 0, 0}},
        {0x44, {248, 0, 0}},     {0x10, {0, 112, 0}}, {0x50, {0, 224, 0}}, {0x55, {248, 224, 254}},
        {0x15, {124, 112, 127}}, {0xAA, kBlack},      {0x40, kBlack},
    };
    // Bit 7 is the leftmost pixel, so in mode 0 pixel 0 shows the colour of register 0x61, the one
    // under test.
    VideoByte(0) = 0x80;
    for (const auto& [palette, colour] : cases) {
        SCOPED_TRACE(palette);
        m.IoPorts[0x61] = static_cast<uint8_t>(palette);
        Render(0);
        EXPECT_EQ(At(0, 0), colour);
    }
}

TEST_F(VideoDisplay, TwoColourModeBitsLeftToRight) {
    m.IoPorts[0x60] = 0x00;
    m.IoPorts[0x61] = 0x55;
    // 0xA1 is 1010 0001, which lights pixels 0, 2 and 7.
    VideoByte(0) = 0xA1;
    VideoByte(1) = 0xFF;
    VideoByte(64) = 0x01;  // second TVC line: frame-buffer lines 2 and 3
    Render(0);
    const Rgb on{248, 224, 254};
    EXPECT_EQ(FirstByte(), (std::vector<Rgb>{on, kBlack, on, kBlack, kBlack, kBlack, kBlack, on}));
    EXPECT_EQ(At(8, 0), on);
    EXPECT_EQ(At(16, 0), kBlack);
    EXPECT_EQ(At(7, 2), on);
    EXPECT_EQ(At(7, 3), on);
    EXPECT_EQ(At(6, 3), kBlack);
}

// A byte holds four pixels, and each takes one bit from either nibble. For 0x1F the high nibble is
// 0001 and the low one 1111, so the indexes are 2, 2, 2 and 2 + 1 = 3.
TEST_F(VideoDisplay, FourColourModePixelPairs) {
    const Rgb pal[4] = {{0, 0, 127}, {124, 0, 0}, {0, 112, 0}, {248, 224, 254}};
    for (int k = 0; k < 4; ++k)
        m.IoPorts[0x60 + k] = static_cast<uint8_t>(std::array{0x01, 0x04, 0x10, 0x55}[k]);
    const std::pair<int, std::array<int, 4>> cases[] = {
        {0x88, {3, 0, 0, 0}},  // high nibble: low bit of the index; low nibble: high bit
        {0x40, {0, 1, 0, 0}},
        {0x02, {0, 0, 2, 0}},
        {0x1F, {2, 2, 2, 3}},
    };
    for (const auto& [byte, registers] : cases) {
        SCOPED_TRACE(byte);
        VideoByte(0) = static_cast<uint8_t>(byte);
        Render(1);
        std::vector<Rgb> expected;
        // Four pixels fill the width of eight, so each expected colour is entered twice.
        for (int reg : registers) expected.insert(expected.end(), 2, pal[reg]);
        EXPECT_EQ(FirstByte(), expected);
    }
}

// The left pixel takes the odd bits and the right one the even bits, each in the order intensity,
// green, red, blue. In 0x84, bit 7 is the left pixel's intensity and bit 2 the right pixel's red:
// the left stays black and the right is plain red, 128.
TEST_F(VideoDisplay, SixteenColourModeOwnPalette) {
    const Rgb silver{192, 192, 192}, white{255, 255, 255};
    struct Case {
        int byte;
        Rgb left, right;
    };
    const Case cases[] = {
        {0xC0, kBlack, kBlack},                               // intensity on black stays black
        {0xFF, white, white},        {0x2A, silver, kBlack},  // green, red, blue on the odd bits: index 7
        {0x01, kBlack, {0, 0, 128}}, {0x41, kBlack, {0, 0, 255}},
        {0x84, kBlack, {128, 0, 0}},  // red without its own intensity
        {0xA0, {0, 255, 0}, kBlack},
    };
    m.IoPorts[0x60] = m.IoPorts[0x61] = 0x55;  // not used in this mode
    // Modes 2 and 3 must give the same picture.
    for (int mode : {2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " byte " << c.byte);
            VideoByte(0) = static_cast<uint8_t>(c.byte);
            Render(mode);
            const auto px = FirstByte();
            EXPECT_EQ(std::vector<Rgb>(px.begin(), px.begin() + 4), std::vector<Rgb>(4, c.left));
            EXPECT_EQ(std::vector<Rgb>(px.begin() + 4, px.end()), std::vector<Rgb>(4, c.right));
        }
    }
}

TEST_F(VideoDisplay, DisplayedPageFromPort0F) {
    m.IoPorts[0x61] = 0x41;
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // Each page gets a different lit pixel, page 2 for example 0x20, so the position of the
        // one blue pixel tells which page was drawn.
        m.MemoryImage[kVideoPageBase[page]] = static_cast<uint8_t>(0x80 >> page);
        m.IoPorts[0x0F] = static_cast<uint8_t>(page << 4 | 0x0F);  // bits 0-3 page the slots only
        Render(0);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, 0).b, x == page ? 254 : 0) << x;
    }
}

// One step of the start address is 4 bytes, so R13 = 16 moves the picture by one 64-byte line.
// Start 0x0FFC is byte 0x3FF0, 16 bytes before the page end, which puts byte 0 of the page at
// column 16 of row 0. Start 0xFFF0 wraps to the same place as 0x0FF0.
TEST_F(VideoDisplay, StartAddressAndWrapInsideThePage) {
    m.IoPorts[0x61] = 0x01;
    // Must come before the VideoByte calls, which would otherwise fill another page.
    m.IoPorts[0x0F] = 0x30;
    // Every 64-byte line starts with one lit pixel and is dark elsewhere; the 0xFF then put at
    // offset 1 marks the true start of the page.
    for (int k = 0; k < 0x4000; ++k) VideoByte(k) = static_cast<uint8_t>(k & 0x3F ? 0x00 : 0x80);
    VideoByte(0x0001) = 0xFF;
    // The first byte past the page must never show: it belongs to no video page.
    m.MemoryImage[kVideoPageBase[3] + 0x4000] = 0xFF;
    struct Case {
        const char* what;
        int r12, r13;
        int rowOfPageStart, columnOfPageStart;
    };
    const Case cases[] = {
        {"start 0", 0, 0, 0, 0},
        {"one TVC line on", 0, 16, 255, 0},
        {"last line of the page first", 0x0F, 0xF0, 1, 0},
        {"mid-line start wraps mid-line", 0x0F, 0xFC, 0, 16},
        {"start beyond the page", 0xFF, 0xF0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.CrtcRegs[12] = c.r12;
        m.CrtcRegs[13] = c.r13;
        Render(0);
        const int y = 2 * c.rowOfPageStart, x = 8 * c.columnOfPageStart;
        EXPECT_EQ(At(x, y).b, 127);
        EXPECT_EQ(At(x + 8, y).b, 127) << "byte 1 of the page follows byte 0";
        EXPECT_EQ(At(x + 15, y).b, 127);
        if (x > 0) {
            EXPECT_EQ(At(x - 1, y).b, 0) << "the page's last byte, not the byte after it";
        }
    }
}

// R6 counts character rows of 8 frame-buffer lines: 30 gives 240, and 200 would give 1600 but is
// capped at 512. With Basic22 on, the height is 480 although R6 is still 200. Each render adds one
// to RefreshCount, whatever the mode.
TEST_F(VideoDisplay, PictureHeightAndRefreshCount) {
    m.CrtcRegs[6] = 30;
    const uint32_t before = m.video.RefreshCount;
    Render(0);
    EXPECT_EQ(m.video.PictureHeight, 240);
    m.CrtcRegs[6] = 200;  // taller than the frame buffer
    Render(1);
    EXPECT_EQ(m.video.PictureHeight, 512);
    m.options.Basic22 = true;
    Render(2);
    EXPECT_EQ(m.video.PictureHeight, 480);
    EXPECT_EQ(m.video.RefreshCount, before + 3);
}

TEST_F(VideoDisplay, ScreenNoiseLightsTheRightNeighbourOfSomeBits) {
    m.IoPorts[0x61] = 0x01;
    // 0xAA lights pixels 0, 2, 4 and 6, so a lit pixel 1 can come from noise alone.
    for (int k = 0; k < 0x4000; ++k) VideoByte(k) = 0xAA;
    auto noisyBytes = [&] {
        int n = 0;
        // Steps over the doubled lines, so each of the 16,384 bytes is looked at once.
        for (int y = 0; y < 512; y += 2)
            for (int x = 0; x < 512; x += 8) n += At(x + 1, y).b != 0;
        return n;
    };
    Render(0);
    EXPECT_EQ(noisyBytes(), 0);
    m.options.ScreenNoise = true;
    Render(0);
    const int n = noisyBytes();  // about 16,384 x 4.5 / 255 = 289
    // The noise is random, so the limits lie more than 100 away from the expected 289 on both
    // sides.
    EXPECT_GT(n, 180);
    EXPECT_LT(n, 420);
    m.IoPorts[0x63] = 0x01;
    Render(1);  // the other modes have no noise
    // In mode 1 the byte 0xAA gives the indexes 3, 0, 3, 0, so register 0x63 shows at x 0, 1, 4
    // and 5 and nowhere else.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 0).b, (x == 0 || x == 1 || x == 4 || x == 5) ? 127 : 0);
}

// Border colour from a port 0x00 value: I.G.R.B on the odd bits.
TEST_F(VideoDisplay, BorderColours) {
    // The colours are 0x00BBGGRR: port value 0x08, red, becomes 0x000080. Unlike in the
    // sixteen-colour picture, intensity alone gives grey here.
    const std::pair<int, uint32_t> cases[] = {
        {0x00, 0x000000}, {0x80, 0x808080}, {0x02, 0x800000}, {0x08, 0x000080}, {0x20, 0x008000},
        {0x2A, 0xC0C0C0}, {0xAA, 0xFFFFFF}, {0x82, 0xFF0000}, {0x55, 0x000000},
    };
    for (const auto& [value, colour] : cases) {
        SCOPED_TRACE(value);
        m.WritePort(0x00, value);
        EXPECT_EQ(m.video.BorderLines[0], colour);
        EXPECT_EQ(m.video.BorderLines[287], colour);
        EXPECT_EQ(m.IoPorts[0x00], value);
    }
}

TEST_F(VideoDisplay, BorderStripesFromTimedWrites) {
    const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    m.TStates = 0;
    m.WritePort(0x00, 0x88);
    // A strip lasts 218 T-states. 100 * 218 + 217 is the last T-state of strip 100, and the write
    // still colours that strip from its start, leaving 99 as the last red one.
    m.TStates = 100 * 218 + 217;
    m.WritePort(0x00, 0xA0);
    m.TStates = 287 * 218;
    m.WritePort(0x00, 0x82);
    m.TStates = 288 * 218;  // past the last line pair: nothing
    m.WritePort(0x00, 0x00);

    std::array<uint32_t, 288> strips{};
    m.video.DrawBorder(strips);
    EXPECT_EQ(strips[0], red);
    EXPECT_EQ(strips[99], red);
    EXPECT_EQ(strips[100], green);
    EXPECT_EQ(strips[286], green);
    EXPECT_EQ(strips[287], blue);

    // Blue and not black also shows that the write past strip 287 left no colour behind for the
    // next frame.
    m.video.DrawBorder(strips);  // the next frame without writes: the last colour everywhere
    EXPECT_EQ(std::count(strips.begin(), strips.end(), blue), 288);
}

TEST_F(VideoDisplay, MainWindowImageLayout) {
    m.options.Basic22 = true;
    m.IoPorts[0x60] = 0x04;  // picture red
    Render(0);
    std::array<uint32_t, 288> strips{};
    strips.fill(0xFF0000);  // border blue
    strips[20] = 0x00FF00;
    const RgbImage image = MainWindowImage(m, &strips);
    ASSERT_EQ(image.width, 576);
    ASSERT_EQ(image.height, 576);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb blue{0, 0, 255}, red{124, 0, 0};
    EXPECT_EQ(pixel(0, 0), blue);
    EXPECT_EQ(pixel(31, 32), blue);
    EXPECT_EQ(pixel(32, 32), red);
    EXPECT_EQ(pixel(543, 511), red);
    EXPECT_EQ(pixel(544, 511), blue);
    EXPECT_EQ(pixel(32, 512), blue);  // below the 480-line picture
    EXPECT_EQ(pixel(575, 575), blue);
    EXPECT_EQ(pixel(0, 40), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(575, 41), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(40, 40), red);  // the picture covers the strips

    m.CrtcRegs[6] = 0;
    // Basic22 would hold the height at 480 whatever R6 says, so it has to go off for a picture
    // without lines.
    m.options.Basic22 = false;
    Render(0);
    const RgbImage bare = MainWindowImage(m, nullptr);  // no picture lines, no border painted
    EXPECT_TRUE(std::all_of(bare.rgb.begin(), bare.rgb.end(), [](uint8_t v) { return v == 64; }));
}

TEST(Png, RoundTripKeepsEveryByte) {
    TempDir dir;
    const int w = 300, h = 100;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // The i / 1000 term shifts the repeating pattern as it goes on, so bytes moved within the
    // image are unlikely to match by chance.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 1000);
    ASSERT_TRUE(WritePng(dir / "a.png", w, h, rgb.data()));
    const DecodedPng png = ReadPng(dir.Read("a.png"));
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
    EXPECT_EQ(png.rgb, rgb);
    // The writer reports a missing folder by returning false; it does not create one.
    EXPECT_FALSE(WritePng(dir / "no-such-folder" / "a.png", w, h, rgb.data()));
}

// lumidrax-headless --screenshot: a lower ROM that sets palette 1 and the
// border and lights the first video byte, seen through Basic 2.2's 480 lines.
TEST(Png, HeadlessScreenshot) {
    TempDir dir;
    std::vector<uint8_t> rom(8192, 0);
    const uint8_t program[] = {
        0x3E, 0x55, 0xD3, 0x61,        // LD A,55h / OUT (61h),A
        0x3E, 0x82, 0xD3, 0x00,        // LD A,82h / OUT (00h),A: bright blue border
        0x3E, 0xFF, 0x32, 0x00, 0x80,  // LD A,FFh / LD (8000h),A: video page 0 in slot 2
        0x18, 0xFE,                    // JR $
    };
    // The code goes to the very start of the lower ROM because the Z80 begins at address 0 after a
    // reset.
    std::copy(std::begin(program), std::end(program), rom.begin());
    dir.Write("TVC22_D6.rom", rom);
    dir.Write("TVC22_D4.rom", std::vector<uint8_t>(8192));
    dir.Write("TVC22_D7.rom", std::vector<uint8_t>(8192));
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--basic22", "--frames", "2",
                                                  "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto file = dir.Read("shot.png");
    // The raw picture is 995,328 bytes, so the file must stay under 49,766.
    EXPECT_LT(file.size(), 576u * 576 * 3 / 20) << "a picture of a few colours compresses well";
    const DecodedPng png = ReadPng(file);
    ASSERT_EQ(png.width, 576);
    ASSERT_EQ(png.height, 576);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &png.rgb[(static_cast<size_t>(y) * png.width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb border{0, 0, 255}, lit{248, 224, 254};
    EXPECT_EQ(pixel(0, 0), border);
    EXPECT_EQ(pixel(575, 575), border);
    EXPECT_EQ(pixel(32, 512), border);
    EXPECT_EQ(pixel(31, 32), border);
    EXPECT_EQ(pixel(32, 32), lit);
    EXPECT_EQ(pixel(39, 33), lit);
    EXPECT_EQ(pixel(40, 32), kBlack);
    EXPECT_EQ(pixel(32, 34), kBlack);
    EXPECT_EQ(pixel(543, 511), kBlack);

    const auto bad =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--basic22", "--frames", "1",
                                       "--screenshot", (dir / "none" / "shot.png").string()});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("cannot write"), std::string::npos) << bad.err;
}

// A render after the first redoes only the TVC lines whose bytes or colours
// changed, and the frame buffer is always what a full render would give.
TEST_F(VideoDisplay, RendersAgainOnlyTheLinesThatChanged) {
    m.CrtcRegs[6] = 60;
    // Neighbouring rows differ by 64 * 7 = 448, or 192 modulo 256, in every byte, so moving the
    // start by one row changes all lines.
    for (int k = 0; k < 0x4000; ++k) VideoByte(k) = static_cast<uint8_t>(k * 7);
    auto fullRender = [&] {  // by a video unit that has rendered nothing before
        auto fresh = std::make_unique<Video>();
        // VideoByte(0) follows port 0x0F, so the comparison picture is drawn from the page
        // displayed at that moment.
        fresh->Render(Video::Page(&VideoByte(0), Video::kPageBytes), m.IoPorts, m.CrtcRegs, {});
        return fresh->ScreenBits == m.video.ScreenBits;
    };
    using Lines = std::pair<int, int>;
    auto render = [&] {
        const auto changed = m.RenderScreen();
        // The range is half-open and in frame-buffer lines; an empty one is turned into {0, 0} so
        // that it can be compared.
        return changed.Any() ? Lines{changed.first, changed.end} : Lines{0, 0};
    };
    EXPECT_EQ(render(), Lines(0, 512));
    EXPECT_EQ(render(), Lines(0, 0));

    struct Change {
        const char* what;
        std::function<void()> make;
        Lines lines;
    };
    // The changes build on one another in this order. A render reports one range from the first to
    // the last changed line: rows 2 and 200 give 4 to 402, although the rows between did not
    // change.
    const Change changes[] = {
        {"one byte of TVC row 10", [&] { VideoByte(10 * 64 + 3) ^= 0xFF; }, {20, 22}},
        {"bytes of rows 2 and 200", [&] { VideoByte(2 * 64) ^= 1, VideoByte(200 * 64 + 63) ^= 1; }, {4, 402}},
        {"a byte written with its own value", [&] { VideoByte(5) = VideoByte(5); }, {0, 0}},
        {"a palette register", [&] { m.IoPorts[0x61] ^= 0x55; }, {0, 512}},
        {"the mode", [&] { m.IoPorts[0x06] = 1; }, {0, 512}},
        {"the start address by one row", [&] { m.CrtcRegs[13] = 16; }, {0, 512}},
        {"the displayed page", [&] { m.IoPorts[0x0F] = 0x10; }, {0, 512}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_EQ(render(), change.lines);
        EXPECT_TRUE(fullRender());
        // A second render without a change must find nothing, which shows that the first one
        // remembered the new state.
        EXPECT_EQ(render(), Lines(0, 0));
    }
    m.options.ScreenNoise = true;  // noise differs every time
    EXPECT_EQ(render(), Lines(0, 512));
    EXPECT_EQ(render(), Lines(0, 512));
}

}  // namespace
}  // namespace lumidrax
