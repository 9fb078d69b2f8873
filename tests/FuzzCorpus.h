// Replays the inputs kept in tests/fuzz_corpus/NAME/ (the fuzzers' seeds and
// each input that once broke a reader) through the target's own checks.
//
//   RunCorpus("cas", CasInput);                       // a FuzzBench for the folder
//   RunCorpus<RomFuzzBench>("rom", RomInput);         // a bench of the target's own
//   RunCorpusWithoutBench("options", OptionsInput);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lumidrax {

inline const std::filesystem::path kFuzzCorpus = std::filesystem::path(__FILE__).parent_path() / "fuzz_corpus";

inline void ForEachCorpusInput(const std::string& target, const std::function<bool(const uint8_t*, size_t)>& input) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFuzzCorpus / target)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(input(bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << "no inputs in " << (kFuzzCorpus / target);
}

template <class Bench>
void RunCorpus(const std::string& target, bool (*input)(Bench&, const uint8_t*, size_t)) {
    Bench bench;
    ForEachCorpusInput(target, [&](const uint8_t* data, size_t size) { return input(bench, data, size); });
}

inline void RunCorpusWithoutBench(const std::string& target, bool (*input)(const uint8_t*, size_t)) {
    ForEachCorpusInput(target, input);
}

}  // namespace lumidrax
