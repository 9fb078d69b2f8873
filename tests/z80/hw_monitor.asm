; Leaves marks for the hardware monitor to show: palette entry 0 at 45h, the
; cursor address 0234h in CRTC registers 14 and 15, and one read of the
; floppy controller's status register, then waits forever.  A CP/M program
; (0100h).

        org     100h

        ld      a, 45h
        out     (60h), a
        ld      a, 14
        out     (70h), a
        ld      a, 02h
        out     (71h), a
        ld      a, 15
        out     (70h), a
        ld      a, 34h
        out     (71h), a
        in      a, (10h)
wait:   jr      wait
