; LUMIDRAX self-test firmware, extension ROM (E000h-FFFFh in the extension
; area of slot 3): the signature the lower half checks.

        INCLUDE tvc.inc

        ORG EXTENSION_ROM
        DB "LUMIDRAX self-test firmware: extension ROM"

        DS EXTENSION_ROM + 2000h - $, 0FFh      ; up to FFFFh (the sum wraps to 0)
