; LUMIDRAX self-test firmware, lower half of the system ROM (C000h-DFFFh).
;
; It stands in for the TVC's own ROM so that the emulator does something real
; before the user has supplied the machine's ROM images: it sets up paging,
; the video controller, the palette and the 4-colour mode, draws a banner with
; its own font, counts the 50 Hz frame interrupt, names every key held and
; echoes the characters of the keys pressed.
;
; It leaves the paging of tvc.inc's memory map, RAM in slots 0 and 1, so a
; program put into RAM at 0000h-7FFFh (by the assembler, say) runs there.
; The interrupt runs in mode 1 through a jump the firmware puts at 0038h;
; the request stays raised until port 07h is written, so the handler
; acknowledges it first.

        INCLUDE tvc.inc

; ---- RAM ----
FrameCount      EQU RAM             ; frame interrupts taken, 16 bits
Digits          EQU RAM + 2         ; the count in decimal, 5 digits and a 0
ExtSignature    EQU RAM + 10h       ; the first bytes of the extension ROM
KeysNow         EQU RAM + 20h       ; the matrix as read this frame, a 1 for each key held
KeysBefore      EQU RAM + 30h       ; the same, the frame before
EchoCount       EQU RAM + 3Fh       ; characters on the echo line
EchoText        EQU RAM + 40h       ; the echo line, ECHO_SIZE characters and a 0
EchoChanged     EQU RAM + 60h       ; not 0 when the echo line is to be drawn again
KeyText         EQU RAM + 100h      ; the key list as it should be shown
KeyShown        EQU KeyText + 80h   ; the key list as it is on the screen
IM1_VECTOR      EQU 0038h           ; in RAM bank U0
NMI_VECTOR      EQU 0066h
OPCODE_JP       EQU 0C3h
OPCODES_RETN    EQU 45EDh           ; ED 45, low byte first

; ---- the screen layout: rows 0-29, columns 0-31 ----
INK_TEXT        EQU 3               ; colours: 0 blue, 1 yellow, 2 cyan, 3 white
INK_NAMES       EQU 2
INK_VALUES      EQU 1
PAPER           EQU 0
ROM_ROW         EQU 14
UPPER_VERDICT   EQU VIDEO + ROM_ROW * CELL_ROW_BYTES + 11 * 2
EXT_VERDICT     EQU VIDEO + ROM_ROW * CELL_ROW_BYTES + 26 * 2
COUNTER_ROW     EQU 16
COUNTER_CELL    EQU VIDEO + COUNTER_ROW * CELL_ROW_BYTES + 8 * 2
KEYS_ROW        EQU 19              ; 4 lines of 5 names, 6 cells each
KEYS_COLUMN     EQU 1
KEYS_CELL       EQU VIDEO + KEYS_ROW * CELL_ROW_BYTES + KEYS_COLUMN * 2
KEY_LINE_USED   EQU 5 * KEY_NAME_SIZE
KEY_TEXT_SIZE   EQU 4 * COLUMNS
ECHO_ROW        EQU KEYS_ROW + 4    ; under the keys held
ECHO_COLUMN     EQU 8               ; after "Typed:"
ECHO_SIZE       EQU COLUMNS - 1 - ECHO_COLUMN
ECHO_CELL       EQU VIDEO + ECHO_ROW * CELL_ROW_BYTES + ECHO_COLUMN * 2
SHIFT_ROW       EQU 6               ; Shift is row 6, bit 3
SHIFT_BIT       EQU 08h
END_OF_TEXTS    EQU 0FFh
CRTC_REGISTERS  EQU 16

; ---- after a reset ----
; The Z80 starts at 0000h, where slot 0 shows this ROM.  These first steps
; use no address inside it: they read the extension ROM's signature while
; slot 3 shows the extension area, then show the ROM in slots 0 and 3 alike
; and jump to its copy in slot 3.
        ORG SYSTEM_ROM
        di
        ld a,PAGING_BOOT
        out (PORT_PAGING),a
        ld hl,EXTENSION_ROM
        ld de,ExtSignature
        ld bc,SIGNATURE_SIZE
        ldir
        ld a,PAGING_BOTH_ROM
        out (PORT_PAGING),a
        jp Start

