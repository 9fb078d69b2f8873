// Differential test of our Z80 core against libz80ex, a generic Z80 from
// Debian (a test dependency only).
//
// Every opcode of every group runs from many seeded random states on both
// cores, one instruction each: ours through Pass() on an all-RAM machine with
// interrupts off, libz80ex on a 64 KB array.  Registers, flags, memory and
// the port latches must agree, except where this machine is defined to
// differ.  Those places are the rows of kSkipTable, each with its reason; a
// row that no state needs is reported too, so the table stays exact.
#include <gtest/gtest.h>
#include <z80ex/z80ex.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "core/text.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Builds one DiffRun per opcode group, which fills both memories alike and then takes each opcode
// through RunOpcode. The skip table decides whether an opcode is left alone, expected to be
// missing, or compared, and in which fields. For a comparison StateMaker draws the registers, both
// cores execute the instruction, and RunState compares the results in the common form CpuImage.
// Memory and port latches carry over from state to state, so they must stay equal on both sides.
// At the end Run checks that the table's rows for the group were needed in full. The enum's order
// also indexes name and prefix arrays.
enum class Group { Main, CB, ED, DD, FD, DDCB, FDCB, Any };

// Indexed by the enum's value, so the names must follow the order of Group.
const char* GroupName(Group g) {
    constexpr const char* kNames[] = {"--", "CB", "ED", "DD", "FD", "DDCB", "FDCB", "any"};
    return kNames[static_cast<int>(g)];
}

// Both ends are included: Range(0x06, 0xFE, 8) gives 0x06, 0x0E and so on up to 0xFE, 32 opcodes.
std::vector<int> Range(int first, int last, int step = 1) {
    std::vector<int> v;
    for (int op = first; op <= last; op += step) v.push_back(op);
    return v;
}

// Keeps the order of the first list; a value to remove that is not in it changes nothing.
std::vector<int> Except(const std::vector<int>& all, const std::vector<int>& removed) {
    std::vector<int> v;
    for (int op : all)
        if (std::find(removed.begin(), removed.end(), op) == removed.end()) v.push_back(op);
    return v;
}

// Takes the first list by value, so the caller's list stays as it was. Duplicates are kept.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- the opcode table ----

// How a state is prepared before the instruction.
enum class Setup {
    Plain,
    PortN,  // the port operand n is one both cores serve alike
    PortC,  // the same for C
    Bcd,    // A and the flags as a BCD addition or subtraction leaves them
};

// A batch of opcodes that share a setup. An opcode listed in two rows of a group would run twice,
// and one listed in none would go untested without any message.
struct OpcodeRow {
    Group group;
    std::vector<int> opcodes;
    Setup setup = Setup::Plain;
};

// These take the port number from C: IN r,(C), OUT (C),r and the block transfers. They form a row
// of their own because a random C would reach ports that the two cores do not serve alike.
const std::vector<int> kEdPortOpcodes = {0x40, 0x41, 0x48, 0x49, 0x50, 0x51, 0x58, 0x59,
                                         0x60, 0x61, 0x68, 0x69, 0x70, 0x71, 0x78, 0x79,
                                         0xA2, 0xA3, 0xAA, 0xAB, 0xB2, 0xB3, 0xBA, 0xBB};

// The documented IX/IY instructions after DD or FD (CB opens the DDCB group).
const std::vector<int> kIndexOpcodes = {0x09, 0x19, 0x21, 0x22, 0x23, 0x29, 0x2A, 0x2B, 0x34, 0x35,
                                        0x36, 0x39, 0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x70, 0x71,
                                        0x72, 0x73, 0x74, 0x75, 0x77, 0x7E, 0x86, 0x8E, 0x96, 0x9E,
                                        0xA6, 0xAE, 0xB6, 0xBE, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9};
// The documented DDCB/FDCB forms: everything on (IX+d), but SLL.
const std::vector<int> kIndexCbOpcodes = Except(Range(0x06, 0xFE, 8), {0x36});

// Every opcode of every group.
const std::vector<OpcodeRow>& OpcodeTable() {
    // The main row leaves out the four prefix bytes, which have groups of their own, and DAA, OUT
    // (n),A and IN A,(n), which follow with their special setups. After DD and FD only CB is left
    // out, so doubled prefixes such as DD DD are run as well.
    static const std::vector<OpcodeRow> rows = {
        {Group::Main, Except(Range(0x00, 0xFF), {0x27, 0xCB, 0xD3, 0xDB, 0xDD, 0xED, 0xFD})},
        {Group::Main, {0xD3, 0xDB}, Setup::PortN},
        {Group::Main, {0x27}, Setup::Bcd},
        {Group::CB, Range(0x00, 0xFF)},
        {Group::ED, Except(Range(0x00, 0xFF), kEdPortOpcodes)},
        {Group::ED, kEdPortOpcodes, Setup::PortC},
        {Group::DD, Except(Range(0x00, 0xFF), {0xCB})},
        {Group::FD, Except(Range(0x00, 0xFF), {0xCB})},
        {Group::DDCB, Range(0x00, 0xFF)},
        {Group::FDCB, Range(0x00, 0xFF)},
    };
    return rows;
}

