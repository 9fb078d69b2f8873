; LUMIDRAX self-test firmware, upper half of the system ROM (E000h-FFFFh):
; the signature the lower half checks, and the names of the keyboard
; matrix's keys.

        INCLUDE tvc.inc

        ORG UPPER_ROM
        DB "LUMIDRAX"
        DS KEY_NAMES - $, ' '

; Row by row, bit 7 first.  The letters are those of the Hungarian layout the
; matrix is made for; keys the TVC lacks are named after the PC keys that
; stand in for them.  Six characters each, the last always a space; a name
; that starts with a space is a place with no key.
        DB "4     1     ", CH_II, "     6     0     2     3     5     "
        DB "7     ", CH_OE, "     ", CH_OO, "     KP*   ", CH_UE, "     9     8     KP-   "
        DB "R     Q     F6    Z     F5    W     E     T     "
        DB "U     P     ", CH_UU, "     F7    ", CH_OOE, "     O     I     F8    "
        DB "F     A     KP+   H     KP/   S     D     G     "
        DB "J     ", CH_EE, "     ", CH_UUE, "     ENTER ", CH_AA, "     L     K     BKSP  "
        DB "V     Y     CAPS  N     SHIFT X     C     B     "
        DB "M     -     SPACE CTRL  END   .     ,     ALT   "
        DB "      LEFT  RIGHT F10   F9    DOWN  UP    INS   "
KeyNamesEnd:

        IF KeyNamesEnd - KEY_NAMES - KEY_ROWS * 8 * KEY_NAME_SIZE
        .ERROR the key-name table must hold 8 names of 6 characters a row
        ENDIF

        DS UPPER_ROM + 2000h - $, 0FFh