; An NMI before the firmware has put its vectors into RAM.
        IF $ > SYSTEM_ROM + NMI_VECTOR
        .ERROR the first steps run into the NMI entry
        ENDIF
        DS SYSTEM_ROM + NMI_VECTOR - $, 0FFh
        retn

; The loader writes OUT (0),A over the two bytes at LOADER_PATCH; nothing of
; ours lies on them.
        IF $ > LOADER_PATCH
        .ERROR the first steps run into the loader's patch
        ENDIF
        DS LOADER_PATCH - $, 0FFh
        DS 2, 0FFh

Start:
        ld a,PAGING
        out (PORT_PAGING),a
        ld sp,STACK_TOP
        ld a,OPCODE_JP
        ld (IM1_VECTOR),a
        ld hl,FrameInterrupt
        ld (IM1_VECTOR + 1),hl
        ld hl,OPCODES_RETN
        ld (NMI_VECTOR),hl
        xor a
        out (PORT_VIDEO_PAGE),a     ; page 0 in slot 2 and on the screen
        out (PORT_SOUND_HIGH),a     ; tone and sound interrupt off
        ld a,MODE_4_COLOURS
        out (PORT_MODE),a
        ld a,BORDER_BLUE
        out (PORT_BORDER),a
        call SetPalette
        call SetCrtc
        call ClearScreen
        call ClearVariables
        call DrawTexts
        call ShowRomChecks
        im 1
        out (PORT_INT_ACK),a        ; forget a request raised while booting
        ei
MainLoop:
        call WaitFrame
        call ShowFrameCount
        call ShowKeys
        call EchoTyped
        jr MainLoop

; The 50 Hz frame interrupt.  It returns with RET: EI sets IFF1 alone, and
; RETI would copy into it the IFF2 that accepting the interrupt cleared.
FrameInterrupt:
        push af
        push hl
        out (PORT_INT_ACK),a
        ld hl,(FrameCount)
        inc hl
        ld (FrameCount),hl
        pop hl
        pop af
        ei
        ret

; ---- set-up ----

SetPalette:
        ld hl,Palette
        ld c,PORT_PALETTE
        ld b,4
_next:
        ld a,(hl)
        out (c),a
        inc hl
        inc c
        djnz _next
        ret

SetCrtc:
        ld hl,CrtcValues
        xor a
_next:
        out (PORT_CRTC_INDEX),a
        ld b,a
        ld a,(hl)
        out (PORT_CRTC_DATA),a
        inc hl
        ld a,b
        inc a
        cp CRTC_REGISTERS
        jr nz,_next
        ret

ClearScreen:
        ld hl,VIDEO
        ld de,VIDEO + 1
        ld bc,VIDEO_SIZE - 1
        ld (hl),0
        ldir
        ret

; The count starts at 0; both key lists and the echo line start blank, as
; the screen is, and no key was held before.
ClearVariables:
        ld hl,0
        ld (FrameCount),hl
        ld hl,KeyText
        ld de,KeyText + 1
        ld bc,2 * KEY_TEXT_SIZE - 1
        ld (hl),' '
        ldir
        ld hl,KeysBefore
        ld b,KEY_ROWS
_noKey:
        ld (hl),0
        inc hl
        djnz _noKey
        xor a
        ld (EchoCount),a
        ld (EchoChanged),a
        ld (EchoText + ECHO_SIZE),a
        ld hl,EchoText
        ld de,EchoText + 1
        ld bc,ECHO_SIZE - 1
        ld (hl),' '
        ldir
        ret

; Texts: row, column, ink, paper, the text and a 0; END_OF_TEXTS ends them.
DrawTexts:
        ld de,Texts
_next:
        ld a,(de)
        cp END_OF_TEXTS
        ret z
        add a,a                     ; a character row is 512 bytes
        add a,HIGH VIDEO
        ld h,a
        inc de
        ld a,(de)
        add a,a                     ; a cell is 2 bytes wide
        ld l,a
        inc de
        ld a,(de)
        inc de
        push af
        ld a,(de)
        ld c,a
        pop af
        call SetColours
        inc de
        call DrawString
        inc de
        jr _next

