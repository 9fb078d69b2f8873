<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>AboutPanel</name>
    <message>
        <source>Videoton TV Computer emulator</source>
        <translation>Videoton TV Computer emulátor</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AssemblerWindow</name>
    <message>
        <source>Assembler</source>
        <translation>Assembler</translation>
    </message>
    <message>
        <source>Assemble</source>
        <translation>Fordítás</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>RUN</source>
        <translation>FUTTAT</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <source>Ucase</source>
        <translation>Nagybetű</translation>
    </message>
    <message>
        <source>Lcase</source>
        <translation>Kisbetű</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Méret:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Súgó</translation>
    </message>
</context>
<context>
    <name>ErrorSimulatorWindow</name>
    <message>
        <source>Error simulation</source>
        <translation>Hibaszimuláció</translation>
    </message>
    <message>
        <source>Video RAM</source>
        <translation>Video RAM</translation>
    </message>
    <message>
        <source>%1 bit</source>
        <translation>%1. bit</translation>
    </message>
    <message>
        <source>bit=Random</source>
        <translation>bit=véletlen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Bekapcsolva</translation>
    </message>
    <message>
        <source>Sytem RAM</source>
        <translation>Rendszer RAM</translation>
    </message>
</context>
<context>
    <name>FilePanelView</name>
    <message>
        <source>location</source>
        <translation>hely</translation>
    </message>
    <message>
        <source>start</source>
        <translation>kezdet</translation>
    </message>
    <message>
        <source>end</source>
        <translation>vég</translation>
    </message>
</context>
<context>
    <name>FloppyWindow</name>
    <message>
        <source>Floppy</source>
        <translation>Floppy</translation>
    </message>
</context>
<context>
    <name>GamepadWindow</name>
    <message>
        <source>Gamepad</source>
        <translation>Játékvezérlő</translation>
    </message>
    <message>
        <source>Gamepads found:</source>
        <translation>Talált játékvezérlők:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(nincs)</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Megnyitás…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Mentés…</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Alapértékek</translation>
    </message>
    <message>
        <source>No gamepad found</source>
        <translation>Nincs játékvezérlő</translation>
    </message>
    <message>
        <source>Open gamepad map</source>
        <translation>Játékvezérlő-kiosztás megnyitása</translation>
    </message>
    <message>
        <source>Save gamepad map</source>
        <translation>Játékvezérlő-kiosztás mentése</translation>
    </message>
</context>
<context>
    <name>HardwareMonitorWindow</name>
    <message>
        <source>HW Monitor</source>
        <translation>HW monitor</translation>
    </message>
    <message>
        <source>Memory Bank</source>
        <translation>Memóriabank</translation>
    </message>
    <message>
        <source> Counter</source>
        <translation> Számláló</translation>
    </message>
    <message>
        <source>Int enable</source>
        <translation>INT engedélyezés</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Paletta</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Keret</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mód</translation>
    </message>
    <message>
        <source>SOUND</source>
        <translation>HANG</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Hangmagasság</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Hangerő</translation>
    </message>
    <message>
        <source>Int enabled</source>
        <translation>INT engedélyezve</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Felvétel</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Soros port</translation>
    </message>
    <message>
        <source>baud</source>
        <translation>baud</translation>
    </message>
    <message>
        <source>data bit</source>
        <translation>adatbit</translation>
    </message>
    <message>
        <source>parity check</source>
        <translation>paritásvizsgálat</translation>
    </message>
    <message>
        <source>odd/even</source>
        <translation>páratlan/páros</translation>
    </message>
    <message>
        <source>stop bit</source>
        <translation>stopbit</translation>
    </message>
    <message>
        <source>Slot ID</source>
        <translation>Slot azonosító</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Sáv</translation>
    </message>
    <message>
        <source>Sector</source>
        <translation>Szektor</translation>
    </message>
    <message>
        <source>Disk info</source>
        <translation>Lemezadatok</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Készítő</translation>
    </message>
    <message>
        <source>Sector Size</source>
        <translation>Szektorméret</translation>
    </message>
    <message>
        <source>TotalSector</source>
        <translation>Összes szektor</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Hordozó</translation>
    </message>
    <message>
        <source>SecPerTrack</source>
        <translation>Szektor/sáv</translation>
    </message>
    <message>
        <source>Heads</source>
        <translation>Fejek</translation>
    </message>
    <message>
        <source>Sound IT</source>
        <translation>Hang IT</translation>
    </message>
    <message>
        <source> Out Enable</source>
        <translation> Kimenet engedélyezés</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation>AKTÍV</translation>
    </message>
