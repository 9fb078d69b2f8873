// Every input kept in tests/fuzz_corpus/ (the fuzzers' seeds and each input
// that once broke a loader) runs through its loader again, with its checks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fuzz/loader_inputs.h"

namespace lumidrax {
namespace {

// __FILE__ is this source file's path as the build passed it, so the inputs are read from the
// source tree and need no copying. If the build passes a relative path, the working directory
// matters.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "fuzz_corpus";

template <class Bench = FuzzBench>
void RunCorpus(const std::string& loader, bool (*input)(Bench&, const uint8_t*, size_t)) {
    // One bench serves all files of a loader, so each input meets whatever state the ones before
    // it left, in a directory order that is not fixed.
    Bench bench;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / loader)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        EXPECT_TRUE(input(bench, bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    // Without this count an empty folder would pass with nothing checked. A missing folder makes
    // directory_iterator throw, which also fails the test.
    EXPECT_GT(files, 0) << "no inputs in " << (kCorpus / loader);
}

TEST(FuzzCorpus, Cas) { RunCorpus("cas", CasInput); }
TEST(FuzzCorpus, Snapshot) { RunCorpus("snapshot", SnapshotInput); }
TEST(FuzzCorpus, Cartridge) { RunCorpus("cartridge", CartridgeInput); }
TEST(FuzzCorpus, Tape) { RunCorpus("tape", TapeInput); }
TEST(FuzzCorpus, Disk) { RunCorpus("disk", DiskInput); }
TEST(FuzzCorpus, Assembler) { RunCorpus("assembler", AssemblerInput); }
TEST(FuzzCorpus, ToneTable) { RunCorpus("tone_table", ToneTableInput); }
TEST(FuzzCorpus, Keys) { RunCorpus("keys", KeysInput); }
TEST(FuzzCorpus, SerialBlock) { RunCorpus("serial_block", SerialBlockInput); }

}  // namespace
}  // namespace lumidrax