// ---- the skip table ----

// What a skip row leaves out; the flag bits sit where they sit in F.
constexpr unsigned kCF = 0x01, kNF = 0x02, kPF = 0x04, kXF = 0x08, kHF = 0x10, kYF = 0x20, kZF = 0x40,
                   kSF = 0x80;
// From here on the bits lie above the eight of F, so that one mask can hold flags and other fields
// together. A new constant needs a free bit.
constexpr unsigned kTStates = 1u << 8;  // never compared: libz80ex counts the Z80's
constexpr unsigned kR = 1u << 9;        // never compared: libz80ex counts the Z80's
constexpr unsigned kIff2 = 1u << 10;
constexpr unsigned kA = 1u << 11;
constexpr unsigned kPushedXY = 1u << 12;  // bits 5 and 3 of the flag byte PUSH AF stores
constexpr unsigned kMissing = 1u << 13;   // ours hands it to UnknownOpcode: checked for that, not compared
// Stronger than kMissing: the opcode is run on neither core.
constexpr unsigned kNotCompared = 1u << 14;

// The masks of all rows that cover an opcode are combined, so a row names just its own difference.
// The reason is printed when the row turns out to leave out too much.
struct SkipRow {
    Group group;
    std::vector<int> opcodes;  // empty: every opcode
    unsigned ignore;
    const char* reason;
};

// The skip table expects every ED opcode not listed here to be missing. An opcode added to our
// core has to be added here too, or ExpectMissing fails for it.
const std::vector<int> kEdImplemented = {
    0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x78, 0x41, 0x49, 0x51, 0x59, 0x61, 0x69, 0x79, 0x42, 0x52, 0x62,
    0x72, 0x4A, 0x5A, 0x6A, 0x7A, 0x43, 0x53, 0x63, 0x73, 0x4B, 0x5B, 0x6B, 0x7B, 0x44, 0x45, 0x4D, 0x46,
    0x56, 0x5E, 0x47, 0x4F, 0x57, 0x5F, 0x67, 0x6F, 0xA0, 0xA8, 0xA1, 0xA3, 0xB0, 0xB8, 0xB1};
const std::vector<int> kEmulatorControl = {0xF0, 0xF1, 0xF2, 0xF3};

// The position of a row is its identity: DiffRun keeps its notes on use in a vector with the same
// indexes.
const std::vector<SkipRow>& SkipTable() {
    static const std::vector<SkipRow> rows = {
        {Group::Any, {}, kTStates | kR, "this machine's own T-states and R amounts"},
        {Group::Any, {}, kYF | kXF, "no helper sets the undocumented flag bits 5 and 3"},

        {Group::Main, {0x27}, kHF, "DAA leaves H as it was"},
        {Group::Main, Join(Range(0x88, 0x8F), {0xCE}), kHF, "ADC's H compares the nibbles of result and A"},
        {Group::Main, {0xF3, 0xFB}, kIff2, "DI and EI change IFF1 only"},
        {Group::Main, {0xF5}, kPushedXY, "PUSH AF composes F with bits 5 and 3 clear"},

        {Group::CB, Range(0x30, 0x37), kMissing, "SLL is not implemented"},

        {Group::ED, Except(Range(0x00, 0xFF), kEdImplemented), kMissing,
         "not implemented: INI, IND, INIR, INDR, OUTD, OTIR, OTDR, CPD, CPDR, every undocumented ED opcode"},
        {Group::ED,
         {0x4A, 0x5A, 0x6A, 0x7A},
         kHF | kNF,
         "ADC HL: H from the 12-bit sum with the carry, N kept"},
        {Group::ED, {0x42, 0x52, 0x62, 0x72}, kHF, "SBC HL copies the borrow into H"},
        {Group::ED, {0x5F}, kA | kZF, "LD A,R: R counts differently here"},
        {Group::ED, {0xA0, 0xA8}, kPF, "LDI and LDD clear P"},
        {Group::ED, {0xB8}, kHF | kNF, "LDDR keeps H and N while it repeats"},
        {Group::ED, {0xA1}, kSF, "CPI: S only for a difference of 128 or more, never for a negative one"},
        {Group::ED, {0xB1}, kPF | kCF, "CPIR: P set on every exit, C as by CP and clear while repeating"},
        {Group::ED, {0xA3}, kHF | kPF | kNF | kCF, "OUTI: the flags of DEC B, then N = 1"},

        {Group::DD, Except(Range(0x00, 0xFF), Join(kIndexOpcodes, {0xCB, 0x6F})), kMissing,
         "no IX instruction: the Z80's pass-through and the IXH/IXL forms are not emulated"},
        {Group::DD, {0x6F}, kNotCompared, "DD 6F loads L (the Z80 loads IXL)"},
        {Group::DD, {0x8E}, kHF, "ADC's H compares the nibbles of result and A"},
        {Group::FD, Except(Range(0x00, 0xFF), Join(kIndexOpcodes, Join({0xCB}, kEmulatorControl))), kMissing,
         "no IY instruction: the Z80's pass-through and the IYH/IYL forms are not emulated"},
        {Group::FD, kEmulatorControl, kNotCompared, "emulator-control opcodes, no Z80 meaning"},
        {Group::FD, {0x8E}, kHF, "ADC's H compares the nibbles of result and A"},

        {Group::DDCB, Except(Range(0x00, 0xFF), kIndexCbOpcodes), kMissing,
         "only the documented (IX+d) forms exist; SLL and the register copies are not emulated"},
        {Group::FDCB, Except(Range(0x00, 0xFF), kIndexCbOpcodes), kMissing,
         "only the documented (IY+d) forms exist; SLL and the register copies are not emulated"},
    };
    return rows;
}