</context>
<context>
    <name>KorvaneWindow</name>
    <message>
        <source>Play</source>
        <translation>Lejátszás</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Leállítás</translation>
    </message>
    <message>
        <source>Osc</source>
        <translation>Oszc</translation>
    </message>
    <message>
        <source>Volume in:</source>
        <translation>Bemenő hangerő:</translation>
    </message>
    <message>
        <source>Volume out:</source>
        <translation>Kimenő hangerő:</translation>
    </message>
    <message>
        <source>Cut-Off (Frequency) :</source>
        <translation>Vágási frekvencia :</translation>
    </message>
    <message>
        <source> dry / wet :</source>
        <translation> száraz / effektes :</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Késleltetés</translation>
    </message>
    <message>
        <source>Delay (msec) :</source>
        <translation>Késleltetés (ms) :</translation>
    </message>
    <message>
        <source>Feedback :</source>
        <translation>Visszacsatolás :</translation>
    </message>
    <message>
        <source>DirectSound Error</source>
        <translation>DirectSound hiba</translation>
    </message>
    <message>
        <source>Freq doubler</source>
        <translation>Frekvenciakettőző</translation>
    </message>
    <message>
        <source>R+90°</source>
        <translation>J+90°</translation>
    </message>
    <message>
        <source>Mix Mono</source>
        <translation>Monó keverés</translation>
    </message>
    <message>
        <source>Wide Stereo</source>
        <translation>Széles sztereó</translation>
    </message>
    <message>
        <source>Highpass </source>
        <translation>Felüláteresztő </translation>
    </message>
    <message>
        <source>Distorsion</source>
        <translation>Torzítás</translation>
    </message>
    <message>
        <source>Early reflections</source>
        <translation>Korai visszaverődések</translation>
    </message>
    <message>
        <source>Lowpass </source>
        <translation>Aluláteresztő </translation>
    </message>
    <message>
        <source>Allpass</source>
        <translation>Mindentáteresztő</translation>
    </message>
    <message>
        <source>Echo Small</source>
        <translation>Kis visszhang</translation>
    </message>
    <message>
        <source>Ring modulator</source>
        <translation>Gyűrűmodulátor</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File</source>
        <translation>Fájl</translation>
    </message>
    <message>
        <source>Load cas</source>
        <translation>CAS betöltése</translation>
    </message>
    <message>
        <source>Save cas</source>
        <translation>CAS mentése</translation>
    </message>
    <message>
        <source>Load Snap</source>
        <translation>Pillanatkép betöltése</translation>
    </message>
    <message>
        <source>Save Snap</source>
        <translation>Pillanatkép mentése</translation>
    </message>
    <message>
        <source>Load CRT</source>
        <translation>CRT betöltése</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Eltávolítás</translation>
    </message>
    <message>
        <source>Save MEX4MB</source>
        <translation>MEX4MB mentése</translation>
    </message>
    <message>
        <source>I/O card 0: Floppy</source>
        <translation>I/O kártya 0: Floppy</translation>
    </message>
    <message>
        <source>I/O card 1: RS232</source>
        <translation>I/O kártya 1: RS232</translation>
    </message>
    <message>
        <source>I/O card 2: SAA1190</source>
        <translation>I/O kártya 2: SAA1190</translation>
    </message>
    <message>
        <source>I/O card 3: </source>
        <translation>I/O kártya 3: </translation>
    </message>
    <message>
        <source>Memory dump</source>
        <translation>Memóriakép mentése</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Kilépés</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Reset2</source>
        <translation>Reset2</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Adathordozók</translation>
    </message>
    <message>
        <source>Disk Load</source>
        <translation>Lemez betöltése</translation>
    </message>
    <message>
        <source>Tape Load</source>
        <translation>Magnószalag betöltése</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Teljes képernyő</translation>
    </message>
    <message>
        <source>Screen BW</source>
        <translation>Fekete-fehér képernyő</translation>
    </message>
    <message>
        <source>Screen noise</source>
        <translation>Képzaj</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Hang</translation>
    </message>
    <message>
        <source>Ignore CPU error</source>
        <translation>CPU-hiba figyelmen kívül hagyása</translation>
    </message>
    <message>
        <source>32K</source>
        <translation>32K</translation>
    </message>
    <message>
        <source>Undocumented</source>
        <translation>Nem dokumentált utasítások</translation>
    </message>
    <message>
        <source>Basic 2.2</source>
        <translation>Basic 2.2</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Sebesség</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Szünet</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lassú</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normál</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Gyors</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Nézet</translation>
    </message>
    <message>
        <source>TVC monitor</source>
        <translation>TVC monitor</translation>
    </message>
    <message>
        <source>Z80 monitor</source>
        <translation>Z80 monitor</translation>
    </message>
    <message>
        <source>Assembler</source>
        <translation>Assembler</translation>
    </message>
    <message>
        <source>Debugger</source>
        <translation>Hibakereső</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Nyomtató</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Soros port</translation>
    </message>
    <message>
        <source>SAA1099</source>
        <translation>SAA1099</translation>
    </message>
    <message>
        <source>ErrorSim</source>
        <translation>Hibaszimuláció</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Eszközök</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Súgó</translation>
    </message>
    <message>
        <source>Zoom %1×</source>
        <translation>Nagyítás %1×</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Állapotsor</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Szerkesztés</translation>
    </message>
    <message>
        <source>Quick save</source>
        <translation>Gyorsmentés</translation>
    </message>
    <message>
        <source>Quick load</source>
        <translation>Gyorsbetöltés</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Mentési hely</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Képernyőkép</translation>
    </message>
    <message>
        <source>Screenshot at window zoom</source>
        <translation>Képernyőkép az ablak nagyításában</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>üres</translation>
    </message>
    <message>
        <source>Quick save: slot %1, %2</source>
        <translation>Gyorsmentés: %1. hely, %2</translation>
    </message>
    <message>
        <source>Quick load: slot %1, %2</source>
        <translation>Gyorsbetöltés: %1. hely, %2</translation>
    </message>
    <message>
        <source>Screenshot: %1</source>
        <translation>Képernyőkép: %1</translation>
    </message>
    <message>
        <source>Paste text</source>
        <translation>Szöveg beillesztése</translation>
    </message>
    <message>
        <source>Type file…</source>
        <translation>Fájl begépelése…</translation>
    </message>
    <message>
        <source>Stop typing</source>
        <translation>Gépelés leállítása</translation>
    </message>
    <message>
        <source>Type file</source>
        <translation>Fájl begépelése</translation>
    </message>
    <message>
        <source>Text files (*.txt *.bas *.asm);;All files (*)</source>
        <translation>Szövegfájlok (*.txt *.bas *.asm);;Minden fájl (*)</translation>
    </message>
    <message>
        <source>Gamepad</source>
        <translation>Játékvezérlő</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>%1 (looked in %2)</source>
        <translation>%1 (keresve itt: %2)</translation>
    </message>
    <message>
        <source>%1 (%2, in %3)</source>
        <translation>%1 (%2, itt: %3)</translation>
    </message>
    <message>
        <source>Rom File error: %1</source>
        <translation>ROM-fájl hiba: %1</translation>
    </message>
    <message>
        <source>CRT Rom File error: %1</source>
        <translation>CRT ROM-fájl hiba: %1</translation>
    </message>
    <message>
        <source>holds %1 of its %2 bytes</source>
        <translation>%2 bájtjából csak %1 van meg</translation>
    </message>
    <message>
        <source>Disk image cannot be read: %1</source>
        <translation>A lemezkép nem olvasható: %1</translation>
    </message>
    <message>
        <source>%1
