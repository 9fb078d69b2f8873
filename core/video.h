// The video display: the displayed video page rendered into ScreenBits in
// one of the three colour modes, and the border colour recorded line by line.
//
// How to use (the window's redraw, through the machine's entry point):
//   if (debugger.ScreenRender) {
//       lines = m.RenderScreen();
//       show lines of m.video.ScreenBits, m.video.PictureHeight in all;
//   }
//   if (debugger.BorderRender) { m.video.DrawBorder(strips); paint strips[k] on rows 2k, 2k+1; }
// Alone, as a test builds it (a megabyte of pixels: on the heap):
//   auto v = std::make_unique<Video>();
//   v->Render(page, ports, crtc, {.basic22 = true});
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumidrax {

struct Video {
    static constexpr int kPageBytes = 0x4000;
    // The 16 KB video page the CRTC displays.
    using Page = std::span<const uint8_t, kPageBytes>;

    // The menu marks the picture depends on.
    struct Settings {
        bool basic22 = false;  // "Basic 2.2": the picture is 480 lines
        bool noise = false;    // "Screen noise"
    };

    // Frame-buffer lines [first, end) that a render changed.
    struct ChangedLines {
        int first = 0, end = 0;
        bool Any() const { return end > first; }
    };

    static constexpr int kScreenBitsSize = 1048577;  // 512 x 512 pixels of blue, green, red, pad
    std::array<uint8_t, kScreenBitsSize> ScreenBits{};
    int PictureHeight = 480;
    uint32_t RefreshCount = 0;
    // 0x00BBGGRR per border line pair; aligned, as a border write fills the
    // frame's remaining lines in vector stores.
    alignas(64) std::array<uint32_t, 288> BorderLines{};
    uint32_t NoiseState = 0x9E3779B9;  // the "Screen noise" random source (xorshift32)

    // The picture height (480 with "Basic 2.2", else 8 x CRTC register 6, at
    // most the 512 lines of ScreenBits) and the mode of port 0x06 with the
    // palette latches 0x60..0x63, into ScreenBits; crtc holds the CRTC
    // registers (12 and 13: the start address).  It renders whenever called:
    // the caller tests ScreenRender ("Screen").  A TVC line whose bytes and
    // colours are those of the last render keeps its pixels, so a view
    // repaints only the lines returned.
    ChangedLines Render(Page page, const std::array<uint8_t, 256>& ports, const std::array<int32_t, 19>& crtc,
                        Settings settings);
    // Port 0x00 written at tStates into the frame: the border colour from
    // that raster line pair to the frame's end.
    void SetBorder(int value, int32_t tStates);
    // Copies the 288 line-pair colours into strips, then carries the last into all.
    // The caller tests BorderRender ("Border").
    void DrawBorder(std::array<uint32_t, 288>& strips);

private:
    static constexpr size_t kShownVideoBytes = 256 * 64;  // the displayed rows of 64 video bytes

    // What a mode renderer walks: the page, the first displayed byte (the
    // CRTC start address; the walk wraps inside the page) and whether every
    // line is redone or only those whose bytes changed.
    struct Walk {
        Page page;
        int start;
        bool all;
    };
    template <class RenderByte>
    ChangedLines WalkFrame(const Walk& walk, RenderByte render);
    ChangedLines RenderMode2(const Walk& walk, const std::array<uint8_t, 256>& ports, bool noise);
    ChangedLines RenderMode4(const Walk& walk, const std::array<uint8_t, 256>& ports);
    ChangedLines RenderMode16(const Walk& walk);
    bool NoiseHit();

    // The video bytes of each displayed row and the mode, palette and noise
    // option at the last render.  Each row in one cache line: every render
    // compares them all.
    alignas(64) std::array<uint8_t, kShownVideoBytes> shownVideo_{};
    std::array<int, 7> shownInputs_{};
};

}  // namespace lumidrax
