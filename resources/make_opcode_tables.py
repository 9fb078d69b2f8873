#!/usr/bin/env python3
"""Writes the two opcode tables of LUMIDRAX from a compact description of the
Z80 instruction set.

DisasmTable.txt: every instruction the disassembler knows, one row per
opcode, "*" marking the undocumented ones; operand placeholders are the only
lower-case letters (nn, n, (PC+e), (IX+d), (IY+d)).
AsmTable.txt: the rows without "*", with the operand kind in column 9 and the
placeholders removed, which is the form the assembler looks lines up in.

Both are CR LF separated text, UTF-8 (the prime of EX AF,AF' is U+2019 in
the disassembler's table).  Run from anywhere:  python3 make_opcode_tables.py
"""
import os

REGS = ["B", "C", "D", "E", "H", "L", "(HL)", "A"]
PAIRS = ["BC", "DE", "HL", "SP"]
CONDS = ["NZ", "Z", "NC", "C", "PO", "PE", "P", "M"]
ALU = ["ADD A,", "ADC A,", "SUB ", "SBC A,", "AND ", "XOR ", "OR ", "CP "]
ROT = ["RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"]
PREFIX_KEYS = ["CB", "ED", "DD", "FD", "DDCB", "FDCB"]


def unprefixed():
    t = {}
    first = ["NOP", "LD BC,nn", "LD (BC),A", "INC BC", "INC B", "DEC B", "LD B,n", "RLCA",
             "EX AF,AF\u2019", "ADD HL,BC", "LD A,(BC)", "DEC BC", "INC C", "DEC C", "LD C,n", "RRCA",
             "DJNZ (PC+e)", "LD DE,nn", "LD (DE),A", "INC DE", "INC D", "DEC D", "LD D,n", "RLA",
             "JR (PC+e)", "ADD HL,DE", "LD A,(DE)", "DEC DE", "INC E", "DEC E", "LD E,n", "RRA",
             "JR NZ,(PC+e)", "LD HL,nn", "LD (nn),HL", "INC HL", "INC H", "DEC H", "LD H,n", "DAA",
             "JR Z,(PC+e)", "ADD HL,HL", "LD HL,(nn)", "DEC HL", "INC L", "DEC L", "LD L,n", "CPL",
             "JR NC,(PC+e)", "LD SP,nn", "LD (nn),A", "INC SP", "INC (HL)", "DEC (HL)", "LD (HL),n", "SCF",
             "JR C,(PC+e)", "ADD HL,SP", "LD A,(nn)", "DEC SP", "INC A", "DEC A", "LD A,n", "CCF"]
    for op, text in enumerate(first):
        t[op] = text
    for op in range(0x40, 0x80):
        t[op] = "HALT" if op == 0x76 else "LD %s,%s" % (REGS[(op >> 3) & 7], REGS[op & 7])
    for op in range(0x80, 0xC0):
        t[op] = ALU[(op >> 3) & 7] + REGS[op & 7]
    for y in range(8):
        base = 0xC0 + y * 8
        t[base] = "RET " + CONDS[y]
        t[base + 2] = "JP %s,nn" % CONDS[y]
        t[base + 4] = "CALL %s,nn" % CONDS[y]
        t[base + 6] = ALU[y] + "n"
        t[base + 7] = "RST %XH" % (y * 8)
    stack = ["BC", "DE", "HL", "AF"]
    for p in range(4):
        t[0xC1 + p * 16] = "POP " + stack[p]
        t[0xC5 + p * 16] = "PUSH " + stack[p]
    t.update({0xC3: "JP nn", 0xC9: "RET", 0xCD: "CALL nn", 0xD3: "OUT (n),A", 0xD9: "EXX",
              0xDB: "IN A,(n)", 0xE3: "EX (SP),HL", 0xE9: "JP (HL)", 0xEB: "EX DE,HL", 0xF3: "DI",
              0xF9: "LD SP,HL", 0xFB: "EI"})
    assert len(t) == 252
    return t


def cb():
    t = {}
    for op in range(256):
        r, y = REGS[op & 7], (op >> 3) & 7
        if op < 0x40:
            t[op] = "%s %s%s" % (ROT[y], r, "*" if y == 6 else "")
        else:
            t[op] = "%s %d,%s" % (["BIT", "RES", "SET"][(op >> 6) - 1], y, r)
    return t


