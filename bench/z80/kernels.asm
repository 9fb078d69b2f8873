; The CPU benchmark's kernels and their data, for the two workloads that
; call them (workload.asm, index_workload.asm).

; CRC-16/CCITT over the 1 KB from 0000h.
crc:    LD HL, 0FFFFh
        LD DE, 0000h
        LD BC, 1024
crc1:   LD A, (DE)
        XOR H
        LD H, A
        PUSH BC
        LD B, 8
crc2:   ADD HL, HL
        JR NC, crc3
        LD A, H
        XOR 10h
        LD H, A
        LD A, L
        XOR 21h
        LD L, A
crc3:   DJNZ crc2
        POP BC
        INC DE
        DEC BC
        LD A, B
        OR C
        JR NZ, crc1
        LD (crcout), HL
        RET

; Sieve of Eratosthenes over 2048 flags.
SIEVE_N EQU 2048
sieve:  LD HL, flags
        LD DE, flags + 1
        LD BC, SIEVE_N - 1
        LD (HL), 1
        LDIR
        LD DE, 2
sieve1: LD HL, flags
        ADD HL, DE
        LD A, (HL)
        OR A
        JR Z, sieve3
        ADD HL, DE
sieve2: LD BC, flags + SIEVE_N
        OR A
        PUSH HL
        SBC HL, BC
        POP HL
        JR NC, sieve3
        LD (HL), 0
        ADD HL, DE
        JR sieve2
sieve3: INC DE
        LD A, D
        CP SIEVE_N / 256
        JR C, sieve1
        RET

; Bubble sort of 64 bytes taken from the CRC table area.
sort:   LD HL, 0100h
        LD DE, keys
        LD BC, 64
        LDIR
        LD C, 63
sort1:  LD HL, keys
        LD B, C
sort2:  LD A, (HL)
        INC HL
        CP (HL)
        JR C, sort3
        JR Z, sort3
        LD E, (HL)
        LD (HL), A
        DEC HL
        LD (HL), E
        INC HL
sort3:  DJNZ sort2
        DEC C
        JR NZ, sort1
        RET

; 32 products of 8-bit numbers, shift and add, summed in IY.
mul:    LD IY, 0
        LD C, 32
mul1:   LD A, C
        ADD A, A
        ADD A, 7
        LD E, A
        LD D, 0
        LD A, C
        LD HL, 0
        LD B, 8
mul2:   ADD HL, HL
        RLA
        JR NC, mul3
        ADD HL, DE
mul3:   DJNZ mul2
        EX DE, HL
        ADD IY, DE
        DEC C
        JR NZ, mul1
        RET

; A block copy, then a running sum through IX.
copy:   LD HL, flags
        LD DE, copied
        LD BC, 256
        LDIR
        LD IX, copied
        LD B, 128
        XOR A
copy1:  ADD A, (IX+0)
        ADC A, (IX+1)
        INC IX
        INC IX
        DJNZ copy1
        LD (sum), A
        RET

; Rotates, shifts and bit tests on registers.
bits:   LD B, 200
        LD A, 5Ah
        LD C, 0
bits1:  RLC A
        SRL C
        BIT 3, A
        JR Z, bits2
        SET 7, C
bits2:  RR C
        XOR C
        DJNZ bits1
        LD (sum + 1), A
        RET

ticks:  DB 0
crcout: DW 0
sum:    DW 0
keys:   DS 64
copied: DS 256
flags:  DS SIEVE_N