// Group::Any matches every group, and an empty opcode list matches every opcode, so the first two
// rows of the table apply everywhere.
bool RowCovers(const SkipRow& row, Group g, int op) {
    if (row.group != Group::Any && row.group != g) return false;
    return row.opcodes.empty() || std::find(row.opcodes.begin(), row.opcodes.end(), op) != row.opcodes.end();
}

// ---- the two cores ----

// Ports the instructions under test read and write: both cores serve them
// without side effects.  Our 0x60-0x6F are plain latches reading 0xFF; our
// 0x58 returns the inverted keyboard row selected by port 0x03.
constexpr int kKeyboardPort = 0x58;
// Sixteen ports, both ends included; RunState compares all of them after each instruction.
constexpr int kLatchFirst = 0x60, kLatchLast = 0x6F;

// The memory and ports that libz80ex works on. Its callbacks are static functions and get back the
// object through the user pointer given to z80ex_create.
struct Reference {
    std::array<uint8_t, 65536> memory{};
    std::array<uint8_t, 256> latches{};
    // What a read of the keyboard port returns; RunState sets it for each state to match our key
    // matrix.
    int keyboardRead = 0xFF;
    Z80EX_CONTEXT* cpu = nullptr;

    static Z80EX_BYTE Read(Z80EX_CONTEXT*, Z80EX_WORD a, int, void* self) {
        return static_cast<Reference*>(self)->memory[a];
    }
    static void Write(Z80EX_CONTEXT*, Z80EX_WORD a, Z80EX_BYTE v, void* self) {
        static_cast<Reference*>(self)->memory[a] = v;
    }
    // Only the low byte selects the port, because the Z80 puts a register on the upper half of the
    // address. A latch reads as 0xFF whatever was written to it, as on our side.
    static Z80EX_BYTE In(Z80EX_CONTEXT*, Z80EX_WORD port, void* self) {
        return (port & 0xFF) == kKeyboardPort ? static_cast<Reference*>(self)->keyboardRead : 0xFF;
    }
    static void Out(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE v, void* self) {
        static_cast<Reference*>(self)->latches[port & 0xFF] = v;
    }
    // z80ex_create wants this callback, but the tests never raise an interrupt on this core.
    static Z80EX_BYTE IntVector(Z80EX_CONTEXT*, void*) { return 0xFF; }

    Reference() { cpu = z80ex_create(Read, this, Write, this, In, this, Out, this, IntVector, this); }
    ~Reference() { z80ex_destroy(cpu); }
    // The context holds the address of this object, so a copy would have callbacks working on the
    // original's memory, and both destructors would destroy the same context.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
};

// The form in which the two cores are loaded and compared. Names ending in 1 are the alternate
// set, and f and f1 are whole flag bytes. Ours and Theirs fill it by position, so a field added or
// moved here must be changed in both.
struct CpuImage {
    int a, f, b, c, d, e, h, l, a1, f1, b1, c1, d1, e1, h1, l1;
    int ix, iy, sp, pc, i, r, im, iff1, iff2;
};

