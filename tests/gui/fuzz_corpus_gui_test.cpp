// The kept inputs of the readers that go through Qt, through their checks.
#include "gui/fuzz/settings_input.h"
#include "gui/fuzz/source_file_input.h"
#include "tests/FuzzCorpus.h"

namespace lumidrax {
namespace {

TEST(FuzzCorpus, SourceFile) { RunCorpusWithoutBench("source_file", SourceFileInput); }
TEST(FuzzCorpus, Settings) { RunCorpus("settings", SettingsInput); }

}  // namespace
}  // namespace lumidrax