The link to %2 has stopped.</source>
        <translation>%1
Megszakadt a kapcsolat ezzel: %2.</translation>
    </message>
    <message>
        <source>%1 error %2: %3</source>
        <translation>%1 hiba %2: %3</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1: nem sikerült kiírni.</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>%1: nem sikerült beolvasni.</translation>
    </message>
    <message>
        <source>%1 could not be read. %2</source>
        <translation>%1: nem sikerült beolvasni. %2</translation>
    </message>
    <message>
        <source>Cannot open %1: LUMIDRAX opens .cas, .tvs, .crt, .wav and .dsk files</source>
        <translation>%1 nem nyitható meg: a LUMIDRAX .cas, .tvs, .crt, .wav és .dsk fájlokat nyit meg</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>A fájl nem található: %1</translation>
    </message>
    <message>
        <source>%1 was not loaded: its program has %2 bytes, and the RAM from 19EFh to FFFFh holds at most %3.</source>
        <translation>%1 nem töltődött be: a programja %2 bájt, a RAM 19EFh és FFFFh között legfeljebb %3 bájtot fogad be.</translation>
    </message>
    <message>
        <source>more than %1</source>
        <translation>több mint %1</translation>
    </message>
    <message>
        <source>%1=Unknown prefix</source>
        <translation>%1=ismeretlen előtag</translation>
    </message>
    <message>
        <source>%1Continue?</source>
        <translation>%1Folytatja?</translation>
    </message>
    <message>
        <source>Unload: %1</source>
        <translation>Eltávolítás: %1</translation>
    </message>
    <message>
        <source>The lock %1 is not a private file of this user&apos;s; it is not used.</source>
        <translation>A(z) %1 zárfájl nem ennek a felhasználónak a saját fájlja; nem használjuk.</translation>
    </message>
    <message>
        <source>The lock %1: %2</source>
        <translation>A(z) %1 zárfájl: %2</translation>
    </message>
    <message>
        <source>The private folder %1 cannot be made: %2</source>
        <translation>A(z) %1 saját mappa nem hozható létre: %2</translation>
    </message>
    <message>
        <source>The private folder %1 is not a folder of its own (%2); it is not used.</source>
        <translation>A(z) %1 saját mappa nem önálló mappa (%2); nem használjuk.</translation>
    </message>
    <message>
        <source>The private folder %1 belongs to another user; it is not used.</source>
        <translation>A(z) %1 saját mappa más felhasználóé; nem használjuk.</translation>
    </message>
    <message>
        <source>The private folder %1 is open to other users (mode %2); it is not used.</source>
        <translation>A(z) %1 saját mappa más felhasználók számára is nyitott (mód: %2); nem használjuk.</translation>
    </message>
    <message>
        <source>Application is already running!</source>
        <translation>Az alkalmazás már fut!</translation>
    </message>
    <message>
        <source>Screen Color Depth Error! Set to 32 bits/pixel!</source>
        <translation>Képernyő-színmélység hiba! Állítsa 32 bit/képpontra!</translation>
    </message>
    <message>
        <source>Screen Error!</source>
        <translation>Képernyőhiba!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>CPU ERROR!</source>
        <translation>CPU HIBA!</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Nyomtató</translation>
    </message>
    <message>
        <source>Wav File create error</source>
        <translation>A WAV fájl nem hozható létre</translation>
    </message>
    <message>
        <source>IM MODE 0 or 2 not allowed!</source>
        <translation>Az IM 0 és IM 2 mód nem megengedett!</translation>
    </message>
    <message>
        <source>tonkavu open error!</source>
        <translation>A tonkavu nem indítható!</translation>
    </message>
    <message>
        <source>Buffer underrun TX!</source>
        <translation>TX puffer alulcsordulás!</translation>
    </message>
    <message>
        <source>Not Found : RVELserial.exe</source>
        <translation>Nem található : RVELserial.exe</translation>
    </message>
    <message>
        <source>No MEX4MB cartridge is loaded.</source>
        <translation>Nincs betöltve MEX4MB cartridge.</translation>
    </message>
    <message>
        <source>Snapshot not valid!</source>
        <translation>Érvénytelen pillanatkép!</translation>
    </message>
    <message>
        <source>The end address lies below the start address: nothing was saved.</source>
        <translation>A záró cím a kezdőcím alatt van: semmi sem lett mentve.</translation>
    </message>
    <message>
        <source>Type a file name first.</source>
        <translation>Előbb írjon be egy fájlnevet.</translation>
    </message>
    <message>
        <source>A file name cannot contain &quot;/&quot;: files are saved in the working folder.</source>
        <translation>A fájlnév nem tartalmazhat „/” jelet: a fájlok a munkamappába kerülnek.</translation>
    </message>
    <message>
        <source>There is no default printer.</source>
        <translation>Nincs alapértelmezett nyomtató.</translation>
    </message>
    <message>
        <source>SAATONES.DAT file read error!</source>
        <translation>SAATONES.DAT fájlolvasási hiba!</translation>
    </message>
    <message>
        <source>holds no bytes</source>
        <translation>üres</translation>
    </message>
    <message>
        <source>a link or a file</source>
        <translation>hivatkozás vagy fájl</translation>
    </message>
    <message>
        <source>load.wav is not a regular file: started without an input tape</source>
        <translation>A load.wav nem közönséges fájl: bemenő szalag nélkül indult</translation>
    </message>
    <message>
        <source>Precomp error</source>
        <translation>Előfordítási hiba</translation>
    </message>
    <message>
        <source>A source of 16 MB (16777216 bytes) or more cannot be assembled.</source>
        <translation>16 MB (16777216 bájt) vagy nagyobb forrás nem fordítható le.</translation>
    </message>
    <message>
        <source>Poke: the address must be 0 to 65535.</source>
        <translation>Poke: a cím 0 és 65535 között lehet.</translation>
    </message>
    <message>
        <source>Poke: the value must be 0 to 255.</source>
        <translation>Poke: az érték 0 és 255 között lehet.</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Szünet</translation>
    </message>
    <message>
        <source>Unload</source>
        <translation>Eltávolítás</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Error %1 (%2): %3</source>
        <translation>Hiba %1 (%2): %3</translation>
    </message>
    <message>
        <source>%1
LUMIDRAX --user-folder starts with the self-test firmware.</source>
        <translation>%1
A LUMIDRAX --user-folder az önteszt-firmware-rel indul.</translation>
    </message>
    <message>
        <source>%1 could not be read: it is 16 MB or more.</source>
        <translation>%1: nem sikerült beolvasni, mert 16 MB vagy nagyobb.</translation>
    </message>
    <message>
        <source>%1 is neither UTF-8 nor code page 1250 text.</source>
        <translation>%1: nem UTF-8 és nem is 1250-es kódlapú szöveg.</translation>
    </message>
    <message>
        <source>Typing: %1</source>
        <translation>Gépelés: %1</translation>
    </message>
    <message>
        <source>%1 character left out (typed only with AltGr, or not at all)</source>
        <translation>%1 karakter kimaradt (csak AltGr-rel gépelhető, vagy sehogy)</translation>
    </message>
    <message>
        <source>%1 characters left out (typed only with AltGr, or not at all)</source>
        <translation>%1 karakter kimaradt (csak AltGr-rel gépelhető, vagy sehogy)</translation>
    </message>
    <message>
        <source>Typing %1 / %2</source>
        <translation>Gépelés %1 / %2</translation>
    </message>
    <message>
        <source>Slot %1 is empty: there is no %2 in the working folder.</source>
        <translation>A(z) %1. mentési hely üres: a munkamappában nincs %2.</translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation>%1: %2. sor: %3</translation>
    </message>
    <message>
        <source>not BUTTON = KEY: %1</source>
        <translation>nem GOMB = BILLENTYŰ alakú: %1</translation>
    </message>
    <message>
        <source>unknown button %1</source>
        <translation>ismeretlen gomb: %1</translation>
    </message>
    <message>
        <source>%1 is not a key of the TVC&apos;s keyboard</source>
        <translation>%1 nem a TVC billentyűzetének billentyűje</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>Nem olvasható: %1</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>Nem írható: %1</translation>
    </message>
    <message>
        <source>%1: %2 symbols read</source>
        <translation>%1: %2 szimbólum beolvasva</translation>
    </message>
    <message>
        <source>%1: cannot be read</source>
        <translation>%1: nem olvasható</translation>
    </message>
    <message>
        <source>%1: larger than 16 MB, not a symbol file</source>
        <translation>%1: nagyobb 16 MB-nál, nem szimbólumfájl</translation>
    </message>
    <message>
        <source>%1 line %2: %3</source>
        <translation>%1 %2. sor: %3</translation>
    </message>
    <message>
        <source>the value %1 is no number</source>
        <translation>a(z) %1 érték nem szám</translation>
    </message>
    <message>
        <source>the value %1 is above FFFFh</source>
        <translation>a(z) %1 érték nagyobb FFFFh-nál</translation>
    </message>
    <message>
        <source>%1 is %2h already, here %3h</source>
        <translation>%1 már %2h, itt %3h</translation>
    </message>
    <message>
        <source>Unable to set timeouts for port %1 Error: %2</source>
        <translation>A(z) %1 port időkorlátjai nem állíthatók be. Hiba: %2</translation>
    </message>
    <message>
        <source>Unable to build Comm DCB %1 Error: %2</source>
        <translation>A(z) %1 Comm DCB nem építhető fel. Hiba: %2</translation>
    </message>
    <message>
        <source>Unable to set Comm DCB %1 Error: %2</source>
        <translation>A(z) %1 Comm DCB nem állítható be. Hiba: %2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>nem közönséges fájl</translation>
    </message>
    <message>
        <source>not a symbol line &quot;NAME EQU VALUE&quot;</source>
        <translation>nem „NÉV EQU ÉRTÉK” alakú szimbólumsor</translation>
    </message>
</context>
<context>
    <name>PrinterWindow</name>
    <message>
        <source>Printer</source>
        <translation>Nyomtató</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
</context>
<context>
    <name>SaaCardWindow</name>
    <message>
        <source>Manual setup</source>
        <translation>Kézi beállítás</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>KILÉPÉS</translation>
    </message>
    <message>
        <source>FREQ %1 Registers</source>
        <translation>FREKV %1 regiszterek</translation>
    </message>
    <message>
        <source>Octave</source>
        <translation>Oktáv</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>Frekv</translation>
    </message>
    <message>
        <source>Mixer %1</source>
        <translation>Keverő %1</translation>
    </message>
    <message>
        <source>Enable Freq</source>
        <translation>Frekvencia be</translation>
    </message>
    <message>
        <source>Enable Noise</source>
        <translation>Zaj be</translation>
    </message>
    <message>
        <source>Noise %1</source>
        <translation>Zaj %1</translation>
    </message>
    <message>
        <source>Envelope %1</source>
        <translation>Burkoló %1</translation>
    </message>
    <message>
        <source>Enable envelope</source>
        <translation>Burkoló be</translation>
    </message>
    <message>
        <source>External clock</source>
        <translation>Külső órajel</translation>
    </message>
    <message>
        <source>3 Bit</source>
        <translation>3 bit</translation>
    </message>
    <message>
        <source>Inverse R</source>
        <translation>Inverz R</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Típus:</translation>
    </message>
    <message>
        <source>All out enable</source>
        <translation>Minden kimenet be</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Felvétel</translation>
    </message>