// Text for failure messages. BC', DE', HL' and R are not in it, so a difference in the alternate
// pairs is seen only in the list of differing fields.
std::string Describe(const CpuImage& s) {
    std::ostringstream o;
    o << "A=" << HexByte(s.a) << " F=" << HexByte(s.f) << " BC=" << HexWord(s.b * 256 + s.c)
      << " DE=" << HexWord(s.d * 256 + s.e) << " HL=" << HexWord(s.h * 256 + s.l)
      << " AF'=" << HexWord(s.a1 * 256 + s.f1) << " IX=" << HexWord(s.ix) << " IY=" << HexWord(s.iy)
      << " SP=" << HexWord(s.sp) << " PC=" << HexWord(s.pc) << " I=" << HexByte(s.i) << " IM=" << s.im
      << " IFF1=" << s.iff1 << " IFF2=" << s.iff2;
    return o.str();
}

// The arguments run from bit 7 down to bit 0, and each must be 0 or 1. S, H, N and C set give 128
// + 16 + 2 + 1 = 0x93.
int FlagsOf(int s, int z, int y, int h, int x, int p, int n, int c) {
    return s * 128 + z * 64 + y * 32 + h * 16 + x * 8 + p * 4 + n * 2 + c;
}

// The flag bytes are put together from the separate flag fields and not read from F. PC is cut to
// 16 bits because libz80ex reports it that way.
CpuImage Ours(const Z80State& c) {
    return {c.A,   FlagsOf(c.SF, c.ZF, c.YF, c.HF, c.XF, c.PF, c.NF, c.CF),
            c.B,   c.C,
            c.D,   c.E,
            c.H,   c.L,
            c.A1,  FlagsOf(c.SF1, c.ZF1, c.YF1, c.HF1, c.XF1, c.PF1, c.NF1, c.CF1),
            c.B1,  c.C1,
            c.D1,  c.E1,
            c.H1,  c.L1,
            c.IX,  c.IY,
            c.SP,  c.PC & 0xFFFF,
            c.I,   c.R,
            c.IM,  c.IFF1,
            c.IFF2};
}

// libz80ex hands out register pairs, which are split here into high and low bytes in the field
// order of CpuImage.
CpuImage Theirs(Z80EX_CONTEXT* cpu) {
    auto reg = [cpu](Z80_REG_T r) { return static_cast<int>(z80ex_get_reg(cpu, r)); };
    const int af = reg(regAF), bc = reg(regBC), de = reg(regDE), hl = reg(regHL);
    const int af1 = reg(regAF_), bc1 = reg(regBC_), de1 = reg(regDE_), hl1 = reg(regHL_);
    return {af >> 8,   af & 0xFF,  bc >> 8,      bc & 0xFF,   de >> 8,    de & 0xFF,  hl >> 8,
            hl & 0xFF, af1 >> 8,   af1 & 0xFF,   bc1 >> 8,    bc1 & 0xFF, de1 >> 8,   de1 & 0xFF,
            hl1 >> 8,  hl1 & 0xFF, reg(regIX),   reg(regIY),  reg(regSP), reg(regPC), reg(regI),
            reg(regR), reg(regIM), reg(regIFF1), reg(regIFF2)};
}

void LoadOurs(Machine& m, const CpuImage& s) {
    auto& c = m.CpuState;
    c.A = s.a;
    c.F = s.f;
    // Our core keeps the flags as separate fields besides F, and both must be given the same
    // value.
    c.DecomposeF(s.f);
    c.B = s.b, c.C = s.c, c.D = s.d, c.E = s.e, c.H = s.h, c.L = s.l;
    c.A1 = s.a1;
    c.F1 = s.f1;
    // DecomposeF fills the main flag fields, so a scratch state takes F' apart and its flags are
    // copied into the alternate ones.
    Z80State alternate;
    alternate.DecomposeF(s.f1);
    c.SF1 = alternate.SF, c.ZF1 = alternate.ZF, c.YF1 = alternate.YF, c.HF1 = alternate.HF;
    c.XF1 = alternate.XF, c.PF1 = alternate.PF, c.NF1 = alternate.NF, c.CF1 = alternate.CF;
    c.B1 = s.b1, c.C1 = s.c1, c.D1 = s.d1, c.E1 = s.e1, c.H1 = s.h1, c.L1 = s.l1;
    c.IX = s.ix, c.IY = s.iy, c.SP = s.sp, c.PC = s.pc;
    c.I = s.i, c.R = s.r, c.IM = s.im, c.IFF1 = s.iff1, c.IFF2 = s.iff2;
}

