; Writes 300 bytes to the serial card (00h..FFh, then 00h..2Bh) at once,
; then sends back every byte it receives, forever.  A CP/M program (0100h).

        org     100h

        ld      de, 300
        ld      c, 0
greet:  ld      a, c
        out     (20h), a
        inc     c
        dec     de
        ld      a, d
        or      e
        jr      nz, greet

echo:   in      a, (21h)
        and     02h                     ; bit 1: a received byte waits
        jr      z, echo
        in      a, (20h)
        out     (20h), a
        jr      echo
