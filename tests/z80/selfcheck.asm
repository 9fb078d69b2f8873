; A self-checking CP/M program for this machine's Z80.
;
; Every line computes one 16-bit value with one family of instructions,
; prints it in hex and says whether it is the value this machine must give
; ("NAME=XXXX OK" or "NAME=XXXX FAIL").  The last line sums up; the program
; returns with A = number of failures.  The hex digits themselves come from
; the ADD/DAA/ADC/DAA trick, so DAA is checked on every line.
;
; Console through BDOS: function 9 prints a "$"-terminated text, 2 a character.

BDOS    EQU 0005h
CONOUT  EQU 2
PRINT   EQU 9

        ORG 0100h

start:  LD (savesp), SP
        LD SP, stack
        LD DE, s_title
        CALL puts

; SUM: 1 + 2 + ... + 100 with ADD HL,DE and DJNZ.
        LD DE, n_sum
        CALL puts
        LD HL, 0
        LD DE, 0
        LD B, 100
sum1:   INC DE
        ADD HL, DE
        DJNZ sum1
        LD DE, 5050
        CALL expect

; MUL: 0ABh x 0CDh, shift and add.
        LD DE, n_mul
        CALL puts
        LD DE, 00ABh
        LD A, 0CDh
        LD HL, 0
        LD B, 8
mul1:   ADD HL, HL
        RLA
        JR NC, mul2
        ADD HL, DE
mul2:   DJNZ mul1
        LD DE, 171 * 205
        CALL expect

; DIV: 50000 / 7, restoring division; the quotient.
        LD DE, n_div
        CALL puts
        LD HL, 50000
        LD C, 7
        XOR A
        LD B, 16
div1:   ADD HL, HL
        RLA
        CP C
        JR C, div2
        SUB C
        INC L
div2:   DJNZ div1
        LD DE, 50000 / 7
        CALL expect

; SQR: square root of 10000, counting the odd numbers SBC HL,DE can take away.
        LD DE, n_sqr
        CALL puts
        LD HL, 10000
        LD DE, 1
        LD BC, 0
sqr1:   OR A
        SBC HL, DE
        JR C, sqr2
        INC BC
        INC DE
        INC DE
        JR sqr1
sqr2:   LD H, B
        LD L, C
        LD DE, 100
        CALL expect

; BCD: 1234 + 5678 in packed decimal.
        LD DE, n_bcd
        CALL puts
        LD A, 34h
        ADD A, 78h
        DAA
        LD L, A
        LD A, 12h
        ADC A, 56h
        DAA
        LD H, A
        LD DE, 6912h
        CALL expect

; BCS: 1000 - 0001 in packed decimal.
        LD DE, n_bcs
        CALL puts
        XOR A
        SUB 01h
        DAA
        LD L, A
        LD A, 10h
        SBC A, 00h
        DAA
        LD H, A
        LD DE, 0999h
        CALL expect

; CRC: CRC-16/CCITT (polynomial 1021h, start FFFFh) of "123456789".
        LD DE, n_crc
        CALL puts
        LD HL, 0FFFFh
        LD DE, crcdata
        LD B, 9
crc1:   LD A, (DE)
        XOR H
        LD H, A
        LD C, 8
crc2:   ADD HL, HL
        JR NC, crc3
        LD A, H
        XOR 10h
        LD H, A
        LD A, L
        XOR 21h
        LD L, A
crc3:   DEC C
        JR NZ, crc2
        INC DE
        DJNZ crc1
        LD DE, 29B1h
        CALL expect

; BLK: LDIR copies, CPIR finds "E": BC left in H, the offset after it in L.
        LD DE, n_blk
        CALL puts
        LD HL, letters
        LD DE, buffer
        LD BC, 8
        LDIR
        LD HL, buffer
        LD BC, 8
        LD A, 'E'
        CPIR
        LD DE, buffer
        OR A
        SBC HL, DE
        LD H, C
        LD DE, 0305h
        CALL expect

