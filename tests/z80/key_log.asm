; Records every change of the keyboard matrix.  In the 50 Hz interrupt, as
; the TVC's own system reads its keyboard, it reads rows 0 to 8 and appends
; two bytes, the row and its keys held (a 1 for each), to the log at 8000h
; for each row that changed since the frame before.  LOG_END holds the
; address after the last entry.  Runs from 1000h with RAM in every slot
; (paging B0h).

        org     1000h

LOG     equ     8000h
LOG_END equ     0FF0h
ROWS    equ     0FE0h                   ; the rows as the last interrupt read them
STACK   equ     0F00h

        di
        ld      sp, STACK
        ld      hl, LOG
        ld      (LOG_END), hl
        ld      hl, ROWS
        ld      b, 9
clear:  ld      (hl), 0
        inc     hl
        djnz    clear
        ld      a, 0C3h                 ; JP frame at the mode 1 vector
        ld      (0038h), a
        ld      hl, frame
        ld      (0039h), hl
        im      1
        out     (07h), a
        ei
idle:   jr      idle

frame:  push    af
        push    bc
        push    de
        push    hl
        out     (07h), a                ; acknowledge
        ld      hl, ROWS
        ld      de, (LOG_END)
        ld      c, 0
row:    ld      a, c
        out     (03h), a
        in      a, (58h)
        cpl
        cp      (hl)
        jr      z, same
        ld      (hl), a
        ex      de, hl
        ld      (hl), c
        inc     hl
        ld      (hl), a
        inc     hl
        ex      de, hl
same:   inc     hl
        inc     c
        ld      a, c
        cp      9
        jr      nz, row
        ld      (LOG_END), de
        pop     hl
        pop     de
        pop     bc
        pop     af
        ei
        ret
