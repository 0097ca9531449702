<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs">
<context>
    <name>Cli</name>
    <message>
        <source>%1 (nepodporovaný)</source>
        <translation>%1 (unsupported)</translation>
    </message>
    <message>
        <source>název: %1
sériové číslo: %2
firmware: %3
čip: %4
ovladač: %5
knihovna: %6
</source>
        <translation>name: %1
serial: %2
firmware: %3
chip: %4
driver: %5
library: %6
</translation>
    </message>
    <message>
        <source>hardware RC Kolvex &quot;%1&quot; nepodporuje žádná stránka tohoto programu: config read a write, presets read a write, eeprom read a write i firmware upload modul odmítnou (ERROR#30)</source>
        <translation>no page of this program supports RC Kolvex hardware &quot;%1&quot;: config read and write, presets read and write, eeprom read and write and firmware upload refuse it (ERROR#30)</translation>
    </message>
    <message>
        <source>verze firmware &quot;%1&quot; není číslo verze; porovnávala se znak po znaku, takže modul odmítne každá operace kromě firmware upload (ERROR#34)</source>
        <translation>the firmware version &quot;%1&quot; is no version number; it was compared character by character, so every operation but firmware upload refuses it (ERROR#34)</translation>
    </message>
    <message>
        <source>verze firmware &quot;%1&quot; není číslo verze; porovnávala se znak po znaku, takže modul odmítne každá operace kromě identify (ERROR#34); firmware upload ho odmítne také (ERROR#30)</source>
        <translation>the firmware version &quot;%1&quot; is no version number; it was compared character by character, so every operation but identify refuses it (ERROR#34); firmware upload refuses it too (ERROR#30)</translation>
    </message>
    <message>
        <source>verze firmware &quot;%1&quot; není číslo verze; porovnávala se znak po znaku, takže platí za firmware nižší než %2: config read, presets read, eeprom read a --verify modul odmítnou (ERROR#31) a config write vezme jen klíče krátkého rámce</source>
        <translation>the firmware version &quot;%1&quot; is no version number; it was compared character by character, so it counts as firmware below %2: config read, presets read, eeprom read and --verify refuse it (ERROR#31), and config write takes only the keys of the short frame</translation>
    </message>
    <message>
        <source>verze firmware &quot;%1&quot; není číslo verze; porovnávala se znak po znaku, takže platí za podporovaný firmware: žádná operace modul neodmítne</source>
        <translation>the firmware version &quot;%1&quot; is no version number; it was compared character by character, so it counts as supported firmware: no operation refuses it</translation>
    </message>
    <message>
        <source>verze firmware &quot;%1&quot; není číslo verze; porovnávala se znak po znaku, takže platí za podporovaný firmware: žádná operace kromě firmware upload modul neodmítne (ERROR#30)</source>
        <translation>the firmware version &quot;%1&quot; is no version number; it was compared character by character, so it counts as supported firmware: no operation refuses it but firmware upload (ERROR#30)</translation>
    </message>
    <message>
        <source>--out %1 je složka; zadejte název souboru zprávy</source>
        <translation>--out %1 is a folder; give the report&apos;s file name</translation>
    </message>
    <message>
        <source>%1; zpráva nebyla uložena</source>
        <translation>%1; no report was saved</translation>
    </message>
    <message>
        <source>%1 zůstal, jak byl; zpráva nebyla uložena</source>
        <translation>%1 was left as it is; no report was saved</translation>
    </message>
    <message>
        <source>zpráva: %1
</source>
        <translation>report: %1
</translation>
    </message>
    <message>
        <source>Použití vypíše kolvex --help.
</source>
        <translation>kolvex --help shows the usage.
</translation>
    </message>
    <message>
        <source>--demo očekává HW/FW, například 4.0/2.5 nebo 3.0/5.1, ne &quot;%1&quot;</source>
        <translation>--demo expects HW/FW such as 4.0/2.5 or 3.0/5.1, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>  --driver NÁZEV       d2xx, serial nebo demo (výchozí: d2xx, kde se načte jeho knihovna)
  --port ZAŘÍZENÍ      tty sériového ovladače; poslouží jakékoli tty
  --set Klíč=Hodnota   hodnota podle klíče nastavení (config write, presets write)
  --out SOUBOR         presets read: uloží také soubor předvoleb (.rXX); eeprom read: uloží
                       také soubor EEPROM (.eXX); report: soubor zprávy
  --effect NÁZEV       presets write: předvolený efekt generace modulu
  --verify             config write, presets write, eeprom write: modul znovu vyčte
                       a porovná
  --yes, -y            odpoví Ano na každou otázku; bez ní se otázka položí na terminálu
                       a bez terminálu příkaz zastaví
  --trace              vypíše každý rámec a odpověď s časem na standardní chybový výstup
  --json               vypíše jeden objekt JSON za každý výsledek na standardní výstup;
                       podle jazyka se mění jen jeho message a notes
  --lang cs|en         jazyk zpráv a této nápovědy (jinak KOLVEX_LANG, jinak jazyk systému:
                       čeština pro češtinu, slovenštinu a prostředí bez jazyka, jinak angličtina)
  --version            vypíše verzi
  --help, -h           vypíše tuto nápovědu
proměnné prostředí:
  KOLVEX_D2XX_LIBRARY  knihovna ovladače D2XX, která se načte místo libftd2xx.so
  KOLVEX_SERIAL_PORT   tty sériového ovladače, jako --port
  KOLVEX_LANG          jazyk, cs nebo en, jako --lang
Výsledky jdou na standardní výstup, zprávy a chyby na standardní chybový výstup.
návratový kód: 0 úspěch, 20..34 kód výsledku chybové zprávy, 64 chyba použití, vstupní
             soubor, který nelze použít, nebo otázka zodpovězená Ne, 65 zpětné čtení se
             liší, 66 otázka bez odpovědi, 69 žádný použitelný převodník ani knihovna
             ovladače, 74 výstup nebo stav modulu nezapsán, 130 nahrávání firmware
             přerušené klávesami Ctrl-C
</source>
        <translation>  --driver NAME        d2xx, serial or demo (default: d2xx where its library loads)
  --port DEVICE        the serial driver&apos;s tty; any tty works
  --set Key=Value      a value by its settings key (config write, presets write)
  --out FILE           presets read: also save a preset file (.rXX); eeprom read: also
                       save a dump file (.eXX); report: the report&apos;s file
  --effect NAME        presets write: a predefined effect of the module&apos;s generation
  --verify             config write, presets write, eeprom write: read the module back
                       and compare
  --yes, -y            answer Yes to every question; without it a question is asked on
                       the terminal, and without a terminal it stops the command
  --trace              print every frame and reply with its time on standard error
  --json               print one JSON object for every outcome on standard output; only
                       its message and notes follow the language
  --lang cs|en         the language of the messages and of this help (else KOLVEX_LANG, else
                       the system&apos;s: Czech for Czech, Slovak or none, English for any other)
  --version            print the version
  --help, -h           print this help
environment:
  KOLVEX_D2XX_LIBRARY  the D2XX driver library to load instead of libftd2xx.so
  KOLVEX_SERIAL_PORT   the serial driver&apos;s tty, as --port
  KOLVEX_LANG          the language, cs or en, as --lang
Results go to standard output, messages and errors to standard error.
exit status: 0 success, 20..34 the result code of an error message, 64 usage error, an
             input file that cannot be used or a question answered No, 65 read-back
             differs, 66 a question without an answer, 69 no usable converter or driver
             library, 74 output or module state not written, 130 a firmware upload broken
             off by Ctrl-C
</translation>
    </message>
    <message>
        <source>%1 nebere žádnou hodnotu</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>--out potřebuje název souboru</source>
        <translation>--out needs a file name</translation>
    </message>
    <message>
        <source>--effect potřebuje název efektu</source>
        <translation>--effect needs the name of an effect</translation>
    </message>
    <message>
        <source>--demo-fault potřebuje název poruchy, například silent</source>
        <translation>--demo-fault needs the name of a fault, such as silent</translation>
    </message>
    <message>
        <source>--demo-fault: %1 (poruchy vypíše kolvex --help)</source>
        <translation>--demo-fault: %1 (kolvex --help lists the faults)</translation>
    </message>
    <message>
        <source>--demo-state potřebuje název souboru</source>
        <translation>--demo-state needs a file name</translation>
    </message>
    <message>
        <source>--driver potřebuje jednu z hodnot d2xx, serial, demo</source>
        <translation>--driver needs one of d2xx, serial, demo</translation>
    </message>
    <message>
        <source>neznámý ovladač &quot;%1&quot;: použijte d2xx, serial nebo demo</source>
        <translation>unknown driver &quot;%1&quot;: use d2xx, serial or demo</translation>
    </message>
    <message>
        <source>--port potřebuje zařízení, například /dev/ttyUSB0</source>
        <translation>--port needs a device such as /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>--set potřebuje Klíč=Hodnota</source>
        <translation>--set needs Key=Value</translation>
    </message>
    <message>
        <source>neznámá volba %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>nečekaný argument &quot;%1&quot; za kolvex %2</source>
        <translation>unexpected argument &quot;%1&quot; after kolvex %2</translation>
    </message>
    <message>
        <source>nebyl zadán žádný příkaz</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>kolvex %1 potřebuje podpříkaz: %2</source>
        <translation>kolvex %1 needs a subcommand: %2</translation>
    </message>
    <message>
        <source>neznámý příkaz &quot;%1&quot;; kolvex %2 zná %3</source>
        <translation>unknown command &quot;%1&quot;; kolvex %2 takes %3</translation>
    </message>
    <message>
        <source>neznámý příkaz &quot;%1&quot;</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--set patří jen k config write a presets write</source>
        <translation>--set is only for config write and presets write</translation>
    </message>
    <message>
        <source>--out patří jen k presets read, eeprom read a report</source>
        <translation>--out is only for presets read, eeprom read and report</translation>
    </message>
    <message>
        <source>--effect patří jen k presets write</source>
        <translation>--effect is only for presets write</translation>
    </message>
    <message>
        <source>--verify patří jen k config write, presets write a eeprom write</source>
        <translation>--verify is only for config write, presets write and eeprom write</translation>
    </message>
    <message>
        <source>eeprom write potřebuje soubor EEPROM (.e30, .e40 nebo .e50)</source>
        <translation>eeprom write needs an EEPROM dump file (.e30, .e40 or .e50)</translation>
    </message>
    <message>
        <source>firmware %1 potřebuje soubor s firmware (.bin)</source>
        <translation>firmware %1 needs a firmware file (.bin)</translation>
    </message>
    <message>
        <source>presets write potřebuje soubor předvoleb, --effect nebo --set Klíč=Hodnota</source>
        <translation>presets write needs a preset file, --effect or --set Key=Value</translation>
    </message>
    <message>
        <source>presets show potřebuje soubor předvoleb</source>
        <translation>presets show needs a preset file</translation>
    </message>
    <message>
        <source>config write potřebuje soubor nastavení nebo --set Klíč=Hodnota</source>
        <translation>config write needs a settings file or --set Key=Value</translation>
    </message>
    <message>
        <source>--demo, --demo-state a --demo-fault používají virtuální převodník; nejdou dohromady s --driver %1</source>
        <translation>--demo, --demo-state and --demo-fault use the virtual converter; they cannot go with --driver %1</translation>
    </message>
    <message>
        <source>--port určuje tty pro sériový ovladač; nejde dohromady s --driver d2xx</source>
        <translation>--port names a tty for the serial driver; it cannot go with --driver d2xx</translation>
    </message>
    <message>
        <source>--port určuje tty pro sériový ovladač; nejde dohromady s virtuálním převodníkem</source>
        <translation>--port names a tty for the serial driver; it cannot go with the virtual converter</translation>
    </message>
    <message>
        <source>poznámka: %1</source>
        <translation>note: %1</translation>
    </message>
    <message>
        <source>výsledek nešlo zapsat na standardní výstup</source>
        <translation>the result could not be written to standard output</translation>
    </message>
    <message>
        <source>Chyba</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informace</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Potvrzení</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Zpráva</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>3.0, v4.0 nebo v5.0</source>
        <translation>3.0, v4.0 or v5.0</translation>
    </message>
    <message>
        <source>Ano (--yes)
</source>
        <translation>Yes (--yes)
</translation>
    </message>
    <message>
        <source>Ano / Ne [a/N]: </source>
        <translation>Yes / No [y/N]: </translation>
    </message>
    <message>
        <source>Odpovězte a (Ano) nebo n (Ne).
</source>
        <translation>Answer y (Yes) or n (No).
</translation>
    </message>
    <message>
        <source>tato otázka potřebuje odpověď: spusťte příkaz na terminálu, nebo zadejte --yes</source>
        <translation>this question needs an answer: run the command on a terminal or give --yes</translation>
    </message>
    <message>
        <source>stav modulu nelze uložit: %1</source>
        <translation>the module state cannot be saved: %1</translation>
    </message>
    <message>
        <source>Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!</source>
        <translation>The KX_USBLNK converter was not found on any USB port !!!</translation>
    </message>
    <message>
        <source>firmware převodníku %1 není podporován</source>
        <translation>the converter&apos;s firmware %1 is not supported</translation>
    </message>
    <message>
        <source>linku převodníku se nepodařilo nastavit</source>
        <translation>the converter&apos;s line could not be set up</translation>
    </message>
    <message>
        <source>, virtuální převodník a modul HW %1 FW %2</source>
        <translation>, virtual converter and module HW %1 FW %2</translation>
    </message>
    <message>
        <source>, poruchy:</source>
        <translation>, faults:</translation>
    </message>
    <message>
        <source>z %1 se nevrátilo nic, ani ozvěna odeslaného: převodník vrací každý bajt, takže to není převodník KX_USBLNK, nebo byl odpojen</source>
        <translation>nothing came back from %1, not even the echo of what was sent: the converter echoes every byte, so this is no KX_USBLNK converter, or it went away</translation>
    </message>
    <message>
        <source>stav modulu se nepodařilo uložit: %1</source>
        <translation>the module state could not be saved: %1</translation>
    </message>
    <message>
        <source>%1 nebo %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>soubor nastavení %1</source>
        <translation>the settings file %1</translation>
    </message>
    <message>
        <source>hodnota %1 klíče %2 (%3) je mimo jeho rozsah %4</source>
        <translation>the value %1 of %2 (%3) is outside its range %4</translation>
    </message>
    <message>
        <source>%1 na v%2</source>
        <translation>%1 on v%2</translation>
    </message>
    <message>
        <source>klíč %1 na modulech RC Kolvex v%2 neexistuje</source>
        <translation>the key %1 does not exist on RC Kolvex v%2 modules</translation>
    </message>
    <message>
        <source>klíče %1 na modulech RC Kolvex v%2 neexistují</source>
        <translation>the keys %1 do not exist on RC Kolvex v%2 modules</translation>
    </message>
    <message>
        <source>soubor nastavení %1 neexistuje</source>
        <translation>the settings file %1 does not exist</translation>
    </message>
    <message>
        <source>soubor nastavení nelze použít: %1</source>
        <translation>the settings file cannot be used: %1</translation>
    </message>
    <message>
        <source>soubor nastavení %1 nemá oddíl %2 (má %3)</source>
        <translation>the settings file %1 has no %2 section (it has %3)</translation>
    </message>
    <message>
        <source>soubor nastavení %1 nemá oddíl %2 (je prázdný)</source>
        <translation>the settings file %1 has no %2 section (it is empty)</translation>
    </message>
    <message>
        <source>soubor nastavení %1 nemá oddíl %2</source>
        <translation>the settings file %1 has no %2 section</translation>
    </message>
    <message>
        <source>oddíl %1 souboru nastavení %2 neobsahuje žádný klíč</source>
        <translation>the %1 section of the settings file %2 names no key</translation>
    </message>
    <message>
        <source>soubor nastavení %1 má v oddílu %2 neznámý klíč %3; známé klíče: %4</source>
        <translation>the settings file %1 has the unknown key %3 in %2; known keys: %4</translation>
    </message>
    <message>
        <source>soubor nastavení %1 uvádí v oddílu %2 klíč %3 dvakrát</source>
        <translation>the settings file %1 gives %3 twice in %2</translation>
    </message>
    <message>
        <source>soubor nastavení %1: hodnota %2 musí být celé číslo, ne &quot;%3&quot;</source>
        <translation>the settings file %1: the value of %2 must be a whole number, not &quot;%3&quot;</translation>
    </message>
    <message>
        <source>modul má na adrese %2 pro %3 bajt %1, kterému neodpovídá žádná jeho hodnota; vypsáno jako %4, což config write odmítne, dokud se hodnota nezadá</source>
        <translation>the module holds %1 at address %2 for %3, which no value of it stands for; shown as %4, which config write refuses until a value is given</translation>
    </message>
    <message>
        <source>modul má na adrese %2 pro %3 bajt %1, kterému neodpovídá žádná jeho hodnota; vypsáno jako %4, nejbližší hodnota ovládacího prvku</source>
        <translation>the module holds %1 at address %2 for %3, which no value of it stands for; shown as %4, the nearest the control holds</translation>
    </message>
    <message>
        <source>RC Kolvex v%1 s firmware %2 neukládá %3 (firmware %4 nebo novější ano); vynechte je</source>
        <translation>RC Kolvex v%1 with firmware %2 does not store %3 (firmware %4 or newer does); leave them out</translation>
    </message>
    <message>
        <source>RC Kolvex v%1 s firmware %2 nelze vyčíst, takže z něj nelze nic převzít: zadejte každý klíč, který jeho zápis nese; chybí: %3</source>
        <translation>RC Kolvex v%1 with firmware %2 cannot be read, so nothing can be taken from it: give every key its write carries; missing: %3</translation>
    </message>
    <message>
        <source>--set očekává Klíč=Hodnota, ne &quot;%1&quot;</source>
        <translation>--set expects Key=Value, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>neznámý klíč nastavení %1; známé klíče: %2</source>
        <translation>unknown settings key %1; known keys: %2</translation>
    </message>
    <message>
        <source>hodnota %1 musí být celé číslo, ne &quot;%2&quot;</source>
        <translation>the value of %1 must be a whole number, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1=%2 se uloží jako %3: modul uchovává meze kniplu v krocích po 32 µs</source>
        <translation>%1=%2 is stored as %3: the module keeps stick limits in steps of 32 µs</translation>
    </message>
    <message>
        <source>%1 (%2: modul nemá žádnou jeho položku; zadejte hodnotu pomocí --set %2=...)</source>
        <translation>%1 (%2: the module holds no item of it; give it with --set %2=...)</translation>
    </message>
    <message>
        <source>moduly RC Kolvex v%1 neexistují; použijte 3.0, 4.0 nebo 5.0</source>
        <translation>there are no RC Kolvex v%1 modules; use 3.0, 4.0 or 5.0</translation>
    </message>
    <message>
        <source>  µs, uchovává se v krocích po 32 od %1</source>
        <translation>  µs, kept in steps of 32 from %1</translation>
    </message>
    <message>
        <source>  desetiny voltu</source>
        <translation>  tenths of a volt</translation>
    </message>
    <message>
        <source>  (firmware %1 nebo novější)</source>
        <translation>  (firmware %1 or newer)</translation>
    </message>
    <message>
        <source>%1 je složka; zadejte soubor předvoleb (.r30, .r40 nebo .r50)</source>
        <translation>%1 is a folder; give a preset file (.r30, .r40 or .r50)</translation>
    </message>
    <message>
        <source>(bez volby)</source>
        <translation>(no selection)</translation>
    </message>
    <message>
        <source>RC Kolvex %1, program 0
</source>
        <translation>RC Kolvex %1 program 0
</translation>
    </message>
    <message>
        <source>výstup %1:  %2
</source>
        <translation>output %1:  %2
</translation>
    </message>
    <message>
        <source>TimeAxe=%1 ms na sloupec
</source>
        <translation>TimeAxe=%1 ms per column
</translation>
    </message>
    <message>
        <source>soubor obsahuje %1 z %2 políček; ostatní jsou vypsána jako vypnutá</source>
        <translation>the file holds %1 of %2 cells; the others are shown clear</translation>
    </message>
    <message>
        <source>--out %1 je složka; zadejte název souboru předvoleb</source>
        <translation>--out %1 is a folder; give the preset file&apos;s name</translation>
    </message>
    <message>
        <source>%1 je název souboru předvoleb pro %2, modul je %3; nic nebylo uloženo</source>
        <translation>%1 is a %2 preset file name, the module is %3; nothing was saved</translation>
    </message>
    <message>
        <source>%1 zůstal, jak byl; nic nebylo uloženo</source>
        <translation>%1 was left as it is; nothing was saved</translation>
    </message>
    <message>
        <source>nic nebylo uloženo</source>
        <translation>nothing was saved</translation>
    </message>
    <message>
        <source>uloženo do %1</source>
        <translation>saved %1</translation>
    </message>
    <message>
        <source>%1 Nic nebylo zapsáno.</source>
        <translation>%1 Nothing was written.</translation>
    </message>
    <message>
        <source>nic nebylo zapsáno</source>
        <translation>nothing was written</translation>
    </message>
    <message>
        <source>hodnota %1 musí být 0 nebo 1</source>
        <translation>the value of %1 must be 0 or 1</translation>
    </message>
    <message>
        <source>neznámý klíč Presets %1; známé klíče: ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max</source>
        <translation>unknown Presets key %1; known keys: ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max</translation>
    </message>
    <message>
        <source>%1..%2 v krocích po %3</source>
        <translation>%1..%2 in steps of %3</translation>
    </message>
    <message>
        <source>%1 (soubor obsahuje předvolby pro %2, modul je %3)</source>
        <translation>%1 (the file holds %2 presets, the module is %3)</translation>
    </message>
    <message>
        <source>neznámý efekt &quot;%1&quot;; efekty pro %2 jsou:%3</source>
        <translation>unknown effect &quot;%1&quot;; the effects of %2 are:%3</translation>
    </message>
    <message>
        <source>ChB%1 na %2 neexistuje (ChB1..ChB%3)</source>
        <translation>ChB%1 does not exist on %2 (ChB1..ChB%3)</translation>
    </message>
    <message>
        <source>hodnota %1 klíče %2 neleží na kroku %3%4 (%5)</source>
        <translation>the value %1 of %2 is not on the %3%4 step (%5)</translation>
    </message>
    <message>
        <source>hodnota %1 klíče %2 je mimo jeho rozsah</source>
        <translation>the value %1 of %2 is outside its range</translation>
    </message>
    <message>
        <source>hodnota %1 klíče %2 je mimo jeho rozsah %3 na %4</source>
        <translation>the value %1 of %2 is outside its range %3 on %4</translation>
    </message>
    <message>
        <source>PWM, PWM_Min a PWM_Max existují jen na v4.0</source>
        <translation>PWM, PWM_Min and PWM_Max exist only on v4.0</translation>
    </message>
    <message>
        <source>PWM_Min %1 musí zůstat aspoň o 10 pod PWM_Max %2</source>
        <translation>PWM_Min %1 must stay at least 10 below PWM_Max %2</translation>
    </message>
    <message>
        <source>--out %1 je složka; zadejte název souboru EEPROM</source>
        <translation>--out %1 is a folder; give the dump file&apos;s name</translation>
    </message>
    <message>
        <source>značka datové oblasti (adresy 2E a 2F) je poškozená a nebyla opravena</source>
        <translation>the data area&apos;s marker (addresses 2E and 2F) is damaged and was not repaired</translation>
    </message>
    <message>
        <source>značka datové oblasti je poškozená a nebyla opravena; nic nebylo uloženo (--yes ji opraví)</source>
        <translation>the data area&apos;s marker is damaged and was not repaired; nothing was saved (--yes repairs it)</translation>
    </message>
    <message>
        <source>%1 je název souboru EEPROM pro %2, modul je %3; nic nebylo uloženo</source>
        <translation>%1 is a %2 EEPROM dump name, the module is %3; nothing was saved</translation>
    </message>
    <message>
        <source>%1: název souboru EEPROM končí na .e30, .e40 nebo .e50, což určuje generaci modulu, do kterého se zapíše</source>
        <translation>%1: an EEPROM dump&apos;s name ends in .e30, .e40 or .e50, which names the module generation it is written to</translation>
    </message>
    <message>
        <source>%1 je složka; zadejte soubor EEPROM</source>
        <translation>%1 is a folder; give an EEPROM dump file</translation>
    </message>
    <message>
        <source>verze: %1
velikost: %2 bajtů
bloky: %3
</source>
        <translation>version: %1
size: %2 bytes
blocks: %3
</translation>
    </message>
    <message>
        <source>na varování padla odpověď Ne; nic nebylo odesláno</source>
        <translation>the warning was answered No; nothing was sent</translation>
    </message>
    <message>
        <source>časový limit čtení převodníku se nepodařilo nastavit; nic nebylo odesláno</source>
        <translation>the converter&apos;s read time-out could not be set; nothing was sent</translation>
    </message>
    <message>
        <source>[%1] %2/%3 b  %4 %  blok %5/%6  zbývá %7</source>
        <translation>[%1] %2/%3 b  %4 %  block %5/%6  %7 left</translation>
    </message>
    <message>
        <source>nahrávání firmware: %1 %, %2 z %3 bajtů, blok %4 z %5
</source>
        <translation>firmware upload: %1 %, %2 of %3 bytes, block %4 of %5
</translation>
    </message>
    <message>
        <source>--verify nelze dodržet: RC Kolvex v%1 s firmware %2 nelze zpětně vyčíst (firmware %3 nebo novější ano); nic nebylo zapsáno</source>
        <translation>--verify cannot be kept: RC Kolvex v%1 with firmware %2 cannot be read back (firmware %3 or newer can); nothing was written</translation>
    </message>
    <message>
        <source>modul zápis potvrdil, ale zpětné čtení selhalo s kódem výsledku %1</source>
        <translation>the module confirmed the write, but reading it back failed with result code %1</translation>
    </message>
    <message>
        <source>
  adresa %1: odesláno %2, zpět nevyčteno</source>
        <translation>
  address %1: sent %2, not read back</translation>
    </message>
    <message>
        <source>
  adresa %1: odesláno %2, zpět vyčteno %3</source>
        <translation>
  address %1: sent %2, read back %3</translation>
    </message>
    <message>
        <source>modul zápis potvrdil, ale zpět vyčte něco jiného:%1</source>
        <translation>the module confirmed the write, but reads back otherwise:%1</translation>
    </message>
    <message>
        <source>použití: kolvex [volby] &lt;příkaz&gt;
příkazy:
  find                 ukáže převodník KX_USBLNK, nebo proč žádný nelze použít
  identify             identifikuje připojený modul RC Kolvex
  config read          vypíše konfiguraci modulu jako oddíl souboru nastavení
  config write [SOUBOR]  zapíše konfiguraci ze souboru nastavení a/nebo z dvojic --set;
                       klíče, které nedává ani jedno, se nejprve vyčtou z modulu
  config keys          klíče nastavení každé generace s jejich hodnotami
  presets read [--out SOUBOR.rXX]
                       vypíše program 0 modulu a uloží ho také jako soubor předvoleb
  presets write [SOUBOR.rXX] [--effect NÁZEV] [--set Klíč=Hodnota]...
                       zapíše program 0 ze souboru předvoleb, z efektu a/nebo z klíčů
                       Presets (ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max); co nedá
                       žádné z nich, se nejprve vyčte z modulu
  presets show SOUBOR.rXX  vypíše soubor předvoleb bez modulu
  report [--out SOUBOR]  identifikuje modul a uloží zprávu pro podporu: verze programu
                       a systému, ovladač, převodník, modul a každý rámec a odpověď
                       (výchozí soubor kolvex-report-YYYYMMDD-HHMMSS.txt)
  explain KÓD          vypíše heslo příručky k chybě: 21, ERROR#21, D2XX 4 nebo FT_IO_ERROR
  eeprom read [--out SOUBOR.eXX]
                       vypíše EEPROM modulu jako šestnáctkovou tabulku 16 x 16 a uloží
                       ji také jako soubor EEPROM
  eeprom write SOUBOR.eXX [--verify]
                       zapíše adresy 1..47 ze souboru EEPROM; jeho přípona určuje
                       generaci modulu
  firmware info SOUBOR.bin
                       verze, velikost a bloky obrazu firmware pro moduly v4.0
  firmware upload SOUBOR.bin
                       nahraje obraz firmware do modulu v4.0 (nejprve se zeptá; Ctrl-C
                       přeruší přenos mezi bloky)
volby (každá, která bere hodnotu, ji bere také jako --volba=HODNOTA):
  --demo [HW/FW]       použije virtuální převodník a modul (výchozí 4.0/2.5)
  --demo-state SOUBOR  uchová EEPROM virtuálního modulu v souboru EEPROM
  --demo-fault NÁZEV   virtuální modul předvede poruchu (opakovatelné; zapne --demo):
</source>
        <translation>usage: kolvex [options] &lt;command&gt;
commands:
  find                 show the KX_USBLNK converter, or why none is usable
  identify             identify the connected RC Kolvex module
  config read          print the module&apos;s configuration as a settings-file section
  config write [FILE]  write the configuration from a settings file and/or --set pairs;
                       keys given by neither are read from the module first
  config keys          the settings keys of each generation with their values
  presets read [--out FILE.rXX]
                       print the module&apos;s program 0, and save it as a preset file
  presets write [FILE.rXX] [--effect NAME] [--set Key=Value]...
                       write program 0 from a preset file, an effect and/or Presets keys
                       (ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max); what none of them
                       gives is read from the module first
  presets show FILE.rXX  print a preset file without a module
  report [--out FILE]  identify the module and save a support report: the program&apos;s and
                       the system&apos;s versions, the driver, the converter, the module and
                       every frame and reply (default file kolvex-report-YYYYMMDD-HHMMSS.txt)
  explain CODE         print the guide&apos;s entry for an error: 21, ERROR#21, D2XX 4 or FT_IO_ERROR
  eeprom read [--out FILE.eXX]
                       print the module&apos;s EEPROM as a 16 x 16 hex table, and save it as a
                       dump file
  eeprom write FILE.eXX [--verify]
                       write addresses 1..47 of a dump file; its extension names the
                       module generation
  firmware info FILE.bin
                       the version, size and blocks of a v4.0 firmware image
  firmware upload FILE.bin
                       upload a firmware image to a v4.0 module (asks first; Ctrl-C breaks
                       the transfer off between blocks)
options (each that takes a value also takes it as --option=VALUE):
  --demo [HW/FW]       use the virtual converter and module (default 4.0/2.5)
  --demo-state FILE    keep the virtual module&apos;s EEPROM in a dump file
  --demo-fault NAME    the virtual module shows a fault (repeatable; implies --demo):
</translation>
    </message>
    <message>
        <source>explain potřebuje kód; známé kódy: %1</source>
        <translation>explain needs a code; the known codes: %1</translation>
    </message>
    <message>
        <source>neznámý kód &quot;%1&quot;; známé kódy: %2</source>
        <translation>unknown code &quot;%1&quot;; the known codes: %2</translation>
    </message>
    <message>
        <source>příručka nemá heslo %1</source>
        <translation>the guide has no entry for %1</translation>
    </message>
    <message>
        <source>Co znamená:</source>
        <translation>What it means:</translation>
    </message>
    <message>
        <source>Možné příčiny:</source>
        <translation>Likely causes:</translation>
    </message>
    <message>
        <source>Co dělat:</source>
        <translation>What to do:</translation>
    </message>
    <message>
        <source>Kdy poslat zprávu pro podporu:</source>
        <translation>When to send a support report:</translation>
    </message>
    <message>
        <source>nahrávání firmware bylo přerušeno (%3) po %1 z %2 bajtů; modul nemá úplný firmware, dokud se znovu nenahraje</source>
        <translation>the firmware upload was broken off (%3) after %1 of %2 bytes; the module holds no complete firmware until it is uploaded again</translation>
    </message>
    <message>
        <source>převodník po dokončené operaci přestal odpovídat (modul ji už potvrdil): %1</source>
        <translation>the converter stopped answering after the operation was done (the module had confirmed it): %1</translation>
    </message>
    <message>
        <source>%1; nic nebylo přečteno ani uloženo</source>
        <translation>%1; nothing was read or saved</translation>
    </message>
    <message>
        <source>hodnota %1 klíče %2 (%3) je mimo jeho rozsah; rozsahy vypíše kolvex config keys</source>
        <translation>the value %1 of %2 (%3) is outside its range; kolvex config keys lists the ranges</translation>
    </message>
    <message>
        <source>--set uvádí klíč %1 dvakrát</source>
        <translation>--set names the key %1 twice</translation>
    </message>
    <message>
        <source>%1 má příponu předvoleb pro %2, ale jeho obsah je předvolby pro %3; vypsán je jako %3</source>
        <translation>%1 has the preset extension of %2, but it holds presets for %3; it is shown as %3</translation>
    </message>
    <message>
        <source>na otázku padla odpověď Ne, nic nebylo zapsáno: %1 (--yes na ni odpoví Ano)</source>
        <translation>the question was answered No, nothing was written: %1 (--yes answers it Yes)</translation>
    </message>
    <message>
        <source>soubor %1 obsahuje %2 z %3 políček; ostatní (%4) zůstala, jak je má modul</source>
        <translation>the file %1 holds %2 of %3 cells; the others (%4) stayed as the module has them</translation>
    </message>
    <message>
        <source>opravená tabulka nebyla nikam uložena; uložte ji volbou --out SOUBOR a zapište ji do modulu příkazem eeprom write SOUBOR</source>
        <translation>the repaired table was not saved anywhere; save it with --out FILE and write it to the module with eeprom write FILE</translation>
    </message>
    <message>
        <source>%1; nic nebylo uloženo</source>
        <translation>%1; nothing was saved</translation>
    </message>
    <message>
        <source>modul potvrdil všech %1 bloků, chybí jen odpověď na konec přenosu (EOT); nový firmware v něm už může být: jeho verzi ukáže kolvex identify</source>
        <translation>the module acknowledged all %1 blocks; only the answer to the end of the transfer (EOT) is missing, so the new firmware may already be in it: kolvex identify shows its version</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>--demo chce HW/FW, každé číslice, tečka a číslice (například --demo 4.0/2.5), ne %1</source>
        <translation>--demo wants HW/FW, each a digit, a dot and a digit (for example --demo 4.0/2.5), not %1</translation>
    </message>
    <message>
        <source>--demo-fault potřebuje název poruchy, například silent</source>
        <translation>--demo-fault needs the name of a fault, such as silent</translation>
    </message>
    <message>
        <source>--demo-fault: %1 (poruchy vypíše --help)</source>
        <translation>--demo-fault: %1 (--help lists the faults)</translation>
    </message>
    <message>
        <source>
Konfiguruje moduly RC Kolvex (v3.0, v4.0, v5.0) přes převodník KX_USBLNK.

Volby:
  --demo [HW/FW]     virtuální převodník s modulem hardwarové verze HW a verze firmware FW,
                     obě číslice, tečka a číslice (výchozí 4.0/2.5); také --demo=HW/FW.
                     Argument za --demo je HW/FW, pokud nezačíná &quot;-&quot; a neobsahuje
                     režimové slovo: &quot;--demo tublek&quot; je výchozí modul ve výrobním režimu.
                     Demo má soubory nastavení ve vlastní složce &quot;demo&quot; pod obvyklou.
  --demo-fault NÁZEV virtuální modul předvede poruchu (opakovatelné, také
                     --demo-fault=NÁZEV; zapne --demo; aktivní poruchy vypíše stavový
                     řádek):
</source>
        <translation>
Configures RC Kolvex modules (v3.0, v4.0, v5.0) through the KX_USBLNK converter.

Options:
  --demo [HW/FW]     a virtual converter with a module of hardware version HW and firmware
                     version FW, each a digit, a dot and a digit (default 4.0/2.5); also
                     --demo=HW/FW. The argument after --demo is taken as HW/FW unless it
                     starts with &quot;-&quot; or holds a mode word: &quot;--demo tublek&quot; is the default
                     module in production mode. The demo keeps its settings files in a
                     folder of their own, &quot;demo&quot; below the usual one.
  --demo-fault NAME  the virtual module shows a fault (repeatable, also --demo-fault=NAME;
                     implies --demo; the status bar lists the active ones):
</translation>
    </message>
    <message>
        <source>použití: kolvex-konfigurator [--demo [HW/FW]] [--demo-fault NÁZEV]... [--lang cs|en] [režimová slova]
</source>
        <translation>usage: kolvex-konfigurator [--demo [HW/FW]] [--demo-fault NAME]... [--lang cs|en] [mode words]
</translation>
    </message>
    <message>
        <source>  --lang cs|en       jazyk programu (jinak KOLVEX_LANG, jinak jazyk systému: čeština pro
                     češtinu, slovenštinu a prostředí bez jazyka, jinak angličtina)
  -h, --help         vypíše tuto nápovědu a skončí
  --version          vypíše verzi programu a skončí

Režimová slova, hledaná v každém parametru bez ohledu na velikost písmen (platí i &quot;xkoptarx&quot;):
  KOPTAR, MELDORX    servisní režim: stránky &quot;Servis&quot;
  GX                 režim firmware: stránka &quot;Firmware&quot; modulu v4.0
  TUBLEK             výrobní režim: tlačítka výchozího nastavení, &quot;Servis&quot; a &quot;Firmware&quot;

Proměnné prostředí:
  KOLVEX_LANG          jazyk programu, cs nebo en (--lang má přednost)
  KOLVEX_SETTINGS_DIR  složka souborů nastavení (výchozí: vedle programu, nebo
                       ~/.config/rc-kolvex-konfigurator, kde tam nelze zapisovat)
  KOLVEX_D2XX_LIBRARY  knihovna ovladače D2XX, která se má načíst
  KOLVEX_SERIAL_PORT   tty sériového ovladače, brané jako převodník

Návratový kód: 0, nebo 64 při chybě použití.
</source>
        <translation>  --lang cs|en       the program&apos;s language (else KOLVEX_LANG, else the system&apos;s: Czech for
                     Czech, Slovak and no language set, English otherwise)
  -h, --help         prints this help and quits
  --version          prints the program&apos;s version and quits

Mode words, found in any parameter in any case (&quot;xkoptarx&quot; counts):
  KOPTAR, MELDORX    service mode: the &quot;Service&quot; pages
  GX                 firmware mode: the v4.0 &quot;Firmware&quot; page
  TUBLEK             production mode: the default buttons, &quot;Service&quot; and &quot;Firmware&quot;

Environment:
  KOLVEX_LANG          the program&apos;s language, cs or en (--lang wins)
  KOLVEX_SETTINGS_DIR  the folder of the settings files (default: beside the program, or
                       ~/.config/rc-kolvex-konfigurator where that is not writable)
  KOLVEX_D2XX_LIBRARY  the D2XX driver library to load
  KOLVEX_SERIAL_PORT   the tty for the serial driver, taken as the converter

Exit status: 0, or 64 for a usage error.
</translation>
    </message>
</context>
<context>
    <name>ConfigurationLayout</name>
    <message>
        <source>Program č.0 - PC</source>
        <translation>Program 0 - PC</translation>
    </message>
    <message>
        <source>Program č.1</source>
        <translation>Program 1</translation>
    </message>
    <message>
        <source>Program č.2</source>
        <translation>Program 2</translation>
    </message>
    <message>
        <source>Program č.3</source>
        <translation>Program 3</translation>
    </message>
    <message>
        <source>Program č.4</source>
        <translation>Program 4</translation>
    </message>
    <message>
        <source>Program č.5</source>
        <translation>Program 5</translation>
    </message>
    <message>
        <source>Prog. č.0 - PC</source>
        <translation>Prog. 0 - PC</translation>
    </message>
    <message>
        <source>Prog. č.1 - Auto světla</source>
        <translation>Prog. 1 - Car lights</translation>
    </message>
    <message>
        <source>Prog. č.2 - Zvuk</source>
        <translation>Prog. 2 - Sound</translation>
    </message>
    <message>
        <source>Prog. č.3 - Měření</source>
        <translation>Prog. 3 - Measuring</translation>
    </message>
    <message>
        <source>Čas inicializ.- 250 ms</source>
        <translation>Start-up time - 250 ms</translation>
    </message>
    <message>
        <source>Čas inicializ.- 500 ms</source>
        <translation>Start-up time - 500 ms</translation>
    </message>
    <message>
        <source>Čas inicializ. - 1000 ms</source>
        <translation>Start-up time - 1000 ms</translation>
    </message>
    <message>
        <source>Čas inicializ. - 2000 ms</source>
        <translation>Start-up time - 2000 ms</translation>
    </message>
    <message>
        <source>Čas inicializ. - 250 ms</source>
        <translation>Start-up time - 250 ms</translation>
    </message>
    <message>
        <source>Zobrazit aktualní napětí</source>
        <translation>Show current voltage</translation>
    </message>
    <message>
        <source>Inicializač. blik - vypnut</source>
        <translation>Start-up flash - off</translation>
    </message>
    <message>
        <source>Inicializač. blik - zapnut</source>
        <translation>Start-up flash - on</translation>
    </message>
    <message>
        <source>FailSafe - vypnut</source>
        <translation>FailSafe - off</translation>
    </message>
    <message>
        <source>FailSafe - zapnut</source>
        <translation>FailSafe - on</translation>
    </message>
    <message>
        <source>FailSafe - HOLD</source>
        <translation>FailSafe - HOLD</translation>
    </message>
    <message>
        <source>&quot;Corner&quot; - pomalý</source>
        <translation>&quot;Corner&quot; - slow</translation>
    </message>
    <message>
        <source>&quot;Corner&quot; - normal</source>
        <translation>&quot;Corner&quot; - normal</translation>
    </message>
    <message>
        <source>&quot;Corner&quot; - rychlý</source>
        <translation>&quot;Corner&quot; - fast</translation>
    </message>
    <message>
        <source>Prodleva směrov. - vyp.</source>
        <translation>Indicator delay - off</translation>
    </message>
    <message>
        <source>Prodleva směrov. - 2s</source>
        <translation>Indicator delay - 2s</translation>
    </message>
    <message>
        <source>Prodleva směrov. - 4s</source>
        <translation>Indicator delay - 4s</translation>
    </message>
    <message>
        <source>Prodleva směrov. - 6s</source>
        <translation>Indicator delay - 6s</translation>
    </message>
    <message>
        <source>Konf. vysílačem - vyp.</source>
        <translation>Set-up by Tx - off</translation>
    </message>
    <message>
        <source>Konf. vysílačem - zap.</source>
        <translation>Set-up by Tx - on</translation>
    </message>
    <message>
        <source>Revers - vypnut</source>
        <translation>Reverse - off</translation>
    </message>
    <message>
        <source>Revers - zapnut</source>
        <translation>Reverse - on</translation>
    </message>
    <message>
        <source>Neutrál - malý</source>
        <translation>Neutral - small</translation>
    </message>
    <message>
        <source>Neutrál - střední</source>
        <translation>Neutral - medium</translation>
    </message>
    <message>
        <source>Neutrál - velký</source>
        <translation>Neutral - large</translation>
    </message>
    <message>
        <source>Knipl - výchozí</source>
        <translation>Stick - default</translation>
    </message>
    <message>
        <source>Knipl - kalibrovaný</source>
        <translation>Stick - calibrated</translation>
    </message>
    <message>
        <source>Rx LED - vypnuta</source>
        <translation>Rx LED - off</translation>
    </message>
    <message>
        <source>Rx LED - zapnuta</source>
        <translation>Rx LED - on</translation>
    </message>
    <message>
        <source>Nehlídat palub.napětí</source>
        <translation>No voltage guard</translation>
    </message>
    <message>
        <source>Hlídat palub.napětí ---&gt;</source>
        <translation>Guard voltage ---&gt;</translation>
    </message>
    <message>
        <source>&quot;Corner&quot; + směrovky</source>
        <translation>&quot;Corner&quot; + indicators</translation>
    </message>
    <message>
        <source>Pouze &quot;Corner&quot;</source>
        <translation>Only &quot;Corner&quot;</translation>
    </message>
    <message>
        <source>Var.směrovky - Vyp.</source>
        <translation>Hazard lights - off</translation>
    </message>
    <message>
        <source>Var.směrovky - 10s</source>
        <translation>Hazard lights - 10s</translation>
    </message>
    <message>
        <source>Var.směrovky - 20s</source>
        <translation>Hazard lights - 20s</translation>
    </message>
    <message>
        <source>Var.směrovky - 30s</source>
        <translation>Hazard lights - 30s</translation>
    </message>
    <message>
        <source>Zvuk - zpomalit 4x</source>
        <translation>Sound - 4x slower</translation>
    </message>
    <message>
        <source>Zvuk - zpomalit 2x</source>
        <translation>Sound - 2x slower</translation>
    </message>
    <message>
        <source>Zvuk - normal</source>
        <translation>Sound - normal</translation>
    </message>
    <message>
        <source>Zvuk - zrychlit 2x</source>
        <translation>Sound - 2x faster</translation>
    </message>
    <message>
        <source>Zvuk - zrychlit 4x</source>
        <translation>Sound - 4x faster</translation>
    </message>
    <message>
        <source>Benzín</source>
        <translation>Petrol</translation>
    </message>
    <message>
        <source>Diesel</source>
        <translation>Diesel</translation>
    </message>
    <message>
        <source>Parní</source>
        <translation>Steam</translation>
    </message>
    <message>
        <source>Siréna</source>
        <translation>Siren</translation>
    </message>
    <message>
        <source>Počet válců - 2</source>
        <translation>Cylinders - 2</translation>
    </message>
    <message>
        <source>Počet válců - 4</source>
        <translation>Cylinders - 4</translation>
    </message>
    <message>
        <source>Počet válců - 6</source>
        <translation>Cylinders - 6</translation>
    </message>
    <message>
        <source>Čas zhasnutí po - 10s</source>
        <translation>Lights off after - 10s</translation>
    </message>
    <message>
        <source>Čas zhasnutí po - 30s</source>
        <translation>Lights off after - 30s</translation>
    </message>
    <message>
        <source>Čas zhasnutí po - 1min</source>
        <translation>Lights off after - 1min</translation>
    </message>
    <message>
        <source>Rychl. zhasnutí - pomalá</source>
        <translation>Fade-out - slow</translation>
    </message>
    <message>
        <source>Rychl. zhasnutí - střední</source>
        <translation>Fade-out - medium</translation>
    </message>
    <message>
        <source>Rychl. zhasnutí - rychlá</source>
        <translation>Fade-out - fast</translation>
    </message>
    <message>
        <source>Pozice neutrálu - střed</source>
        <translation>Neutral position - centre</translation>
    </message>
    <message>
        <source>Pozice neutrálu - kraj</source>
        <translation>Neutral position - end</translation>
    </message>
</context>
<context>
    <name>ConverterBox</name>
    <message>
        <source>Název:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Sériové číslo:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>Verze firmware:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Verze ovladače:</source>
        <translation>Driver version:</translation>
    </message>
    <message>
        <source>Verze knihovny:</source>
        <translation>Library version:</translation>
    </message>
    <message>
        <source>Verze HW:</source>
        <translation>HW version:</translation>
    </message>
    <message>
        <source>Verze FW:</source>
        <translation>FW version:</translation>
    </message>
    <message>
        <source>Převodník KX_USBLNK: </source>
        <translation>KX_USBLNK converter: </translation>
    </message>
    <message>
        <source>RC Kolvex: </source>
        <translation>RC Kolvex: </translation>
    </message>
    <message>
        <source>Autodetekce</source>
        <translation>Auto-detect</translation>
    </message>
    <message>
        <source>Zjistí verzi připojeného RC Kolvex a zobrazí jeho stránku.</source>
        <translation>Finds the version of the connected RC Kolvex and shows its page.</translation>
    </message>
</context>
<context>
    <name>Examples</name>
    <message>
        <source>Příklady osazení osvětlení na různých typech RC modelů</source>
        <translation>Examples of lighting on different types of RC models</translation>
    </message>
    <message>
        <source>simulace povolena</source>
        <translation>simulation on</translation>
    </message>
    <message>
        <source>simulace zakázána</source>
        <translation>simulation off</translation>
    </message>
    <message>
        <source>Maják</source>
        <translation>Beacon</translation>
    </message>
    <message>
        <source>Zábleskové světlo</source>
        <translation>Strobe light</translation>
    </message>
    <message>
        <source>Poziční světlo</source>
        <translation>Navigation light</translation>
    </message>
    <message>
        <source>Přistávací světlo</source>
        <translation>Landing light</translation>
    </message>
    <message>
        <source>Výstup 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Výstup 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Výstup 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <source>Výstup 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <source>Výstup</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Na každý výstup jednoho RC Kolvex připojeny 2ks LED.</source>
        <translation>Two LEDs on each output of one RC Kolvex.</translation>
    </message>
    <message>
        <source>Pomocné světlo</source>
        <translation>Auxiliary light</translation>
    </message>
    <message>
        <source>Model letadla: </source>
        <translation>Aircraft model: </translation>
    </message>
    <message>
        <source>Model QuadroCoptéry: </source>
        <translation>Quadcopter model: </translation>
    </message>
    <message>
        <source>Ukázka paralelního spojení LED (virtuální zdvojnásobení výstupů): </source>
        <translation>LEDs in parallel (outputs virtually doubled): </translation>
    </message>
    <message>
        <source>Model lodi: </source>
        <translation>Boat model: </translation>
    </message>
    <message>
        <source>Výstup 5</source>
        <translation>Output 5</translation>
    </message>
    <message>
        <source>Výstup 6</source>
        <translation>Output 6</translation>
    </message>
    <message>
        <source>Výstup 7</source>
        <translation>Output 7</translation>
    </message>
    <message>
        <source>Výstup 8</source>
        <translation>Output 8</translation>
    </message>
    <message>
        <source>Kajutové světlo</source>
        <translation>Cabin light</translation>
    </message>
    <message>
        <source>Poziční stožárové světlo</source>
        <translation>Masthead light</translation>
    </message>
    <message>
        <source>Levé mlhové světlo nebo &quot;Corner&quot;</source>
        <translation>Left fog light or &quot;Corner&quot;</translation>
    </message>
    <message>
        <source>Pravé mlhové světlo nebo &quot;Corner&quot;</source>
        <translation>Right fog light or &quot;Corner&quot;</translation>
    </message>
    <message>
        <source>Levý přední blikač / výstup č.?</source>
        <translation>Left front indicator / output ?</translation>
    </message>
    <message>
        <source>Pravý přední blikač / Výstup č.?</source>
        <translation>Right front indicator / Output ?</translation>
    </message>
    <message>
        <source>Levý světlomet</source>
        <translation>Left headlight</translation>
    </message>
    <message>
        <source>Pravý světlomet</source>
        <translation>Right headlight</translation>
    </message>
    <message>
        <source>Světelná rampa</source>
        <translation>Light bar</translation>
    </message>
    <message>
        <source>Levý zadní blikač</source>
        <translation>Left rear indicator</translation>
    </message>
    <message>
        <source>Pravý zadní blikač</source>
        <translation>Right rear indicator</translation>
    </message>
    <message>
        <source>Levý zadní světlomet nebo brzdové světlo</source>
        <translation>Left tail light or brake light</translation>
    </message>
    <message>
        <source>Pravý zadní světlomet nebo brzdové světlo</source>
        <translation>Right tail light or brake light</translation>
    </message>
    <message>
        <source>Model auta: </source>
        <translation>Car model: </translation>
    </message>
    <message>
        <source>Reflektor</source>
        <translation>Searchlight</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>%1 potřebuje jazyk: cs nebo en</source>
        <translation>%1 needs a language: cs or en</translation>
    </message>
    <message>
        <source>%1 zná jen cs nebo en, ne &quot;%2&quot;</source>
        <translation>%1 takes cs or en, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Anglické texty (%1) nelze načíst, program proto mluví česky.</source>
        <translation>The English texts (%1) cannot be loaded, so the program speaks Czech.</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Chyba</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informace</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Potvrzení</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>RC Kolvex konfigurátor</source>
        <translation>RC Kolvex Configurator</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Neplatné nastavení, chybí volba v některé rozbalovací nabídce !!!</source>
        <translation>Invalid settings, a drop-down list has no choice !!!</translation>
    </message>
    <message>
        <source>    Nepodporovaná verze firmware převodníku KX_USBLNK !!!<byte value="xd"/>
<byte value="xd"/>
Prosím, nechte aktualizovat firmware převodníku na aktuální verzi.</source>
        <translation>    Unsupported firmware version of the KX_USBLNK converter !!!<byte value="xd"/>
<byte value="xd"/>
Please have the converter&apos;s firmware updated to the current version.</translation>
    </message>
    <message>
        <source>Nepodařilo se nastavit komunikační rychlost na 9600Bd !!!</source>
        <translation>Could not set the baud rate to 9600Bd !!!</translation>
    </message>
    <message>
        <source>Nepodařilo se nastavit &quot;TimeOuts&quot; pro USB komunikaci !!!</source>
        <translation>Could not set the &quot;TimeOuts&quot; for USB communication !!!</translation>
    </message>
    <message>
        <source>Nepodařilo se nastavit &quot;DataCharacteristic&quot; pro USB komunikaci !!!</source>
        <translation>Could not set the &quot;DataCharacteristic&quot; for USB communication !!!</translation>
    </message>
    <message>
        <source>Nepodařilo se nastavit &quot;FlowControl&quot; pro USB komunikaci !!!</source>
        <translation>Could not set the &quot;FlowControl&quot; for USB communication !!!</translation>
    </message>
    <message>
        <source>V systému se nepodařilo najít potřebnou knihovnu &quot;FTD2XX.DLL&quot;.<byte value="xd"/><byte value="xd"/>         Nainstalujte prosím potřebné ovládače FTDI.</source>
        <translation>The required library &quot;FTD2XX.DLL&quot; was not found on this system.<byte value="xd"/><byte value="xd"/>         Please install the FTDI drivers.</translation>
    </message>
    <message>
        <source>Zapisovaná data se nepodařilo úspěšně přenést #%1!!!</source>
        <translation>The data being written could not be transferred #%1!!!</translation>
    </message>
    <message>
        <source>Rámec o délce %1 bajtů nelze odeslat (nejvýše %2) !!!</source>
        <translation>A frame of %1 bytes cannot be sent (at most %2) !!!</translation>
    </message>
    <message>
        <source>Otevíraný soubor &quot;%1&quot; nebyl nenalezen !!!</source>
        <translation>The file &quot;%1&quot; was not found !!!</translation>
    </message>
    <message>
        <source>Otevíraný soubor &quot;%1&quot; neobsahuje žádná data !!!</source>
        <translation>The file &quot;%1&quot; holds no data !!!</translation>
    </message>
    <message>
        <source>Neplatná verze souboru &quot;%1&quot; !!!<byte value="xd"/><byte value="xd"/>Soubor se nepodařilo otevřít !</source>
        <translation>Invalid version of the file &quot;%1&quot; !!!<byte value="xd"/><byte value="xd"/>The file could not be opened !</translation>
    </message>
    <message>
        <source>Otevíraný soubor &quot;%1&quot; je příliš velký, nejde o soubor předvoleb !!!</source>
        <translation>The file &quot;%1&quot; is too large, it is not a preset file !!!</translation>
    </message>
    <message>
        <source>Časová osa %1 ms se do souboru předvoleb nevejde (nejvýše %2 ms).<byte value="xd"/><byte value="xd"/>Soubor uloží časovou osu %2 ms. Přesto uložit ?</source>
        <translation>A time step of %1 ms does not fit a preset file (at most %2 ms).<byte value="xd"/><byte value="xd"/>The file will keep a time step of %2 ms. Save anyway ?</translation>
    </message>
    <message>
        <source>Soubor se nepodařilo uložit !!!</source>
        <translation>The file could not be saved !!!</translation>
    </message>
    <message>
        <source>Příliš vysoká rychlost přepínání Relé !!! Jako nejkratší interval se doporučuje 250 ms.<byte value="xd"/>Při dlouhodobějším použití se zvyšuje riziko poškození relé v RC Kolvex !<byte value="xd"/><byte value="xd"/>Opravdu zapsat?</source>
        <translation>The relays switch too fast !!! The shortest recommended interval is 250 ms.<byte value="xd"/>Used for long, this raises the risk of damaging the relays in the RC Kolvex !<byte value="xd"/><byte value="xd"/>Write anyway?</translation>
    </message>
    <message>
        <source>Časová osa - %1 ms / sloupec</source>
        <translation>Time step - %1 ms / column</translation>
    </message>
    <message>
        <source>Nelze zapsat nenadefinované pole !!!</source>
        <translation>An empty grid cannot be written !!!</translation>
    </message>
    <message>
        <source>Ukončení komunikace (END)</source>
        <translation>End of communication (END)</translation>
    </message>
    <message>
        <source>Operace</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>bez výsledkové zprávy</source>
        <translation>no result message</translation>
    </message>
    <message>
        <source>Hledání převodníku</source>
        <translation>Converter search</translation>
    </message>
    <message>
        <source>, virtuální převodník a modul</source>
        <translation>, virtual converter and module</translation>
    </message>
    <message>
        <source>, poruchy: %1</source>
        <translation>, faults: %1</translation>
    </message>
    <message>
        <source>Opravdu chcete vymazat celý záznam komunikace ?</source>
        <translation>Do you really want to clear the whole communication log ?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; je složka, zprávu do ní nelze uložit !!!</source>
        <translation>&quot;%1&quot; is a folder, the report cannot be saved there !!!</translation>
    </message>
    <message>
        <source>soubor stavu modulu: %1</source>
        <translation>the module state file: %1</translation>
    </message>
    <message>
        <source>%1 nelze vytvořit: jeho složka neexistuje</source>
        <translation>%1 cannot be created: its folder does not exist</translation>
    </message>
    <message>
        <source>modul nikdy neodpoví</source>
        <translation>the module never answers</translation>
    </message>
    <message>
        <source>každá odpověď začne o 600 ms později</source>
        <translation>every answer starts 600 ms late</translation>
    </message>
    <message>
        <source>každá odpověď je šum</source>
        <translation>every answer is noise</translation>
    </message>
    <message>
        <source>odpověď na READ nese chybný součet</source>
        <translation>the READ reply carries a wrong sum</translation>
    </message>
    <message>
        <source>převodník je vytažen MS ms po začátku</source>
        <translation>the converter is pulled MS ms after the start</translation>
    </message>
    <message>
        <source>přehrání firmware: každý blok dostane NAK</source>
        <translation>firmware upload: every block is NAKed</translation>
    </message>
    <message>
        <source>přehrání firmware: závěrečné EOT není potvrzeno</source>
        <translation>firmware upload: the closing EOT is not acknowledged</translation>
    </message>
    <message>
        <source>každá odpověď začne o N ms později</source>
        <translation>every answer starts this many ms late</translation>
    </message>
    <message>
        <source>identifikace je zodpovězena až od N-tého dotazu</source>
        <translation>the identification is answered only from this request on</translation>
    </message>
    <message>
        <source>zápisové rámce dostanou token chyby verze</source>
        <translation>write frames get the version-error token</translation>
    </message>
    <message>
        <source>zápisové rámce dostanou token chyby součtu</source>
        <translation>write frames get the checksum-error token</translation>
    </message>
    <message>
        <source>přehrání firmware: první dobré bloky dostanou N× NAK</source>
        <translation>firmware upload: the first good blocks are NAKed this many times</translation>
    </message>
    <message>
        <source>přehrání firmware: od N-tého bloku žádná odpověď</source>
        <translation>firmware upload: no answer from this block on</translation>
    </message>
    <message>
        <source>přehrání firmware: odpovědi na bloky v pořadí (A obvyklá, N NAK, 0 NUL, ? šum, F záplava, - žádná)</source>
        <translation>firmware upload: answers to the blocks in order (A usual, N NAK, 0 NUL, ? garbage, F flood, - none)</translation>
    </message>
    <message>
        <source>porucha %1 nebere hodnotu</source>
        <translation>the fault %1 takes no value</translation>
    </message>
    <message>
        <source>porucha %1 potřebuje číslo 0..%2, například %3</source>
        <translation>the fault %1 needs a number 0..%2, as in %3</translation>
    </message>
    <message>
        <source>porucha %1 potřebuje písmena z %2, například %3</source>
        <translation>the fault %1 needs letters of %2, as in %3</translation>
    </message>
    <message>
        <source>porucha &quot;%1&quot; neexistuje</source>
        <translation>no fault is called &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Vyčtení konfigurace</source>
        <translation>Configuration read</translation>
    </message>
    <message>
        <source>Zápis konfigurace</source>
        <translation>Configuration write</translation>
    </message>
    <message>
        <source>knihovna ovladače chybí</source>
        <translation>driver library missing</translation>
    </message>
    <message>
        <source>převodník nenalezen</source>
        <translation>converter not found</translation>
    </message>
    <message>
        <source>linku převodníku se nepodařilo nastavit</source>
        <translation>the converter&apos;s line could not be set up</translation>
    </message>
    <message>
        <source>nepodporovaný firmware převodníku</source>
        <translation>unsupported converter firmware</translation>
    </message>
    <message>
        <source>převodník připraven</source>
        <translation>converter ready</translation>
    </message>
    <message>
        <source> - Invalid handle...</source>
        <translation> - Invalid handle...</translation>
    </message>
    <message>
        <source> - Device not found...</source>
        <translation> - Device not found...</translation>
    </message>
    <message>
        <source> - Device not opened...</source>
        <translation> - Device not opened...</translation>
    </message>
    <message>
        <source> - General IO error...</source>
        <translation> - General IO error...</translation>
    </message>
    <message>
        <source> - Insufficient resources...</source>
        <translation> - Insufficient resources...</translation>
    </message>
    <message>
        <source> - Invalid parameter...</source>
        <translation> - Invalid parameter...</translation>
    </message>
    <message>
        <source> - Invalid baud rate...</source>
        <translation> - Invalid baud rate...</translation>
    </message>
    <message>
        <source> Device not opened for erase...</source>
        <translation> Device not opened for erase...</translation>
    </message>
    <message>
        <source> Device not opened for write...</source>
        <translation> Device not opened for write...</translation>
    </message>
    <message>
        <source> - Failed to write...</source>
        <translation> - Failed to write...</translation>
    </message>
    <message>
        <source> - EEPROM read failed...</source>
        <translation> - EEPROM read failed...</translation>
    </message>
    <message>
        <source> - EEPROM write failed...</source>
        <translation> - EEPROM write failed...</translation>
    </message>
    <message>
        <source> - EEPROM erase failed...</source>
        <translation> - EEPROM erase failed...</translation>
    </message>
    <message>
        <source> - EEPROM not present...</source>
        <translation> - EEPROM not present...</translation>
    </message>
    <message>
        <source> - EEPROM not programmed...</source>
        <translation> - EEPROM not programmed...</translation>
    </message>
    <message>
        <source> - Invalid arguments...</source>
        <translation> - Invalid arguments...</translation>
    </message>
    <message>
        <source> - Other error ...</source>
        <translation> - Other error ...</translation>
    </message>
    <message>
        <source> - Knihovna &quot;FTD2XX.DLL&quot; nebyla nalezena !!!</source>
        <translation> - Library &quot;FTD2XX.DLL&quot; was not found !!!</translation>
    </message>
    <message>
        <source> - Funkce v &quot;FTD2XX.DLL&quot; nebyla nalezena !!!</source>
        <translation> - A function in &quot;FTD2XX.DLL&quot; was not found !!!</translation>
    </message>
    <message>
        <source>Autodetekce</source>
        <translation>Auto-detect</translation>
    </message>
    <message>
        <source>Přístup k %1 byl odepřen. Přidejte svého uživatele do skupiny dialout (sudo usermod -aG dialout $USER) a přihlaste se znovu, nebo nainstalujte pravidlo %2 do /etc/udev/rules.d a převodník znovu připojte.</source>
        <translation>Access to %1 was denied. Add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again, or install the rule %2 in /etc/udev/rules.d and plug the converter in again.</translation>
    </message>
    <message>
        <source>Převodník %1 právě používá jiný program.</source>
        <translation>The converter %1 is in use by another program.</translation>
    </message>
    <message>
        <source>Zařízení %1 neexistuje.</source>
        <translation>The device %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 je složka, ne sériové zařízení.</source>
        <translation>%1 is a folder, not a serial device.</translation>
    </message>
    <message>
        <source>%1 není sériové zařízení.</source>
        <translation>%1 is not a serial device.</translation>
    </message>
    <message>
        <source>Převodník %1 se nepodařilo otevřít: %2.</source>
        <translation>The converter %1 could not be opened: %2.</translation>
    </message>
    <message>
        <source>D2XX, knihovna %1</source>
        <translation>D2XX, library %1</translation>
    </message>
    <message>
        <source>sériový ovladač Linuxu</source>
        <translation>Linux serial driver</translation>
    </message>
    <message>
        <source>sériový ovladač Windows</source>
        <translation>Windows serial driver</translation>
    </message>
    <message>
        <source>Zpráva pro podporu RC Kolvex</source>
        <translation>RC Kolvex support report</translation>
    </message>
    <message>
        <source>Vytvořena:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>Systém:</source>
        <translation>System:</translation>
    </message>
    <message>
        <source>Ovladač:</source>
        <translation>Driver:</translation>
    </message>
    <message>
        <source>Převodník:</source>
        <translation>Converter:</translation>
    </message>
    <message>
        <source>nenalezen</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>název:</source>
        <translation>name:</translation>
    </message>
    <message>
        <source>popis:</source>
        <translation>description:</translation>
    </message>
    <message>
        <source>sériové číslo:</source>
        <translation>serial number:</translation>
    </message>
    <message>
        <source>nepodporovaný</source>
        <translation>unsupported</translation>
    </message>
    <message>
        <source>čip:</source>
        <translation>chip:</translation>
    </message>
    <message>
        <source>verze ovladače:</source>
        <translation>driver version:</translation>
    </message>
    <message>
        <source>verze knihovny:</source>
        <translation>library version:</translation>
    </message>
    <message>
        <source>Poslední identifikovaný modul:</source>
        <translation>Last identified module:</translation>
    </message>
    <message>
        <source>žádný</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Záznam komunikace, operací:</source>
        <translation>Communication log, operations:</translation>
    </message>
    <message>
        <source>probíhá</source>
        <translation>running</translation>
    </message>
    <message>
        <source>výsledek %1</source>
        <translation>result %1</translation>
    </message>
    <message>
        <source>bez výsledku</source>
        <translation>no result</translation>
    </message>
    <message>
        <source>(%1 starších řádků, %2 bajtů, se nevešlo do záznamu)</source>
        <translation>(%1 older lines, %2 bytes, did not fit in the log)</translation>
    </message>
    <message>
        <source>Vyčtení předvoleb</source>
        <translation>Preset read</translation>
    </message>
    <message>
        <source>Zápis předvoleb</source>
        <translation>Preset write</translation>
    </message>
    <message>
        <source>EEPROM data (*%1)</source>
        <translation>EEPROM data (*%1)</translation>
    </message>
    <message>
        <source>Otevíraný soubor &quot;%1&quot; má %2 bajtů, soubor EEPROM má 768 bajtů (256 záznamů po 3 bajtech); data nebyla načtena !!!</source>
        <translation>The file &quot;%1&quot; has %2 bytes, an EEPROM file has 768 bytes (256 records of 3 bytes); no data was loaded !!!</translation>
    </message>
    <message>
        <source>Buňka tabulky EEPROM na adrese %1 neobsahuje platný bajt (dvě hexadecimální číslice), data nebyla zapsána !!!</source>
        <translation>The EEPROM table cell at address %1 holds no valid byte (two hexadecimal digits); no data was written !!!</translation>
    </message>
    <message>
        <source>neexistuje</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <source>je složka</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>není obyčejný soubor</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>nelze přečíst: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>je prázdný</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>má %1 bajtů, víc než pojme paměť modulu pro obraz (%2)</source>
        <translation>has %1 bytes, more than the module&apos;s image buffer of %2</translation>
    </message>
    <message>
        <source>se během čtení změnil</source>
        <translation>changed while it was read</translation>
    </message>
    <message>
        <source>neobsahuje podpis %1</source>
        <translation>holds no %1 signature</translation>
    </message>
    <message>
        <source>Neplatný soubor s firmware pro RC Kolvex v4.0 !!!</source>
        <translation>Invalid firmware file for the RC Kolvex v4.0 !!!</translation>
    </message>
    <message>
        <source>Nebyl vybrán soubor s firmware pro RC Kolvex v4.0 !!!</source>
        <translation>No firmware file for the RC Kolvex v4.0 has been chosen !!!</translation>
    </message>
    <message>
        <source>POZOR!!! Při neúspěšném přehrání firmware může být RC Kolvex poškozen a bude nutné jej zaslat k výrobci na sevis. Opravdu pokračovat?</source>
        <translation>WARNING!!! If the firmware upload fails, the RC Kolvex may be damaged and have to be sent to the maker for repair. Do you really want to continue?</translation>
    </message>
    <message>
        <source>Přehrání firmware</source>
        <translation>Firmware upload</translation>
    </message>
    <message>
        <source>Vyčtení EEPROM</source>
        <translation>EEPROM read</translation>
    </message>
    <message>
        <source>Zápis EEPROM</source>
        <translation>EEPROM write</translation>
    </message>
    <message>
        <source>Zjištěno poškození datové oblasti v EEPROM !!! Opravit?</source>
        <translation>The data area in the EEPROM is damaged !!! Repair it?</translation>
    </message>
    <message>
        <source>Probíhá přehrávání firmware do RC Kolvex v4.0. Přerušený přenos může RC Kolvex poškodit. Opravdu přenos přerušit a program ukončit?</source>
        <translation>Firmware is being uploaded to the RC Kolvex v4.0. An interrupted transfer can damage the RC Kolvex. Do you really want to interrupt the transfer and quit the program?</translation>
    </message>
    <message>
        <source>soubor neexistuje</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>je složka, ne soubor</source>
        <translation>is a folder, not a file</translation>
    </message>
    <message>
        <source>má víc než %1 bajtů, na tento druh souboru je příliš velký</source>
        <translation>is larger than %1 bytes, too large for this kind of file</translation>
    </message>
    <message>
        <source>jeho složka neexistuje</source>
        <translation>its folder does not exist</translation>
    </message>
    <message>
        <source>soubor je jen pro čtení</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>soubor nebyl zapsán celý</source>
        <translation>the file was not written in full</translation>
    </message>
    <message>
        <source>Soubor &quot;%1&quot; již existuje,<byte value="xd"/><byte value="xd"/>skutečně jej chcete přepsat ?</source>
        <translation>The file &quot;%1&quot; already exists,<byte value="xd"/><byte value="xd"/>do you really want to replace it ?</translation>
    </message>
    <message>
        <source>složku nelze vytvořit</source>
        <translation>cannot create the folder</translation>
    </message>
    <message>
        <source>=PÍSMENA</source>
        <translation>=LETTERS</translation>
    </message>
    <message>
        <source> (také %1)</source>
        <translation> (also %1)</translation>
    </message>
    <message>
        <source>Převodník %1 právě používá jiný program, nebo zůstal zamčený po programu, který byl násilně ukončen (kill -9). Ukončete ten program, nebo převodník odpojte a znovu připojte.</source>
        <translation>The converter %1 is in use by another program, or it was left locked by a program that was killed (kill -9). End that program, or unplug the converter and plug it in again.</translation>
    </message>
    <message>
        <source>záznam %1 (adresa %2) obsahuje &quot;%3&quot;, ne dvě šestnáctkové číslice ani prázdnou buňku</source>
        <translation>record %1 (address %2) holds &quot;%3&quot;, neither two hex digits nor a blank cell</translation>
    </message>
    <message>
        <source>Otevíraný soubor &quot;%1&quot; nelze přečíst !!!<byte value="xd"/>%2</source>
        <translation>The file &quot;%1&quot; cannot be read !!!<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>do jeho složky nelze zapisovat</source>
        <translation>its folder takes no new file</translation>
    </message>
</context>
<context>
    <name>PlaybackWidgets</name>
    <message>
        <source>Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms.</source>
        <translation>Time base of the RC Kolvex v3.0. A loop repeating every 1000 ms.</translation>
    </message>
</context>
<context>
    <name>PlaybackWiring</name>
    <message>
        <source>Spustit ukázku simulace na modelu &gt;&gt;&gt;</source>
        <translation>Show the simulation on a model &gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>Otevře okno s náhledem na aktuálně nastavenou simulaci LED v modelu.</source>
        <translation>Opens a window previewing the current LED simulation on a model.</translation>
    </message>
</context>
<context>
    <name>PresetLayout</name>
    <message>
        <source>Spustit program po zapnutí napájení</source>
        <translation>Start the program at power-on</translation>
    </message>
    <message>
        <source>Aktivovat jen v krajní poloze kniplu</source>
        <translation>Active only at the stick&apos;s end position</translation>
    </message>
    <message>
        <source>Pohybem kniplu -&gt; Zap / Vyp</source>
        <translation>Stick movement -&gt; On / Off</translation>
    </message>
    <message>
        <source>2 polohový Kolvex -&gt; Zap / Vyp</source>
        <translation>2-position Kolvex -&gt; On / Off</translation>
    </message>
    <message>
        <source>3 polohový Kolvex -&gt; OFF, S1, S2</source>
        <translation>3-position Kolvex -&gt; OFF, S1, S2</translation>
    </message>
    <message>
        <source>Sekce ovládány nezávisle</source>
        <translation>Sections switched independently</translation>
    </message>
    <message>
        <source>Sekce nezávisle -&gt; Zap / Vyp</source>
        <translation>Sections independent -&gt; On / Off</translation>
    </message>
    <message>
        <source>Postupně sepni -&gt; [1..4]</source>
        <translation>Switch in turn -&gt; [1..4]</translation>
    </message>
    <message>
        <source>Kódově sepni -&gt; [1..4]</source>
        <translation>Switch by code -&gt; [1..4]</translation>
    </message>
    <message>
        <source>Sepni krátce / dlouze</source>
        <translation>Switch short / long</translation>
    </message>
    <message>
        <source>Postupně sepni -&gt; [1..8]</source>
        <translation>Switch in turn -&gt; [1..8]</translation>
    </message>
    <message>
        <source>Kódově sepni -&gt; [1..8]</source>
        <translation>Switch by code -&gt; [1..8]</translation>
    </message>
    <message>
        <source>Výstupy ovládány nezávisle</source>
        <translation>Outputs switched independently</translation>
    </message>
    <message>
        <source>Výstupy nezávisle -&gt; Zap / Vyp</source>
        <translation>Outputs independent -&gt; On / Off</translation>
    </message>
    <message>
        <source>Postupně sepni -&gt; [1..2]</source>
        <translation>Switch in turn -&gt; [1..2]</translation>
    </message>
    <message>
        <source>Kódově sepni -&gt; [1..2]</source>
        <translation>Switch by code -&gt; [1..2]</translation>
    </message>
    <message>
        <source>Neregulovat jas výstupu č.1 a č.2</source>
        <translation>No brightness control of outputs 1 and 2</translation>
    </message>
    <message>
        <source>Protiběžná regulace jasu výstupu č.1 a č.2</source>
        <translation>Opposed brightness control of outputs 1 and 2</translation>
    </message>
    <message>
        <source>Souběžná regulace jasu výstupu č.1 a č.2</source>
        <translation>Parallel brightness control of outputs 1 and 2</translation>
    </message>
    <message>
        <source>Souběžně reg. jas výst. č.1 a č.2 vysílačem</source>
        <translation>Parallel control of outputs 1 and 2 by Tx</translation>
    </message>
    <message>
        <source>Protiběžně regulovat jas výst. vysílačem</source>
        <translation>Opposed control of outputs by Tx</translation>
    </message>
    <message>
        <source>Obousměrně reg. jas výst. č.1 a č.2 vysílačem</source>
        <translation>Two-way control of outputs 1 and 2 by Tx</translation>
    </message>
    <message>
        <source>Antikolizní - letadla, heli, apd.</source>
        <translation>Anti-collision - planes, helis, etc.</translation>
    </message>
    <message>
        <source>Poziční - letadla, heli, apd.</source>
        <translation>Navigation - planes, helis, etc.</translation>
    </message>
    <message>
        <source>Heli</source>
        <translation>Heli</translation>
    </message>
    <message>
        <source>Maják</source>
        <translation>Beacon</translation>
    </message>
    <message>
        <source>Maják II</source>
        <translation>Beacon II</translation>
    </message>
    <message>
        <source>Knight Rider - mini K.I.T.T. efekt</source>
        <translation>Knight Rider - mini K.I.T.T. effect</translation>
    </message>
    <message>
        <source>Sinusovka</source>
        <translation>Sine wave</translation>
    </message>
    <message>
        <source>Sinusovky křížem</source>
        <translation>Crossed sine waves</translation>
    </message>
    <message>
        <source>Obdelník</source>
        <translation>Square wave</translation>
    </message>
    <message>
        <source>Pila</source>
        <translation>Sawtooth</translation>
    </message>
    <message>
        <source>Záblesky</source>
        <translation>Flashes</translation>
    </message>
    <message>
        <source>Náhodné generování</source>
        <translation>Random pattern</translation>
    </message>
    <message>
        <source>Knight Rider - K.I.T.T. efekt</source>
        <translation>Knight Rider - K.I.T.T. effect</translation>
    </message>
    <message>
        <source>Předvolby jednotlivých výstupů RC Kolvex: </source>
        <translation>Presets of the RC Kolvex outputs: </translation>
    </message>
    <message>
        <source>Vyneguje všechny nadefinované předvolby.</source>
        <translation>Inverts all defined presets.</translation>
    </message>
    <message>
        <source>Předvolby jednotlivých výstupů RC Kolvex pro program č.0: </source>
        <translation>Presets of the RC Kolvex outputs for program 0: </translation>
    </message>
    <message>
        <source>Zneguje všechny nadefinované předvolby.</source>
        <translation>Inverts all defined presets.</translation>
    </message>
    <message>
        <source>Předvolené efekty ...</source>
        <translation>Predefined effects ...</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>ResultMessages</name>
    <message>
        <source>Neznámá chyba ! Kontaktujte autora aplikace.</source>
        <translation>Unknown error ! Contact the author of the application.</translation>
    </message>
    <message>
        <source>Konfigurace byla z RC Kolvex úspěšně vyčtena !</source>
        <translation>The configuration was read from the RC Kolvex successfully !</translation>
    </message>
    <message>
        <source>Konfigurace byla do RC Kolvex úspěšně zapsána !</source>
        <translation>The configuration was written to the RC Kolvex successfully !</translation>
    </message>
    <message>
        <source>Předvolby byly z RC Kolvex úspěšně vyčteny !</source>
        <translation>The presets were read from the RC Kolvex successfully !</translation>
    </message>
    <message>
        <source>Předvolby byly do RC Kolvex úspěšně zapsány !</source>
        <translation>The presets were written to the RC Kolvex successfully !</translation>
    </message>
    <message>
        <source>EEPROM byla z RC Kolvex úspěšně vyčtena !</source>
        <translation>The EEPROM was read from the RC Kolvex successfully !</translation>
    </message>
    <message>
        <source>Data do EEPROM RC Kolvex byla úspěšně zapsána !</source>
        <translation>The data were written to the RC Kolvex EEPROM successfully !</translation>
    </message>
    <message>
        <source>Firmware v RC Kolvex v4.0 byl úspěšně přehrán !</source>
        <translation>The firmware of the RC Kolvex v4.0 was updated successfully !</translation>
    </message>
    <message>
        <source>Hodnota oscilátoru byla úspěšně upravena !</source>
        <translation>The oscillator value was adjusted successfully !</translation>
    </message>
    <message>
        <source>Data v tabulce byla úspěšně opravena. Proveďte zápis opravených dat do RC Kolvex v4.0!</source>
        <translation>The data in the table were repaired successfully. Write the repaired data to the RC Kolvex v4.0!</translation>
    </message>
    <message>
        <source>Detekce RC Kolvex proběhla úspěšně.</source>
        <translation>The RC Kolvex was detected successfully.</translation>
    </message>
    <message>
        <source> - RC Kolvex nepotvrdil přechod do komunikačního módu !!!</source>
        <translation> - the RC Kolvex did not confirm entering communication mode !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>                          Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>                              Please try again.</translation>
    </message>
    <message>
        <source> - chyba kontrolního součtu CRC !!!</source>
        <translation> - CRC checksum error !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>         Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>        Please try again.</translation>
    </message>
    <message>
        <source> - chyba přenosu dat z převodníku KX_USBLNK !!!</source>
        <translation> - error receiving data from the KX_USBLNK converter !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>                   Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>                          Please try again.</translation>
    </message>
    <message>
        <source> - chyba přenosu dat do převodníku KX_USBLNK !!!</source>
        <translation> - error sending data to the KX_USBLNK converter !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>                    Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>                          Please try again.</translation>
    </message>
    <message>
        <source> - nepodařilo se navázat spojení s převodníkem KX_USBLNK !!!</source>
        <translation> - could not connect to the KX_USBLNK converter !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>                               Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>                        Please try again.</translation>
    </message>
    <message>
        <source> - příliš mnoho chyb během přenosu dat !!!</source>
        <translation> - too many errors during the data transfer !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>            Prosím, zkuste akci opakovat.</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>                    Please try again.</translation>
    </message>
    <message>
        <source> - nepodporovaná HW verze RC Kolvex !!!</source>
        <translation> - unsupported RC Kolvex hardware version !!!</translation>
    </message>
    <message>
        <source>
<byte value="xd"/>
<byte value="xd"/>          Prosím, připojte HW verzi v</source>
        <translation>
<byte value="xd"/>
<byte value="xd"/>          Please connect hardware version v</translation>
    </message>
    <message>
        <source> - pro vybranou funkci nepodporovaná verze firmware RC Kolvex !!!</source>
        <translation> - RC Kolvex firmware version not supported by the selected function !!!</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>           Prosím, připojte RC Kolvex s verzí firmware v5.0 nebo novější.</source>
        <translation><byte value="xd"/><byte value="xd"/>           Please connect an RC Kolvex with firmware v5.0 or newer.</translation>
    </message>
    <message>
        <source> - je detekována nižší, nepodporovaná verze firmware RC Kolvex !!!</source>
        <translation> - an older, unsupported RC Kolvex firmware version was detected !!!</translation>
    </message>
    <message>
        <source> - je detekována vyšší, nepodporovaná verze firmware RC Kolvex !!!</source>
        <translation> - a newer, unsupported RC Kolvex firmware version was detected !!!</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Prosím, použijte ke konfiguraci novější verzi aplikace Kolvex_Suite v2.2.x.x</source>
        <translation><byte value="xd"/><byte value="xd"/>Please configure it with a newer version of the Kolvex_Suite v2.2.x.x application</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>RC Kolvex však data mohl už převzít. Vyčtěte je, prosím, z RC Kolvex a zkontrolujte.</source>
        <translation><byte value="xd"/><byte value="xd"/>The RC Kolvex may have taken the data all the same. Please read them back from the RC Kolvex and check them.</translation>
    </message>
</context>
<context>
    <name>kolvex::ConfigurationPage</name>
    <message>
        <source>Flash alarm pod %1 V</source>
        <translation>Flash alarm below %1 V</translation>
    </message>
    <message>
        <source>VSTUP ---&gt;</source>
        <translation>INPUT ---&gt;</translation>
    </message>
    <message>
        <source>VSTUP1 ---&gt;</source>
        <translation>INPUT1 ---&gt;</translation>
    </message>
    <message>
        <source>VSTUP2 ---&gt;</source>
        <translation>INPUT2 ---&gt;</translation>
    </message>
    <message>
        <source>Výchozí nastavení</source>
        <translation>Default settings</translation>
    </message>
    <message>
        <source>Nastaví výchozí hodnoty konfigurace.</source>
        <translation>Sets the configuration&apos;s default values.</translation>
    </message>
    <message>
        <source>Vyčíst konfiguraci</source>
        <translation>Read configuration</translation>
    </message>
    <message>
        <source>Vyčtení konfigurace z RC Kolvex.</source>
        <translation>Reads the configuration from the RC Kolvex.</translation>
    </message>
    <message>
        <source>Zapsat konfiguraci</source>
        <translation>Write configuration</translation>
    </message>
    <message>
        <source>Zápis konfigurace do RC Kolvex.</source>
        <translation>Writes the configuration to the RC Kolvex.</translation>
    </message>
    <message>
        <source>Nastavit výchozí hodnotu</source>
        <translation>Set the default value</translation>
    </message>
    <message>
        <source>Opravdu si přejete změnit jednotlivé položky nastavení do výchozích hodnot?</source>
        <translation>Do you really want to set every item to its default value?</translation>
    </message>
    <message>
        <source>Nastavení bylo uvedeno do výchozích hodnot. Nyní je potřeba konfiguraci zapsat do RC Kolvex.</source>
        <translation>The settings were set to their default values. Now write the configuration to the RC Kolvex.</translation>
    </message>
    <message>
        <source>Nastavení meze kniplu pro stav Zapnuto - %1us</source>
        <translation>Stick limit for the On state - %1us</translation>
    </message>
</context>
<context>
    <name>kolvex::FirmwarePage</name>
    <message>
        <source>Upload firmware do RC Kolvex v4.0</source>
        <translation>Firmware upload to the RC Kolvex v4.0</translation>
    </message>
    <message>
        <source>Verze firmware:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Velikost souboru:</source>
        <translation>File size:</translation>
    </message>
    <message>
        <source>Přeneseno dat:</source>
        <translation>Data sent:</translation>
    </message>
    <message>
        <source>Open FW</source>
        <translation>Open FW</translation>
    </message>
    <message>
        <source>Otevře soubor s firmware pro RC Kolvex v4.0.</source>
        <translation>Opens a firmware file for the RC Kolvex v4.0.</translation>
    </message>
    <message>
        <source>Write FW</source>
        <translation>Write FW</translation>
    </message>
    <message>
        <source>Zapíše firmware do RC Kolvex v4.0.</source>
        <translation>Writes the firmware to the RC Kolvex v4.0.</translation>
    </message>
    <message>
        <source>FW file (*.bin)</source>
        <translation>FW file (*.bin)</translation>
    </message>
</context>
<context>
    <name>kolvex::HelpDesk</name>
    <message>
        <source>Příručka (F1)</source>
        <translation>User&apos;s guide (F1)</translation>
    </message>
</context>
<context>
    <name>kolvex::HelpWindow</name>
    <message>
        <source>Příručka</source>
        <translation>User&apos;s guide</translation>
    </message>
</context>
<context>
    <name>kolvex::PresetPage</name>
    <message>
        <source>RC Kolvex konfigurátor</source>
        <translation>RC Kolvex Configurator</translation>
    </message>
    <message>
        <source>Navolí všechny dostupné předvolby. </source>
        <translation>Selects all available presets. </translation>
    </message>
    <message>
        <source>Odebere všechny nadefinované předvolby.</source>
        <translation>Removes all defined presets.</translation>
    </message>
    <message>
        <source>Otevřít nastavení předvoleb ze souboru.</source>
        <translation>Open the presets from a file.</translation>
    </message>
    <message>
        <source>Uložit nastavení předvoleb do souboru.</source>
        <translation>Save the presets to a file.</translation>
    </message>
    <message>
        <source>Volba přednastaveného režimu.</source>
        <translation>Choice of a predefined mode.</translation>
    </message>
    <message>
        <source>Vyčíst předvolby</source>
        <translation>Read presets</translation>
    </message>
    <message>
        <source>Vyčtení přednastavených položek z RC Kolvex.</source>
        <translation>Reads the presets from the RC Kolvex.</translation>
    </message>
    <message>
        <source>Zapsat předvolby</source>
        <translation>Write presets</translation>
    </message>
    <message>
        <source>Odeslání přednastavených položek do RC Kolvex.</source>
        <translation>Sends the presets to the RC Kolvex.</translation>
    </message>
    <message>
        <source>Výstup %1:</source>
        <translation>Output %1:</translation>
    </message>
    <message>
        <source>Zaškrtnuto = LED svítí / Nezaškrtnuto = LED nesvítí</source>
        <translation>Checked = LED on / Unchecked = LED off</translation>
    </message>
    <message>
        <source>Sekce %1</source>
        <translation>Section %1</translation>
    </message>
    <message>
        <source>Aktivuje / deaktivuje PWM režim pro program č.0</source>
        <translation>Turns the PWM mode of program 0 on or off</translation>
    </message>
    <message>
        <source>Simulátor kniplu vysílače pro regulaci jasu výstupů č.1 a č.2.</source>
        <translation>Transmitter stick simulator for the brightness of outputs 1 and 2.</translation>
    </message>
    <message>
        <source>MIN PWM: %1%</source>
        <translation>MIN PWM: %1%</translation>
    </message>
    <message>
        <source>Minimální hodnota PWM pro výstupy č.1 a č.2.</source>
        <translation>Minimum PWM value for outputs 1 and 2.</translation>
    </message>
    <message>
        <source>MAX PWM: %1%</source>
        <translation>MAX PWM: %1%</translation>
    </message>
    <message>
        <source>Maximální hodnota PWM pro výstupy č.1 a č.2.</source>
        <translation>Maximum PWM value for outputs 1 and 2.</translation>
    </message>
    <message>
        <source>Pro úspěšné spouštění programu po zapnutí napájení je potřeba v konfiguraci nastavit: &quot;FailSafe - vypnut&quot;</source>
        <translation>For the program to start at power-on, set &quot;FailSafe - off&quot; in the configuration</translation>
    </message>
</context>
<context>
    <name>kolvex::ServicePage</name>
    <message>
        <source>Výpis vnitřní EEPROM: </source>
        <translation>Internal EEPROM dump: </translation>
    </message>
    <message>
        <source>Service read</source>
        <translation>Service read</translation>
    </message>
    <message>
        <source>Vyčtení dat z EEPROM.</source>
        <translation>Reads the data from the EEPROM.</translation>
    </message>
    <message>
        <source>Service write</source>
        <translation>Service write</translation>
    </message>
    <message>
        <source>Uložení dat do EEPROM.</source>
        <translation>Writes the data to the EEPROM.</translation>
    </message>
    <message>
        <source>Open EEPROM</source>
        <translation>Open EEPROM</translation>
    </message>
    <message>
        <source>Otevřít data EEPROM ze souboru.</source>
        <translation>Open EEPROM data from a file.</translation>
    </message>
    <message>
        <source>Save EEPROM</source>
        <translation>Save EEPROM</translation>
    </message>
    <message>
        <source>Uložit data EEPROM do souboru.</source>
        <translation>Save the EEPROM data to a file.</translation>
    </message>
</context>
<context>
    <name>kolvex::TAnimatedMessageDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>kolvex::TMainForm</name>
    <message>
        <source>RC Kolvex konfigurátor</source>
        <translation>RC Kolvex Configurator</translation>
    </message>
    <message>
        <source>                Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!<byte value="xd"/><byte value="xd"/>Vložte, prosím, převodník do USB. Aplikace bude převodník automaticky detekovat.</source>
        <translation>                The KX_USBLNK converter was not found on any USB port !!!<byte value="xd"/><byte value="xd"/>Please plug the converter into USB. The application will detect it by itself.</translation>
    </message>
    <message>
        <source>O programu</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Konfigurace</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Program č.0</source>
        <translation>Program 0</translation>
    </message>
    <message>
        <source>Servis</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Konfigurační aplikace pro RC Kolvex v3.0, v4.0 a v5.0</source>
        <translation>Configuration application for the RC Kolvex v3.0, v4.0 and v5.0</translation>
    </message>
    <message>
        <source>Varování</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ukázkový režim: zapojí nebo odpojí virtuální převodník KX_USBLNK.</source>
        <translation>Demo mode: plugs or unplugs the virtual KX_USBLNK converter.</translation>
    </message>
    <message>
        <source>Demo: převodník zapojen</source>
        <translation>Demo: converter plugged in</translation>
    </message>
    <message>
        <source>Demo: převodník odpojen</source>
        <translation>Demo: converter unplugged</translation>
    </message>
    <message>
        <source>Demo poruchy: %1</source>
        <translation>Demo faults: %1</translation>
    </message>
    <message>
        <source>Ukázkový režim: virtuální modul předvádí tyto poruchy.</source>
        <translation>Demo mode: the virtual module shows these faults.</translation>
    </message>
    <message>
        <source>Záznam komunikace</source>
        <translation>Communication log</translation>
    </message>
    <message>
        <source>Ukáže vše, co šlo po lince k modulu a zpět (Ctrl+L).</source>
        <translation>Shows everything that went over the line to the module and back (Ctrl+L).</translation>
    </message>
</context>
<context>
    <name>kolvex::TWireLogForm</name>
    <message>
        <source>Záznam komunikace</source>
        <translation>Communication log</translation>
    </message>
    <message>
        <source>Čas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Operace</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Generace</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>Výsledek</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Hledat (Ctrl+F)</source>
        <translation>Search (Ctrl+F)</translation>
    </message>
    <message>
        <source>Kopírovat</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Zkopíruje vybranou operaci jako text.</source>
        <translation>Copies the selected operation as text.</translation>
    </message>
    <message>
        <source>Uložit…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Uloží zprávu pro podporu: verze, převodník, modul a celý záznam.</source>
        <translation>Saves a support report: versions, converter, module and the whole log.</translation>
    </message>
    <message>
        <source>Vymazat</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Vymaže celý záznam komunikace.</source>
        <translation>Clears the whole communication log.</translation>
    </message>
    <message>
        <source>Hledat:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>(%1 starších řádků se nevešlo do záznamu)</source>
        <translation>(%1 older lines did not fit in the log)</translation>
    </message>
    <message>
        <source>Uložit zprávu pro podporu</source>
        <translation>Save the support report</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
</context>
</TS>
