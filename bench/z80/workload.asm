; The CPU benchmark's workload: an endless round of small kernels of the
; kind real programs spend their time in.  Runs from 0000h in all-RAM
; paging; the 50 Hz interrupt is acknowledged at 0038h (port 07h).

        INCLUDE "start.asm"

round:  CALL crc
        CALL sieve
        CALL sort
        CALL mul
        CALL copy
        CALL bits
        JR round

        INCLUDE "kernels.asm"

        END