; Each of our other two images starts with the signature; the extension
; ROM's was copied while it could be seen.
ShowRomChecks:
        ld hl,UPPER_ROM
        ld de,UPPER_VERDICT
        call ShowRomCheck
        ld hl,ExtSignature
        ld de,EXT_VERDICT
ShowRomCheck:
        push de
        ld de,Signature
        ld b,SIGNATURE_SIZE
_compare:
        ld a,(de)
        cp (hl)
        jr nz,_bad
        inc de
        inc hl
        djnz _compare
        ld de,TextOk
        jr _show
_bad:
        ld de,TextBad
_show:
        pop hl
        ld a,INK_VALUES
        ld c,PAPER
        call SetColours
        jp DrawString

; ---- every frame ----

WaitFrame:
        ld hl,FrameCount
        ld a,(hl)
_wait:
        cp (hl)
        jr z,_wait
        ret

ShowFrameCount:
        ld hl,(FrameCount)
        ld de,Digits
        ld bc,-10000
        call Digit
        ld bc,-1000
        call Digit
        ld bc,-100
        call Digit
        ld bc,-10
        call Digit
        ld a,l
        add a,'0'
        ld (de),a
        inc de
        xor a
        ld (de),a
        ld a,INK_VALUES
        ld c,PAPER
        call SetColours
        ld hl,COUNTER_CELL
        ld de,Digits
        jp DrawString

; HL = value, BC = minus a power of ten: stores the digit at DE, leaves the rest in HL.
Digit:
        ld a,'0' - 1
_count:
        inc a
        add hl,bc
        jr c,_count
        sbc hl,bc                   ; carry is clear: one subtraction too many undone
        ld (de),a
        inc de
        ret

; The names of the keys held, in matrix order, into KeyText; then the cells
; that differ from KeyShown are drawn.
ShowKeys:
        ld hl,KeyText
        ld de,KeyText + 1
        ld bc,KEY_TEXT_SIZE - 1
        ld (hl),' '
        ldir
        ld de,KeyText
        ld hl,KEY_NAMES
        ld c,0                      ; keyboard row
_row:
        ld a,c
        out (PORT_KEY_ROW),a
        in a,(PORT_KEYBOARD)
        cpl                         ; a 1 for each key held
        ld b,a
        scf
        rl b                        ; bit 7 to carry, a stop bit in behind
_key:
        call c,AppendKeyName
        ld a,l
        add a,KEY_NAME_SIZE
        ld l,a
        jr nc,_sameBlock
        inc h
_sameBlock:
        sla b                       ; the next bit; 0 once the stop bit is out
        jr nz,_key
        inc c
        ld a,c
        cp KEY_ROWS
        jr nz,_row

        ld a,INK_NAMES
        ld c,PAPER
        call SetColours
        ld de,KeyText
        ld hl,KEYS_CELL
_cell:
        ld a,(de)
        set 7,e                     ; the same cell in KeyShown
        ex de,hl
        cp (hl)
        ld (hl),a
        ex de,hl
        res 7,e
        jr z,_unchanged
        call DrawChar
        jr _drawn
_unchanged:
        inc l
        inc l
_drawn:
        inc e
        ld a,e
        and COLUMNS - 1
        cp KEY_LINE_USED
        jr nz,_cell
        inc e                       ; past the two unused places of the line
        inc e
        ld l,KEYS_COLUMN * 2        ; the next character row
        inc h
        inc h
        bit 7,e                     ; all four lines done
        jr z,_cell
        ret

; HL = the key's name in the table, DE = the next free place in KeyText.
; Keeps HL, BC; a full list or an unnamed place of the matrix adds nothing.
AppendKeyName:
        bit 7,e
        ret nz
        ld a,(hl)
        cp ' '
        ret z
        push hl
        push bc
        ld bc,KEY_NAME_SIZE
        ldir
        pop bc
        pop hl
        ld a,e
        and COLUMNS - 1
        cp KEY_LINE_USED
        ret nz
        inc e                       ; the last two places of a line stay unused
        inc e
        ret

; The characters of the keys pressed since the last frame, in matrix
; order, go onto the echo line; a full line moves one place left.  Shift
; chooses the table; keys without a character add nothing.
EchoTyped:
        ld hl,KeysNow
        ld c,0
