; Plays a tone, writes sample levels, prints a line and writes a tape, then
; reads eight samples of the input tape and prints them as 0s and 1s.
; Runs from 1000h with RAM in every slot (paging B0h), then halts.

        org     1000h

        di
        ld      sp, 8000h

; A tone: pitch 0F00h (763 Hz), tone on, volume 15, for about three frames.
        xor     a
        out     (04h), a
        ld      a, 1Fh
        out     (05h), a
        ld      a, 80h + 15 * 4         ; bit 7 set: no printer strobe
        out     (06h), a
        ld      bc, 8000
        call    delay
        xor     a
        out     (05h), a                ; tone off

; Sample levels: volume 1 to 15, each held for a while.
        ld      d, 1
levels: ld      a, d
        add     a, a
        add     a, a
        or      80h
        out     (06h), a
        ld      bc, 40
        call    delay
        inc     d
        ld      a, d
        cp      16
        jr      nz, levels
        ld      bc, 4000                ; the rest of the frame keeps the last level
        call    delay

; A line on the printer: "TVC", the machine's A-acute (128), CR, LF.
        ld      hl, line
        ld      b, lineEnd - line
print:  ld      a, (hl)
        call    printA
        inc     hl
        djnz    print

; A tape: four short and four long gaps between edges.
        ld      e, 4
short:  out     (50h), a
        ld      bc, 20
        call    delay
        dec     e
        jr      nz, short
        ld      e, 4
long:   out     (50h), a
        ld      bc, 60
        call    delay
        dec     e
        jr      nz, long
        out     (50h), a

; Eight samples of the input tape, printed as "0" or "1", then CR, LF.
        ld      b, 8
samples:
        in      a, (59h)
        and     20h
        ld      a, '0'
        jr      z, bit0
        inc     a
bit0:   call    printA
        djnz    samples
        ld      a, 13
        call    printA
        ld      a, 10
        call    printA

        halt                            ; until the run's last frame

; Prints A: the byte is latched at port 01h and strobed by bit 7 of port 06h.
printA: out     (01h), a
        ld      a, 15 * 4               ; bit 7 clear: strobe
        out     (06h), a
        ld      a, 80h + 15 * 4
        out     (06h), a
        ret

; Waits BC loop passes.
delay:  dec     bc
        ld      a, b
        or      c
        jr      nz, delay
        ret

line:   db      "TVC", 128, 13, 10
lineEnd:
