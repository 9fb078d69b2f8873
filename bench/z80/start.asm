; The start of both CPU benchmark workloads: from 0000h in all-RAM paging,
; interrupts in mode 1, the 50 Hz interrupt acknowledged at 0038h (port 07h);
; then the workload's round.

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
