// A guard over the whole machine: the firmware and a program of ours run
// through lumidrax-headless for hundreds of frames, and every byte they
// leave (the snapshot with the whole memory image and the registers, the
// picture, record.wav, save.wav and the printed text) hashes to the value
// taken from a known-good build.  A change anywhere in the processor, the
// memory map, the ports, video, sound, tape or the printer shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/RunProgram.h"
#include "tests/SoundTapePrinterRun.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3;
    return h;
}

std::string Hashes(const TempDir& dir, std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %016llx\n", name,
                      static_cast<unsigned long long>(Fnv1a(dir.Read(name))));
        text += line;
    }
    return text;
}

TEST(Guard, FirmwareRunLeavesTheSameBytes) {
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(LUMIDRAX_FIRMWARE_DIR))
        if (entry.path().extension() == ".rom") std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
    // Keys pressed and released on the way: A, Shift, Enter.
    const auto r = RunProgram(LUMIDRAX_HEADLESS,
                              {"--dir", dir.path().string(), "--frames", "300", "--record", "--keys",
                               "40:+65,60:-65,100:+16,101:+13,130:-13,131:-16", "--save-snap", "guard",
                               "--screenshot", (dir / "guard.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(Hashes(dir, {"guard.tvs", "guard.png", "record.wav", "save.wav"}),
              "guard.tvs a66442e485fde1ba\n"
              "guard.png fe9f23e32e62f721\n"
              "record.wav f70daca385cbe0b5\n"
              "save.wav 749c887841b79891\n");
}

TEST(Guard, SoundTapePrinterProgramLeavesTheSameBytes) {
    TempDir dir;
    const auto r = RunSoundTapePrinterProgram(
        dir, {"--frames", "200", "--save-snap", "guard", "--screenshot", (dir / "guard.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(Hashes(dir, {"guard.tvs", "guard.png", "record.wav", "save.wav", "printed.txt"}),
              "guard.tvs 3e6ea1a350c28b5f\n"
              "guard.png 52f38792533694d2\n"
              "record.wav d63b006dc3af93af\n"
              "save.wav 63c49aa1002024b9\n"
              "printed.txt 1feb434ac9dc6655\n");
}

}  // namespace
}  // namespace lumidrax