; MOV: LDDR moves the copy up by one byte, LDI puts "A" back; the byte sum.
        LD DE, n_mov
        CALL puts
        LD HL, buffer + 6
        LD DE, buffer + 7
        LD BC, 7
        LDDR
        LD HL, letters
        LD DE, buffer
        LDI
        LD HL, buffer
        LD B, 8
        LD DE, 0
mov1:   LD A, E
        ADD A, (HL)
        LD E, A
        LD A, D
        ADC A, 0
        LD D, A
        INC HL
        DJNZ mov1
        EX DE, HL
        LD DE, 'A' + 'A' + 'B' + 'C' + 'D' + 'E' + 'F' + 'G'
        CALL expect

; ROT: rotates, shifts, SET and RES on a register.
        LD DE, n_rot
        CALL puts
        LD B, 0
        SET 7, B
        SET 0, B
        RLC B
        RR B
        SRA B
        SRL B
        RES 6, B
        SLA B
        RRC B
        RL B
        LD H, 0
        LD L, B
        LD DE, 0040h
        CALL expect

; BTM: the same family on (HL); then BIT counts the ones of 0B5h into H.
        LD DE, n_btm
        CALL puts
        LD HL, cell
        LD (HL), 81h
        RLC (HL)
        SET 4, (HL)
        RES 0, (HL)
        SRL (HL)
        LD L, (HL)
        LD H, 0
        LD C, 0B5h
        LD B, 8
btm1:   BIT 0, C
        JR Z, btm2
        INC H
btm2:   RRC C
        DJNZ btm1
        LD DE, 0509h
        CALL expect

; IDX: (IX+d) and (IY+d) loads, arithmetic, stores and DDCB/FDCB bit work.
        LD DE, n_idx
        CALL puts
        LD IX, table
        LD IY, table + 4
        LD A, (IX+0)
        ADD A, (IX+1)
        ADD A, (IX+3)
        SUB (IY-2)
        LD (IY+0), A
        INC (IX+4)
        LD (IY+1), 5
        SET 1, (IX+5)
        RLC (IY+1)
        LD L, (IX+4)
        LD H, (IY+1)
        LD DE, 0E41h
        CALL expect

; IXR: 16-bit IX arithmetic and the stack.
        LD DE, n_ixr
        CALL puts
        LD IX, 1000h
        LD DE, 0234h
        ADD IX, DE
        INC IX
        PUSH IX
        POP HL
        LD DE, 1235h
        CALL expect

; STK: EXX, EX DE,HL, EX (SP),HL and EX AF,AF'.
        LD DE, n_stk
        CALL puts
        LD HL, 1111h
        LD DE, 2222h
        EXX
        LD HL, 3333h
        EXX
        EX DE, HL
        PUSH HL
        LD HL, 4444h
        EX (SP), HL
        POP BC
        ADD HL, BC
        ADD HL, DE
        LD A, 05h
        EX AF, AF'
        LD A, 07h
        EX AF, AF'
        LD L, A
        LD DE, 7705h
        CALL expect

; CND: the eight conditions after XOR A and SCF; a bit for each that fails.
        LD DE, n_cnd
        CALL puts
        LD B, 0
        XOR A
        SCF
        JP NZ, cnd0
        SET 0, B
cnd0:   JP Z, cnd1
        SET 1, B
cnd1:   JP NC, cnd2
        SET 2, B
cnd2:   JP C, cnd3
        SET 3, B
cnd3:   JP PO, cnd4
        SET 4, B
cnd4:   JP PE, cnd5
        SET 5, B
cnd5:   JP P, cnd6
        SET 6, B
cnd6:   JP M, cnd7
        SET 7, B
cnd7:   LD H, 0
        LD L, B
        LD DE, 0095h
        CALL expect

