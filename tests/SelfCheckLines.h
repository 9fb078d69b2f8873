// What our self-checking Z80 program (tests/z80/selfcheck.asm) prints on
// this machine, line by line, each ended by CR LF.
#pragma once

#include <string>

namespace lumidrax {

inline const char* const kSelfCheckLines[] = {
    "LUMIDRAX Z80 SELF-CHECK",
    "SUM=13BA OK",
    "MUL=88EF OK",
    "DIV=1BE6 OK",
    "SQR=0064 OK",
    "BCD=6912 OK",
    "BCS=0999 OK",
    "CRC=29B1 OK",
    "BLK=0305 OK",
    "MOV=021D OK",
    "ROT=0040 OK",
    "BTM=0509 OK",
    "IDX=0E41 OK",
    "IXR=1235 OK",
    "STK=7705 OK",
    "CND=0095 OK",
    "CPF=1083 OK",  // the flag byte of CP: bits 5 and 3 stay 0 (a Z80 gives 10A3)
    "ADC=1000 OK",  // ADC's half carry is 0 here (a Z80 gives 1010)
    "NEG=FF80 OK",
    "RLD=1342 OK",
    "RRD=1234 OK",
    "ALL OK",
};

inline std::string SelfCheckText() {
    std::string text;
    for (const char* line : kSelfCheckLines) text += std::string(line) + "\r\n";
    return text;
}

}  // namespace lumidrax