// The reset has to come first, since it would overwrite registers set before it. Bit 7 of R is
// passed on separately in regR7.
void LoadTheirs(Z80EX_CONTEXT* cpu, const CpuImage& s) {
    z80ex_reset(cpu);  // leaves no HALT behind
    auto set = [cpu](Z80_REG_T r, int v) { z80ex_set_reg(cpu, r, static_cast<Z80EX_WORD>(v)); };
    set(regAF, s.a * 256 + s.f);
    set(regBC, s.b * 256 + s.c);
    set(regDE, s.d * 256 + s.e);
    set(regHL, s.h * 256 + s.l);
    set(regAF_, s.a1 * 256 + s.f1);
    set(regBC_, s.b1 * 256 + s.c1);
    set(regDE_, s.d1 * 256 + s.e1);
    set(regHL_, s.h1 * 256 + s.l1);
    set(regIX, s.ix);
    set(regIY, s.iy);
    set(regSP, s.sp);
    set(regPC, s.pc);
    set(regI, s.i);
    set(regR, s.r);
    set(regR7, s.r & 0x80);
    set(regIM, s.im);
    set(regIFF1, s.iff1);
    set(regIFF2, s.iff2);
}

// ---- random states ----

constexpr int kStatesPerOpcode = 300;

// One seeded generator supplies everything random in a run, so a failing state comes back when the
// test is repeated. An added or removed draw changes all the states after it.
class StateMaker {
   public:
    explicit StateMaker(uint32_t seed) : rng_(seed) {}
    int Byte() { return static_cast<int>(rng_() & 0xFF); }
    // Mostly any value; now and then one of the values where carries and wraps happen.
    int Reg8() {
        // One value in eight, on average, comes from this list; the others are random bytes.
        constexpr int kEdges[] = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xFF};
        return (rng_() & 7) == 0 ? kEdges[rng_() % std::size(kEdges)] : Byte();
    }
    int Reg16() {
        constexpr int kEdges[] = {0x0000, 0x0001, 0x0002, 0x0FFF, 0x7FFF, 0x8000, 0xFFFF};
        return (rng_() & 7) == 0 ? kEdges[rng_() % std::size(kEdges)] : static_cast<int>(rng_() & 0xFFFF);
    }
    // Seventeen equally likely choices: 0 to 15 give the latches 0x60 to 0x6F, and 16 gives the
    // keyboard port.
    int Port() {
        const int k = static_cast<int>(rng_() % 17);
        return k == 16 ? kKeyboardPort : kLatchFirst + k;
    }
    int Bit() { return static_cast<int>(rng_() & 1); }

    CpuImage State() {
        CpuImage s{};
        // Draws the pair as one 16-bit number, so that edge values reach the pair as a whole:
        // 0x0FFF becomes high 0x0F and low 0xFF.
        auto pair = [this](int& high, int& low) {
            const int v = Reg16();
            high = v >> 8;
            low = v & 0xFF;
        };
        s.a = Reg8();
        s.f = Byte();
        pair(s.b, s.c);
        pair(s.d, s.e);
        pair(s.h, s.l);
        s.a1 = Reg8();
        s.f1 = Byte();
        pair(s.b1, s.c1);
        pair(s.d1, s.e1);
        pair(s.h1, s.l1);
        s.ix = Reg16();
        s.iy = Reg16();
        s.sp = Reg16();
        // Any address is allowed, also the last ones, where the instruction itself wraps to
        // 0x0000.
        s.pc = static_cast<int>(rng_() & 0xFFFF);
        s.i = Byte();
        s.r = Reg8();
        s.im = static_cast<int>(rng_() % 3);
        s.iff1 = Bit();
        s.iff2 = Bit();
        return s;
    }

    // A and the flags after adding or subtracting two BCD numbers, with or without carry.
    void Bcd(CpuImage& s) {
        // Two decimal digits, one in each nibble, so 0x00 to 0x99.
        auto bcd = [this] { return (static_cast<int>(rng_() % 10) << 4) | static_cast<int>(rng_() % 10); };
        const int x = bcd(), y = bcd(), carry = Bit();
        const bool subtract = Bit();
        // Plain binary arithmetic, as ADD or SUB leaves it for DAA. 0x38 + 0x45 gives 0x7D with no
        // half carry, as 8 + 5 is below 16. 0x12 - 0x25 gives -0x13, so A becomes 0xED with H and
        // C both set.
        const int r = subtract ? x - y - carry : x + y + carry;
        const int half =
            subtract ? ((x & 0x0F) < (y & 0x0F) + carry) : ((x & 0x0F) + (y & 0x0F) + carry > 0x0F);
        const int cy = subtract ? r < 0 : r > 0xFF;
        s.a = r & 0xFF;
        // Sets H, N and C to fit the calculation; the other flag bits keep their random values.
        s.f = (s.f & ~(kHF | kNF | kCF)) | (half ? kHF : 0) | (subtract ? kNF : 0) | (cy ? kCF : 0);
    }

   private:
    std::mt19937 rng_;
};

// ---- running one group ----