; CPF: the flag byte of CP 20h with A = 10h, through PUSH AF (bits 5 and 3 stay 0).
        LD DE, n_cpf
        CALL puts
        LD A, 10h
        CP 20h
        PUSH AF
        POP HL
        LD DE, 1083h
        CALL expect

; ADC: 00h + 0Fh + carry; this machine's half carry stays 0.
        LD DE, n_adc
        CALL puts
        XOR A
        SCF
        ADC A, 0Fh
        PUSH AF
        POP HL
        LD DE, 1000h
        CALL expect

; NEG: of 01h into H, of 80h into L.
        LD DE, n_neg
        CALL puts
        LD A, 01h
        NEG
        LD H, A
        LD A, 80h
        NEG
        LD L, A
        LD DE, 0FF80h
        CALL expect

; RLD: the digits of A = 12h and (HL) = 34h.
        LD DE, n_rld
        CALL puts
        LD HL, cell
        LD (HL), 34h
        LD A, 12h
        RLD
        LD L, (HL)
        LD H, A
        LD DE, 1342h
        CALL expect

; RRD: and back again.
        LD DE, n_rrd
        CALL puts
        LD HL, cell
        LD A, 13h
        RRD
        LD L, (HL)
        LD H, A
        LD DE, 1234h
        CALL expect

; The summary; A = failures on return.
        LD A, (fails)
        OR A
        LD DE, s_allok
        JR Z, done
        LD DE, s_failed
        CALL puts
        LD A, (fails)
        CALL hex8
        LD DE, s_crlf
done:   CALL puts
        LD A, (fails)
        LD SP, (savesp)
        RET

; Prints HL, then " OK" when it equals DE, else " FAIL" (and counts it).
expect: PUSH DE
        CALL hex16
        POP DE
        OR A
        SBC HL, DE
        LD DE, s_ok
        JR Z, puts
        LD HL, fails
        INC (HL)
        LD DE, s_fail
        ; falls through

; Prints the "$"-terminated text at DE.
puts:   LD C, PRINT
        JP BDOS

hex16:  PUSH HL
        LD A, H
        CALL hex8
        POP HL
        PUSH HL
        LD A, L
        CALL hex8
        POP HL
        RET

hex8:   PUSH AF
        RRCA
        RRCA
        RRCA
        RRCA
        CALL nibble
        POP AF
nibble: AND 0Fh
        ADD A, 90h
        DAA
        ADC A, 40h
        DAA
        LD E, A
        LD C, CONOUT
        JP BDOS

s_title:  DB "LUMIDRAX Z80 SELF-CHECK", 13, 10, "$"
s_ok:     DB " OK", 13, 10, "$"
s_fail:   DB " FAIL", 13, 10, "$"
s_allok:  DB "ALL OK", 13, 10, "$"
s_failed: DB "FAILURES: $"
s_crlf:   DB 13, 10, "$"
n_sum:    DB "SUM=$"
n_mul:    DB "MUL=$"
n_div:    DB "DIV=$"
n_sqr:    DB "SQR=$"
n_bcd:    DB "BCD=$"
n_bcs:    DB "BCS=$"
n_crc:    DB "CRC=$"
n_blk:    DB "BLK=$"
n_mov:    DB "MOV=$"
n_rot:    DB "ROT=$"
n_btm:    DB "BTM=$"
n_idx:    DB "IDX=$"
n_ixr:    DB "IXR=$"
n_stk:    DB "STK=$"
n_cnd:    DB "CND=$"
n_cpf:    DB "CPF=$"
n_adc:    DB "ADC=$"
n_neg:    DB "NEG=$"
n_rld:    DB "RLD=$"
n_rrd:    DB "RRD=$"
crcdata:  DB "123456789"
letters:  DB "ABCDEFGH"
buffer:   DS 8
table:    DB 10h, 20h, 30h, 40h, 0, 0
cell:     DB 0
fails:    DB 0
savesp:   DW 0
          DS 64
stack:

        END start
