// Every input kept in tests/fuzz_corpus/ runs through its reader again,
// with its target's checks.
#include "fuzz/loader_inputs.h"
#include "fuzz/program_inputs.h"
#include "fuzz/text_inputs.h"
#include "tests/FuzzCorpus.h"

namespace lumidrax {
namespace {

// Each test gives RunCorpus the name of a corpus and the function that takes one input. The tests
// with FuzzBench as template argument name the bench type themselves. A new target needs its own
// line here for its kept inputs to run again.
TEST(FuzzCorpus, Cas) { RunCorpus<FuzzBench>("cas", CasInput); }
TEST(FuzzCorpus, Snapshot) { RunCorpus<FuzzBench>("snapshot", SnapshotInput); }
TEST(FuzzCorpus, Cartridge) { RunCorpus<FuzzBench>("cartridge", CartridgeInput); }
TEST(FuzzCorpus, Tape) { RunCorpus<FuzzBench>("tape", TapeInput); }
TEST(FuzzCorpus, Disk) { RunCorpus<FuzzBench>("disk", DiskInput); }
TEST(FuzzCorpus, Assembler) { RunCorpus<FuzzBench>("assembler", AssemblerInput); }
TEST(FuzzCorpus, ToneTable) { RunCorpus<FuzzBench>("tone_table", ToneTableInput); }
TEST(FuzzCorpus, Keys) { RunCorpus<FuzzBench>("keys", KeysInput); }
// No bench type is named here: the choice is left to RunCorpus.
TEST(FuzzCorpus, SerialBlock) { RunCorpus("serial_block", SerialBlockInput); }
TEST(FuzzCorpus, Rom) { RunCorpus("rom", RomInput); }
// For an input function that is run without a bench.
TEST(FuzzCorpus, Options) { RunCorpusWithoutBench("options", OptionsInput); }
TEST(FuzzCorpus, SerialBridge) { RunCorpus("serial_bridge", SerialBridgeInput); }
TEST(FuzzCorpus, Tonkavu) { RunCorpus("tonkavu", TonkavuInput); }
TEST(FuzzCorpus, PadMap) { RunCorpusWithoutBench("pad_map", PadMapInput); }
TEST(FuzzCorpus, Symbols) { RunCorpusWithoutBench("symbols", SymbolsInput); }
TEST(FuzzCorpus, Typing) { RunCorpusWithoutBench("typing", TypingInput); }
// The name in quotes selects the stored inputs, so it has to stay in step with the corpus.
TEST(FuzzCorpus, HandOver) { RunCorpusWithoutBench("hand_over", HandOverInput); }

}  // namespace
}  // namespace lumidrax