struct SkipUse {
    // Collected over all the opcodes and states of the run, and compared with the row's mask at
    // the end.
    unsigned needed = 0;  // the masked fields some state did need
    // Set once an opcode of the run falls under the row. Run passes over rows without it, as they
    // had no chance to be needed.
    bool covered = false;
};

class DiffRun {
   public:
    // The seed depends on the group alone, so a group sees the same states whether its test runs
    // by itself or with the others.
    explicit DiffRun(Group g) : group_(g), maker_(0x5EED0000u + static_cast<uint32_t>(g)) {
        auto& m = ours_->m;
        // The random states often have IFF1 set, and an interrupt taken by our core would have no
        // counterpart in libz80ex.
        m.options.frameInterruptOn = m.options.soundInterruptOn = false;
        m.options.UndocumentedMode = false;
        for (int a = 0; a < 0x10000; ++a) m.MemoryImage[a] = static_cast<uint8_t>(maker_.Byte());
        // The whole 64 KB are compared after each state, so both memories must be equal before the
        // first one.
        std::memcpy(theirs_.memory.data(), m.MemoryImage.data(), 0x10000);
        // Our machine's latches are the starting point; without this copy the first comparison
        // could report ports that no instruction touched.
        for (int p = kLatchFirst; p <= kLatchLast; ++p) theirs_.latches[p] = m.IoPorts[p];
        uses_.resize(SkipTable().size());
    }

    void Run() {
        for (const auto& row : OpcodeTable()) {
            if (row.group != group_) continue;
            for (int op : row.opcodes) RunOpcode(op, row.setup);
        }
        // Has to wait until all opcodes have run, because a row may owe its bits to any of them.
        // Rows for Group::Any are not checked, as a single group cannot show whether they are
        // needed.
        for (size_t k = 0; k < SkipTable().size(); ++k) {
            const auto& row = SkipTable()[k];
            if (row.group != group_ || !uses_[k].covered) continue;
            // Keeps the bits that stand for compared fields. For a row with kHF | kNF, both H and
            // N must have differed in some state; if only H did, the row is reported as too wide.
            const unsigned compared = row.ignore & ~(kMissing | kNotCompared | kTStates | kR);
            EXPECT_EQ(uses_[k].needed & compared, compared)
                << "skip row \"" << row.reason << "\" leaves out more than any state needed";
        }
    }

   private:
    // The bytes of the instruction from PC: prefixes, opcode, operands.
    std::vector<int> Encode(int op) {
        // Three bytes are drawn whatever the group uses, so every call moves the generator on by
        // the same amount.
        const int d = maker_.Byte(), n = maker_.Byte(), n2 = maker_.Byte();
        switch (group_) {
            case Group::Main: return {op, d, n};
            case Group::CB: return {0xCB, op};
            case Group::ED: return {0xED, op, d, n};
            case Group::DD: return {0xDD, op, d, n};
            case Group::FD: return {0xFD, op, d, n};
            // In the DDCB and FDCB groups the displacement stands before the opcode, unlike after
            // a single prefix.
            case Group::DDCB: return {0xDD, 0xCB, d, op};
            case Group::FDCB: return {0xFD, 0xCB, d, op};
            default: return {op, n, n2};
        }
    }

    // Where our core stands when it hands an opcode over, counted from the first prefix.
    int MissingPcOffset() const {
        switch (group_) {
            // Both prefix bytes have been passed, but not the displacement. In the other groups
            // with missing opcodes there is one prefix byte, hence 1.
            case Group::DDCB: return 2;
            default: return 1;
        }
    }

    Prefix OurPrefix() const {
        // Indexed by Group like the names, so the two orders must match. Main and Any have no
        // prefix.
        constexpr Prefix kPrefixes[] = {Prefix::None, Prefix::CB,   Prefix::ED,   Prefix::DD,
                                        Prefix::FD,   Prefix::DDCB, Prefix::FDCB, Prefix::None};
        return kPrefixes[static_cast<int>(group_)];
    }

    // Combines the masks of the rows covering the opcode and notes their indexes, which RunState
    // later uses to credit the differences it finds.
    unsigned SkipsFor(int op, std::vector<size_t>& rows) const {
        unsigned ignore = 0;
        for (size_t k = 0; k < SkipTable().size(); ++k) {
            if (!RowCovers(SkipTable()[k], group_, op)) continue;
            ignore |= SkipTable()[k].ignore;
            rows.push_back(k);
        }
        return ignore;
    }

