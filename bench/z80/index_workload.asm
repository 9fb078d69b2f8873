; The CPU benchmark's second workload: only the kernels that live on the
; prefixed instructions (IX and IY, the CB bit operations, LDIR and ADD IY),
; the kind of code that works through tables and records.  Runs from 0000h
; in all-RAM paging; the 50 Hz interrupt is acknowledged at 0038h (port 07h).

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

round:  CALL copy
        CALL bits
        CALL mul
        JR round

        INCLUDE "kernels.asm"

        END