</context>
<context>
    <name>SerialBufferBox</name>
    <message>
        <source>Buffer out:</source>
        <translation>Kimenő puffer:</translation>
    </message>
    <message>
        <source>Buffer in: </source>
        <translation>Bejövő puffer: </translation>
    </message>
</context>
<context>
    <name>SerialWindow</name>
    <message>
        <source>Serial Port</source>
        <translation>Soros port</translation>
    </message>
</context>
<context>
    <name>StatusBarView</name>
    <message>
        <source>Tape</source>
        <translation>Magnó</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>Lemez</translation>
    </message>
</context>
<context>
    <name>TapeWindow</name>
    <message>
        <source>TAPE</source>
        <translation>MAGNÓ</translation>
    </message>
</context>
<context>
    <name>UartWindow</name>
    <message>
        <source>TX buff</source>
        <translation>TX puffer</translation>
    </message>
    <message>
        <source>RX buff</source>
        <translation>RX puffer</translation>
    </message>
</context>
<context>
    <name>Z80MonitorWindow</name>
    <message>
        <source>Run</source>
        <translation>Futtatás</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Állj</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Léptetés</translation>
    </message>
    <message>
        <source>Clock cycles counter</source>
        <translation>Órajelciklus-számláló</translation>
    </message>
    <message>
        <source>Instructions counter</source>
        <translation>Utasításszámláló</translation>
    </message>
    <message>
        <source>16-bit registers</source>
        <translation>16 bites regiszterek</translation>
    </message>
    <message>
        <source>Special registers</source>
        <translation>Speciális regiszterek</translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <source>Interrupt Control</source>
        <translation>Megszakításvezérlés</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Utasítások</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Hibakeresés</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Cím</translation>
    </message>
    <message>
        <source>Instcount</source>
        <translation>Utasításszám</translation>
    </message>
    <message>
        <source>Poke</source>
        <translation>Poke</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Keret</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Képernyő</translation>
    </message>
    <message>
        <source>Symbols...</source>
        <translation>Szimbólumok...</translation>
    </message>
    <message>
        <source>Symbols</source>
        <translation>Szimbólumok</translation>
    </message>
    <message>
        <source>Symbol files (*.sym);;All files (*)</source>
        <translation>Szimbólumfájlok (*.sym);;Minden fájl (*)</translation>
    </message>
</context>
</TS>