_read:
        ld a,c
        out (PORT_KEY_ROW),a
        in a,(PORT_KEYBOARD)
        cpl
        ld (hl),a
        inc hl
        inc c
        ld a,c
        cp KEY_ROWS
        jr nz,_read
        ld de,EchoPlain
        ld a,(KeysNow + SHIFT_ROW)
        and SHIFT_BIT
        jr z,_table
        ld de,EchoShifted
_table:
        ld ix,KeysNow
        ld c,KEY_ROWS
_row:
        ld a,(ix + KeysBefore - KeysNow)
        cpl
        and (ix + 0)
        ld b,a                      ; the keys pressed since the frame before
        ld a,(ix + 0)
        ld (ix + KeysBefore - KeysNow),a
        scf
        rl b                        ; bit 7 to carry, a stop bit in behind
_key:
        jr nc,_next
        ld a,(de)
        or a
        call nz,AppendEcho
_next:
        inc de
        sla b                       ; the next bit; 0 once the stop bit is out
        jr nz,_key
        inc ix
        dec c
        jr nz,_row
        ld a,(EchoChanged)
        or a
        ret z
        xor a
        ld (EchoChanged),a
        ld a,INK_VALUES
        ld c,PAPER
        call SetColours
        ld hl,ECHO_CELL
        ld de,EchoText
        jp DrawString

; A = a character for the echo line.  Keeps BC, DE.
AppendEcho:
        push bc
        push de
        ld e,a
        ld a,(EchoCount)
        cp ECHO_SIZE
        jr c,_room
        push de
        ld hl,EchoText + 1
        ld de,EchoText
        ld bc,ECHO_SIZE - 1
        ldir
        pop de
        ld a,ECHO_SIZE - 1
_room:
        ld hl,EchoText
        ld c,a
        ld b,0
        add hl,bc
        ld (hl),e
        inc a
        ld (EchoCount),a
        ld (EchoChanged),a          ; not 0
        pop de
        pop bc
        ret
; ---- drawing ----

; A = ink, C = paper (colours 0-3) -> B = ink mask XOR paper mask, C = paper mask.
SetColours:
        push af
        ld a,c
        call ColourMask
        ld c,a
        pop af
        call ColourMask
        xor c
        ld b,a
        ret

; A = colour 0-3 -> A = the byte of four pixels of that colour: the high
; nibble holds the low bit of the palette index, the low nibble the high bit.
ColourMask:
        push bc
        ld b,a
        xor a
        bit 0,b
        jr z,_noLowBit
        or 0F0h
_noLowBit:
        bit 1,b
        jr z,_noHighBit
        or 0Fh
_noHighBit:
        pop bc
        ret

; DE = a text ending in 0, HL = its first cell, B and C as from SetColours.
; Leaves DE on the 0 and HL on the cell after the text.
DrawString:
        ld a,(de)
        or a
        ret z
        call DrawChar
        inc de
        jr DrawString

; A = character, HL = cell, B and C as from SetColours.  HL moves to the
; next cell; BC and DE are kept.  Characters the font lacks show as "?".
DrawChar:
        push de
        push hl
        sub FONT_FIRST
        cp FONT_GLYPHS
        jr c,_known
        ld a,'?' - FONT_FIRST
_known:
        ld l,a
        ld h,0
        add hl,hl
        add hl,hl
        add hl,hl
        ld de,Font
        add hl,de
        ex de,hl                    ; DE = the glyph's top row
        pop hl
        push hl
_row:
        ld a,(de)
        and 0F0h                    ; the left four pixels ...
        ld (hl),a
        rrca
        rrca
        rrca
        rrca
        or (hl)                     ; ... in both nibbles of the byte
        and b
        xor c
        ld (hl),a
        inc l
        ld a,(de)
        and 0Fh                     ; the right four pixels
        ld (hl),a
        rlca
        rlca
        rlca
        rlca
        or (hl)
        and b
        xor c
        ld (hl),a
        dec l
        ld a,l                      ; down one line
        add a,ROW_BYTES
        ld l,a
        jr nc,_sameBlock
        inc h
_sameBlock:
        inc e                       ; glyphs are 8-aligned: E counts the rows
        ld a,e
        and 7
        jr nz,_row
        pop hl
        pop de
        inc l
        inc l
        ret

; ---- data ----

