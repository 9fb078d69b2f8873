// The assembler of the "Assembler" window: Z80 source text straight into
// the emulated machine's memory.
//
//   Assembler a(machine);
//   auto result = a.Assemble("org 10000\r\ndi\r\nee:\r\njr @ee");
//   if (!result.ok) ... select line result.failedLine; pass 1 says kPrecompError
//   size box: a.Location
//
// Two passes over the lines: pass 1 collects the labels (and stores DB and DW
// data), pass 2 stores the instructions.  Instructions are looked up in the
// assembler's opcode table after normalising the line and cutting out its
// first decimal operand.  Operands are decimal; "@name" stands for a label
// in JR, DJNZ, JP and CALL.  While assembling, the paging latch shows user
// RAM in slots 0 to 2, so code for 0000h-BFFFh lands in RAM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Machine.h"

namespace lumidrax {

constexpr const char* kPrecompError = "Precomp error";
// A longer source is refused whole: cut, its error would name a line the
// user never wrote.
constexpr size_t kMaxSourceBytes = 16 << 20;
constexpr const char* kSourceTooLarge = "A source of 16 MB (16777216 bytes) or more cannot be assembled.";
// Locations count in 32 bits; a line that would move the counter past this fails.
constexpr int64_t kMaxLocation = INT32_MAX;
constexpr const char* kLocationTooLarge = "The location counter passes 2147483647.";
constexpr const char* kDefaultSourceName = "temp.asm";
extern const char kAssemblerHelp[];

class Assembler {
   public:
    explicit Assembler(Machine& m) : m_(m) {}

    struct Label {
        int address;
        std::string line;  // the label line as normalised, colon included ("EE:")
    };
    struct Result {
        bool ok = true;
        int pass = 0;         // the failing pass, 1 or 2; 0 for a source refused whole
        int failedLine = -1;  // index of the failing line, from 0
        std::string message;  // why, where more than the pass's usual reaction is due
    };

    // Lines are separated by CR LF (a lone LF also ends a line).  On success
    // the monitor is redrawn; the paging latch is restored in every case.
    Result Assemble(std::string_view source);

    void RunFromOrigin() { m_.CpuState.PC = Origin; }  // "RUN": sets PC only
    void ResetMachine();                               // "RESET"

    // Kept between assemblies, as the window keeps them.
    int Location = 0;  // where the current line's bytes go; after success the "Size:"
    int Origin = 0;    // the last ORG of pass 1
    std::vector<Label> Labels;

   private:
    // The address of each label by its first 40 characters, the later of
    // two equal ones: jumps find their label at once in large sources.
    std::unordered_map<std::string, int> labelAddress_;

    bool AssembleLine(const std::string& line, int pass, int& size);
    bool Instruction(const std::string& line, int pass, int& size);
    bool LabelJump(const std::string& line, int pass, int& size);
    bool Store(const std::vector<int>& bytes, int pass, int& size);
    void StoreByte(int64_t location, int value);

    Machine& m_;
};

// Upper case, no leading, trailing or doubled spaces, none beside commas.
std::string NormaliseLine(std::string_view line);

// The converter's boxes: Enter in "dec" gives the new dec and hex texts,
// Enter in "hex" the new dec text.
struct Conversion {
    std::string dec, hex;
};
Conversion ConvertDecimal(std::string_view decText);
std::string ConvertHex(std::string_view hexText);

// Source files are CR LF text; the editor works with LF.
std::string SourceForFile(std::string_view editorText);
std::string SourceForEditor(std::string_view fileText);
// A text file read as the editor reads it, its line ends kept: UTF-8 when it
// is valid UTF-8, else code page 1250; nothing when it is neither (it holds
// a byte code page 1250 leaves unassigned).
std::optional<std::string> TextFileText(std::string_view fileText);

}  // namespace lumidrax
