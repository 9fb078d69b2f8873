; Sets the SAA1099 card to one tone, generator 0 at octave 3, frequency 227
; (880 Hz), full volume on the left, silent on the right, and waits forever.
; A CP/M program (0100h).

        org     100h

        ld      hl, settings
        ld      b, (settingsEnd - settings) / 2
next:   ld      a, (hl)
        out     (0FFh), a               ; the register number
        inc     hl
        ld      a, (hl)
        out     (0FEh), a               ; its value
        inc     hl
        djnz    next
wait:   jr      wait

settings:
        db      00h, 0Fh                ; channel 0: left 15, right 0
        db      08h, 227                ; generator 0's frequency
        db      10h, 03h                ; generators 0 and 1: octave 3 and 0
        db      14h, 01h                ; tone on channel 0
        db      1Ch, 01h                ; sound on
settingsEnd:
