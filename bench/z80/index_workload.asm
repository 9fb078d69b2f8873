; The CPU benchmark's second workload: only the kernels that live on the
; prefixed instructions (IX and IY, the CB bit operations, LDIR and ADD IY),
; the kind of code that works through tables and records.  Runs from 0000h
; in all-RAM paging; the 50 Hz interrupt is acknowledged at 0038h (port 07h).

        INCLUDE "start.asm"

round:  CALL copy
        CALL bits
        CALL mul
        JR round

        INCLUDE "kernels.asm"

        END