Palette:
        DB 01h, 54h, 51h, 55h       ; blue, yellow, cyan, white (I.G.R.B on the even bits)

; 64 bytes a line, 60 character rows of 4 lines (240 lines) shown from address 0.
CrtcValues:
        DB 99, 64, 75, 50, 77, 2, 60, 70, 0, 3, 20h, 3, 0, 0, 0, 0

Signature:
        DB "LUMIDRAX"
TextOk:
        DB "OK ", 0
TextBad:
        DB "BAD", 0

Texts:
        DB 1, 0, 0, 2
        DB "                                ", 0
        DB 2, 0, 0, 1
        DB "  LUMIDRAX  SELF-TEST FIRMWARE  ", 0
        DB 3, 0, 0, 2
        DB "                                ", 0
        DB 5, 1, INK_TEXT, PAPER
        DB "This is not the TVC's own ROM.", 0
        DB 6, 1, INK_TEXT, PAPER
        DB "Put your own TVC ROM images in", 0
        DB 7, 1, INK_TEXT, PAPER
        DB "the emulator's working folder", 0
        DB 8, 1, INK_TEXT, PAPER
        DB "in place of these files:", 0
        DB 9, 2, INK_NAMES, PAPER
        DB "TVC12_D4.rom TVC12_D3.rom", 0
        DB 10, 2, INK_NAMES, PAPER
        DB "TVC12_D7.rom   (BASIC 1.2)", 0
        DB 11, 2, INK_NAMES, PAPER
        DB "TVC22_D6.rom TVC22_D4.rom", 0
        DB 12, 2, INK_NAMES, PAPER
        DB "TVC22_D7.rom   (BASIC 2.2)", 0
        DB ROM_ROW, 1, INK_TEXT, PAPER
        DB "Upper ROM", 0
        DB ROM_ROW, 16, INK_TEXT, PAPER
        DB "Ext. ROM", 0
        DB COUNTER_ROW, 1, INK_TEXT, PAPER
        DB "Frames", 0
        DB KEYS_ROW - 1, 1, INK_TEXT, PAPER
        DB "Keys held:", 0
        DB ECHO_ROW, 1, INK_TEXT, PAPER
        DB "Typed:", 0
        DB 25, 1, INK_TEXT, PAPER
        DB "The count follows the 50 Hz", 0
        DB 26, 1, INK_TEXT, PAPER
        DB "interrupt (mode 1, port 07h).", 0
        DB END_OF_TEXTS

; The echo line's characters of the matrix's keys, row by row, bit 7 first,
; as the Hungarian layout gives them plain and with Shift; 0 for a key
; without one (Enter, Backspace, the cursor and function keys, Shift ...).
EchoPlain:
        DB "41", CH_ii, "6023", "5"
        DB "7", CH_oe, CH_oo, "*", CH_ue, "98-"
        DB "rq", 0, "z", 0, "wet"
        DB "up", CH_uu, 0, CH_ooe, "oi", 0
        DB "fa+h/sdg"
        DB "j", CH_ee, CH_uue, 0, CH_aa, "lk", 0
        DB "vy", 0, "n", 0, "xcb"
        DB "m- ", 0, 0, ".,", 0
        DB 0, 0, 0, 0, 0, 0, 0, 0
EchoShifted:
        DB "!'", CH_II, "/", 0, 22h, "+%"
        DB "=", CH_OE, CH_OO, "*", CH_UE, ")(-"
        DB "RQ", 0, "Z", 0, "WET"
        DB "UP", CH_UU, 0, CH_OOE, "OI", 0
        DB "FA+H/SDG"
        DB "J", CH_EE, CH_UUE, 0, CH_AA, "LK", 0
        DB "VY", 0, "N", 0, "XCB"
        DB "M_ ", 0, 0, ":?", 0
        DB 0, 0, 0, 0, 0, 0, 0, 0
EchoTablesEnd:

        IF EchoTablesEnd - EchoPlain - 2 * KEY_ROWS * 8
        .ERROR each echo table must hold 8 characters a row
        ENDIF

        DS (8 - ($ AND 7)) AND 7, 0FFh
Font:
        INCLUDE font.inc

        IF $ > UPPER_ROM
        .ERROR the lower half is full
        ENDIF
        DS UPPER_ROM - $, 0FFh