    void Place(int pc, const std::vector<int>& bytes) {
        for (size_t k = 0; k < bytes.size(); ++k) {
            // Wraps at the end of memory: four bytes from 0xFFFE go to 0xFFFE, 0xFFFF, 0x0000 and
            // 0x0001.
            const int a = (pc + static_cast<int>(k)) & 0xFFFF;
            ours_->m.MemoryImage[a] = static_cast<uint8_t>(bytes[k]);
            theirs_.memory[a] = static_cast<uint8_t>(bytes[k]);
        }
    }

    // Clears what an earlier state may have left besides registers: T-states, a halt, pending
    // requests and shown messages.
    void PrepareOurs(const CpuImage& s) {
        auto& m = ours_->m;
        LoadOurs(m, s);
        m.TStates = 0;
        // A missing opcode leaves the prefix set, and the next instruction would then be read as
        // its continuation.
        m.PrefixState = Prefix::None;
        m.Halted = false;
        m.EndRequested = false;
        m.ResetRequest = m.NmiRequest = m.IntRequest = false;
        m.IoPorts[0x59] = 0xFF;
        ours_->host.messages.clear();
    }

    void RunOpcode(int op, Setup setup) {
        std::vector<size_t> rows;
        const unsigned ignore = SkipsFor(op, rows);
        // Done before the early returns, so that rows whose opcodes are not compared count as
        // covered too.
        for (size_t k : rows) uses_[k].covered = true;
        if (ignore & kNotCompared) return;
        const std::string name = "opcode " + std::string(GroupName(group_)) + " " + HexByte(op);
        if (ignore & kMissing) {
            ExpectMissing(op, name);
            return;
        }
        for (int k = 0; k < kStatesPerOpcode; ++k) {
            CpuImage s = maker_.State();
            std::vector<int> bytes = Encode(op);
            // For IN A,(n) and OUT (n),A the byte after the opcode is the port number.
            if (setup == Setup::PortN) bytes[1] = maker_.Port();
            // Replaces C in the drawn state before either core is loaded, so both start with the
            // same port.
            if (setup == Setup::PortC) s.c = maker_.Port();
            if (setup == Setup::Bcd) maker_.Bcd(s);
            if (!RunState(s, bytes, ignore, rows, name)) return;  // one report per opcode
        }
    }

    // Runs our core alone. The opcode must end in the error message, with the group's prefix still
    // set and PC just behind the prefix bytes.
    void ExpectMissing(int op, const std::string& name) {
        CpuImage s = maker_.State();
        Place(s.pc, Encode(op));
        PrepareOurs(s);
        ours_->m.Pass();
        const auto& shown = ours_->host.messages;
        EXPECT_TRUE(!shown.empty() && shown[0].caption == "CPU ERROR!") << name << " should be missing";
        EXPECT_EQ(ours_->m.PrefixState, OurPrefix()) << name;
        EXPECT_EQ(ours_->m.CpuState.PC & 0xFFFF, (s.pc + MissingPcOffset()) & 0xFFFF) << name;
    }