def ed():
    t = {}
    for y in range(8):
        r = REGS[y]
        if y != 6:
            t[0x40 + y * 8] = "IN %s,(C)" % r
            t[0x41 + y * 8] = "OUT (C),%s" % r
        pair = PAIRS[y >> 1]
        t[0x42 + y * 8] = ("ADC HL," if y & 1 else "SBC HL,") + pair
        t[0x43 + y * 8] = "LD %s,(nn)" % pair if y & 1 else "LD (nn),%s" % pair
    t.update({0x44: "NEG", 0x45: "RETN", 0x46: "IM 0", 0x47: "LD I,A", 0x4D: "RETI", 0x4F: "LD R,A",
              0x56: "IM 1", 0x57: "LD A,I", 0x5E: "IM 2", 0x5F: "LD A,R", 0x67: "RRD", 0x6F: "RLD"})
    for op in (0x4C, 0x54, 0x5C, 0x64, 0x6C, 0x74, 0x7C):
        t[op] = "NEG*"
    for op in (0x55, 0x5D, 0x65, 0x6D, 0x75, 0x7D):
        t[op] = "RETN*"
    t.update({0x66: "IM 0*", 0x4E: "IM 0/1*", 0x6E: "IM 0/1*", 0x76: "IM 1*", 0x7E: "IM 2*",
              0x70: "IN F,(C)* / IN (C)*", 0x71: "OUT (C),0*"})
    block = ["LD", "CP", "IN", "OUT"]
    for row, suffix in enumerate(["I", "D", "IR", "DR"]):
        for k in range(4):
            name = block[k] + suffix
            if k == 3:
                name = {"I": "OUTI", "D": "OUTD", "IR": "OTIR", "DR": "OTDR"}[suffix]
            t[0xA0 + row * 8 + k] = name
    assert len(t) == 78
    return t


def index(ix):
    """The DD (ix = "IX") or FD (ix = "IY") group."""
    base = unprefixed()
    hi, lo, mem = ix + "H", ix + "L", "(%s+d)" % ix
    documented = [0x09, 0x19, 0x21, 0x22, 0x23, 0x29, 0x2A, 0x2B, 0x34, 0x35, 0x36, 0x39,
                  0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77, 0x7E,
                  0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE, 0xE1, 0xE3, 0xE5, 0xE9, 0xF9]
    t = {}
    for op in documented:
        t[op] = "JP (%s)" % ix if op == 0xE9 else base[op].replace("(HL)", mem).replace("HL", ix)
    # The forms on the halves: H and L of the HL instruction become IXH and IXL.
    halves = [0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x44, 0x45, 0x4C, 0x4D, 0x54, 0x55, 0x5C, 0x5D,
              0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F,
              0x7C, 0x7D, 0x84, 0x85, 0x8C, 0x8D, 0x94, 0x95, 0x9C, 0x9D, 0xA4, 0xA5, 0xAC, 0xAD,
              0xB4, 0xB5, 0xBC, 0xBD]
    for op in halves:
        if op < 0x40:
            register, half = (" H", " " + hi) if op < 0x28 else (" L", " " + lo)
            t[op] = base[op].replace(register, half, 1) + "*"
        elif op < 0x80:
            dst, src = (op >> 3) & 7, op & 7
            half = {4: hi, 5: lo}
            t[op] = "LD %s,%s*" % (half.get(dst, REGS[dst]), half.get(src, REGS[src]))
        else:
            t[op] = ALU[(op >> 3) & 7] + {4: hi, 5: lo}[op & 7] + "*"
    assert len(t) == 85
    return t


def index_cb(ix):
    mem = "(%s+d)" % ix
    t = {}
    for op in range(256):
        y, z = (op >> 3) & 7, op & 7
        if op < 0x40:
            operation = "%s %s" % (ROT[y], mem)
        else:
            operation = "%s %d,%s" % (["BIT", "RES", "SET"][(op >> 6) - 1], y, mem)
        undocumented = z != 6 or (op < 0x40 and y == 6)
        if z != 6 and not 0x40 <= op < 0x80:
            operation = "LD %s,%s" % (REGS[z], operation)
        t[op] = operation + ("*" if undocumented else "")
    return t


def disasm_rows():
    rows = [(key, key) for key in PREFIX_KEYS]
    for prefix, group in [("", unprefixed()), ("CB", cb()), ("ED", ed()), ("DD", index("IX")),
                          ("FD", index("IY")), ("DDCB", index_cb("IX")), ("FDCB", index_cb("IY"))]:
        rows += [(prefix + "%02X" % op, group[op]) for op in sorted(group)]
    return rows


def operand_kind(key, text):
    if key in ("DD36", "FD36"):
        return "x" if key == "DD36" else "y"
    if "nn" in text:
        return "m"
    if "(PC+e)" in text:
        return "e"
    if "n" in text:
        return "n"
    if "+d)" in text:
        return "d"
    return " "


def assembler_text(text):
    text = text.replace("(PC+e)", "").replace("nn", "").replace("n", "").replace("+d", "+")
    return text.replace("\u2019", "'")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = disasm_rows()
    disasm = [">%-12s%s" % (key, text) for key, text in rows] + [">end of file"]
    assembler = [">%-7s%s    %s" % (key, operand_kind(key, text) if key not in PREFIX_KEYS else " ",
                                    assembler_text(text))
                 for key, text in rows if "*" not in text] + [">end of file"]
    for name, lines in [("DisasmTable.txt", disasm), ("AsmTable.txt", assembler)]:
        with open(os.path.join(here, name), "wb") as f:
            f.write("\r\n".join(lines).encode("utf-8"))
    print(len(disasm), len(assembler))


if __name__ == "__main__":
    main()
