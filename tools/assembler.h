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

#include <string>
#include <string_view>
#include <vector>

#include "core/Machine.h"

namespace lumidrax {

constexpr const char* kPrecompError = "Precomp error";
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
        int pass = 0;         // the failing pass, 1 or 2
        int failedLine = -1;  // index of the failing line, from 0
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
    bool AssembleLine(const std::string& line, int pass, int& size);
    bool Instruction(const std::string& line, int pass, int& size);
    bool LabelJump(const std::string& line, int pass, int& size);
    bool Store(const std::vector<int>& bytes, int pass, int& size);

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

}  // namespace lumidrax