    // Runs one state on both cores; false after a reported difference.
    bool RunState(const CpuImage& s, const std::vector<int>& bytes, unsigned ignore,
                  const std::vector<size_t>& rows, const std::string& name) {
        auto& m = ours_->m;
        Place(s.pc, bytes);
        // One of 16 rows is selected through port 0x03 and given a random byte. An IN from the
        // keyboard port reads it inverted: 0x05 in the matrix reads as 0xFA on both cores.
        const int keyRow = maker_.Byte() & 0x0F;
        m.IoPorts[0x03] = static_cast<uint8_t>(keyRow);
        m.KeyMatrix[keyRow] = static_cast<uint8_t>(maker_.Byte());
        theirs_.keyboardRead = 255 - m.KeyMatrix[keyRow];

        PrepareOurs(s);
        m.Pass();
        LoadTheirs(theirs_.cpu, s);
        // z80ex_step handles a prefix as a step of its own and then reports a type other than 0,
        // so the loop goes on until the instruction is complete.
        do {
            z80ex_step(theirs_.cpu);
        } while (z80ex_last_op_type(theirs_.cpu) != 0);

        const CpuImage a = Ours(m.CpuState), b = Theirs(theirs_.cpu);
        std::ostringstream diff;
        unsigned needed = 0;
        // Compares one field. A difference is reported unless its mask is in the opcode's ignore
        // set; then it is noted as needed. With DAA, a different H is noted but a different A is
        // reported. Fields without a mask must agree for every opcode.
        auto field = [&](const char* what, int ours, int theirs, unsigned mask = 0) {
            if (ours == theirs) return;
            if (ignore & mask) {
                needed |= mask;
                return;
            }
            diff << " " << what << " ours " << HexWord(ours) << " libz80ex " << HexWord(theirs) << ";";
        };
        // Our core showing a message for an opcode taken as implemented counts as a difference in
        // itself.
        if (!ours_->host.messages.empty()) diff << " ours showed \"" << ours_->host.messages[0].text << "\";";
        field("A", a.a, b.a, kA);
        // Ordered from bit 0 up, so that 1u << bit is also the mask of the named flag, from kCF to
        // kSF.
        constexpr const char* kFlagNames[] = {"CF", "NF", "PF", "XF", "HF", "YF", "ZF", "SF"};
        for (int bit = 0; bit < 8; ++bit)
            field(kFlagNames[bit], (a.f >> bit) & 1, (b.f >> bit) & 1, 1u << bit);
        field("B", a.b, b.b);
        field("C", a.c, b.c);
        field("D", a.d, b.d);
        field("E", a.e, b.e);
        field("H", a.h, b.h);
        field("L", a.l, b.l);
        // The alternate flags are compared whole, bits 5 and 3 included, since no skip applies to
        // them.
        field("AF'", a.a1 * 256 + a.f1, b.a1 * 256 + b.f1);
        field("BC'", a.b1 * 256 + a.c1, b.b1 * 256 + b.c1);
        field("DE'", a.d1 * 256 + a.e1, b.d1 * 256 + b.e1);
        field("HL'", a.h1 * 256 + a.l1, b.h1 * 256 + b.l1);
        field("IX", a.ix, b.ix);
        field("IY", a.iy, b.iy);
        field("SP", a.sp, b.sp);
        field("PC", a.pc, b.pc);
        field("I", a.i, b.i);
        field("IM", a.im, b.im);
        field("IFF1", a.iff1, b.iff1);
        field("IFF2", a.iff2, b.iff2, kIff2);
        for (int p = kLatchFirst; p <= kLatchLast; ++p) field("port latch", m.IoPorts[p], theirs_.latches[p]);

        if (ignore & kPushedXY) {
            const int low = a.sp;  // PUSH AF left SP on the flag byte
            if ((m.MemoryImage[low] ^ theirs_.memory[low]) & (kYF | kXF)) needed |= kPushedXY;
            // Takes bits 5 and 3 over from our flag byte, so that the memory comparison below
            // passes and both memories stay equal for the next state.
            theirs_.memory[low] = static_cast<uint8_t>((theirs_.memory[low] & ~(kYF | kXF)) |
                                                       (m.MemoryImage[low] & (kYF | kXF)));
        }
        // Equal memory, the usual case, is settled by the one call; the loop that names every
        // differing address runs after a mismatch.
        if (std::memcmp(m.MemoryImage.data(), theirs_.memory.data(), 0x10000) != 0) {
            for (int addr = 0; addr < 0x10000; ++addr) {
                if (m.MemoryImage[addr] == theirs_.memory[addr]) continue;
                diff << " memory " << HexWord(addr) << " ours " << HexByte(m.MemoryImage[addr])
                     << " libz80ex " << HexByte(theirs_.memory[addr]) << ";";
            }
        }

        // A difference is credited to each covering row whose mask holds it, so two rows can share
        // the same one.
        for (size_t k : rows) uses_[k].needed |= needed & SkipTable()[k].ignore;
        if (diff.str().empty()) return true;
        ADD_FAILURE() << name << " from " << Describe(s) << ":" << diff.str();
        // Carry on from the same memory.
        std::memcpy(m.MemoryImage.data(), theirs_.memory.data(), 0x10000);
        // The latches are brought back into line as well, or the opcodes that follow would repeat
        // this failure.
        for (int p = kLatchFirst; p <= kLatchLast; ++p) m.IoPorts[p] = theirs_.latches[p];
        return false;
    }

    Group group_;
    StateMaker maker_;
    std::unique_ptr<RamMachine> ours_ = std::make_unique<RamMachine>();
    Reference theirs_;
    // One entry for each row of the skip table, at the same index.
    std::vector<SkipUse> uses_;
};

// Each test builds its own DiffRun, so neither memory nor random numbers pass from one group to
// another. A new group needs its own line here, or its rows in the opcode table are never run.
TEST(Z80exDiff, Unprefixed) { DiffRun(Group::Main).Run(); }
TEST(Z80exDiff, CbPrefixed) { DiffRun(Group::CB).Run(); }
TEST(Z80exDiff, EdPrefixed) { DiffRun(Group::ED).Run(); }
TEST(Z80exDiff, DdPrefixed) { DiffRun(Group::DD).Run(); }
TEST(Z80exDiff, FdPrefixed) { DiffRun(Group::FD).Run(); }
TEST(Z80exDiff, DdcbPrefixed) { DiffRun(Group::DDCB).Run(); }
TEST(Z80exDiff, FdcbPrefixed) { DiffRun(Group::FDCB).Run(); }

}  // namespace
}  // namespace lumidrax
