; The CPU benchmark's workload: an endless round of small kernels of the
; kind real programs spend their time in.  Runs from 0000h in all-RAM
; paging; the 50 Hz interrupt is acknowledged at 0038h (port 07h).

        ORG 0000h

        DI
        LD SP, 0000h
        IM 1
        EI
        JP round

        ORG 0038h
        PUSH AF
        PUSH HL
        OUT (07h), A
        LD HL, ticks
        INC (HL)
        POP HL
        POP AF
        EI
        RET

round:  CALL crc
        CALL sieve
        CALL sort
        CALL mul
        CALL copy
        CALL bits
        JR round

        INCLUDE "kernels.asm"

        END
