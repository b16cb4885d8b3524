// Help texts of qr360ctl: the overview, each command's summary, its
// arguments and the description of every option.
#pragma once

#include <QString>

namespace texts::ctl::help {
// The texts are inline const, so several source files can include this header and share one object
// of each.
inline const QString kDescription =
    QStringLiteral("Konfigurace, záloha a sledování modulu QR-360 z příkazové řádky.");
inline const QString kOverviewUsage = QStringLiteral("Použití: qr360ctl PŘÍKAZ [volby]");
inline const QString kOverviewCommands = QStringLiteral("Příkazy:");
// The codes are typed here as text and have to stay equal to the constants in ExitCode.h: 1 is
// kModuleFailure, 3 kConnection, 5 kCheckFailed, 130 kInterrupted. A script relies on both.
inline const QString kOverviewFooter = QStringLiteral(
    "Nápověda k příkazu: qr360ctl PŘÍKAZ --help\n"
    "Návratové kódy: 0 úspěch; 1 chyba po připojení: modul ohlásil chybu nebo neodpověděl, "
    "sběrnice selhala (config load --dry-run: modul se liší); 2 chybné použití nebo soubor; "
    "3 chyba připojení: modul neodpověděl už při připojení, rozhraní nelze otevřít; "
    "4 databázi záznamů nelze otevřít, číst nebo zapsat; "
    "5 commission: modul neprošel kontrolou plánu (FAIL); "
    "130 přerušeno (Ctrl-C při hledání, sledování a kalibraci; Ctrl-C, SIGTERM nebo SIGHUP "
    "při zápisu registrů).");

// Options of every command.
inline const QString kOptJson = QStringLiteral("Výstup ve formátu JSON.");
// The number in parentheses is the default as the user reads it; it is plain text and does not
// follow a changed default. Two repeats mean up to three requests for one exchange. A refusal is
// an answer, so repeating it is ruled out.
inline const QString kOptRetries = QStringLiteral(
    "Kolikrát opakovat výměnu, na kterou modul neodpověděl nebo odpověděl chybně (2). "
    "Odmítnutí modulem se neopakuje.");

// identify, ports.
inline const QString kIdentify = QStringLiteral("Jméno a verze modulu.");
inline const QString kPorts =
    QStringLiteral("Sériová zařízení tohoto počítače a jejich čísla COM v drivers.ini.");

// scan.
inline const QString kScan = QStringLiteral(
    "Hledá moduly na adresách 0-255 při jedné nebo všech rychlostech. Na každé adrese čeká "
    "jen dobu přenosu dotazu a odpovědi a k tomu --wait; nalezený modul se ověří ještě jednou "
    "s běžným oknem odpovědi. Ctrl-C hledání ukončí.");
inline const QString kOptAllRates = QStringLiteral("Hledat při všech devíti rychlostech.");
inline const QString kOptFrom = QStringLiteral("První adresa (0).");
inline const QString kOptTo = QStringLiteral("Poslední adresa (255).");
inline const QString kOptScanCsv = QStringLiteral("Nalezené moduly ve formátu CSV.");
// This wait is spent on each silent address, on top of the transfer time. At 10 ms it adds about
// 2.6 s over 256 addresses, and about 23 s over all nine rates (2304 probes).
inline const QString kOptWait =
    QStringLiteral("Čekání na obrat modulu v ms po době přenosu, na každé adrese (10).");
inline const QString kOptFirst = QStringLiteral("Skončit u prvního nalezeného modulu.");

// config.
inline const QString kConfigGet =
    QStringLiteral("Celá konfigurace modulu a kalibrační konstanty podle jména.");
// The names here are what the user types, so a key that is renamed, added or dropped needs the
// same change in this text. The limits of the values are told separately, by the kAllowed texts in
// CtlTexts.h.
inline const QString kConfigSet = QStringLiteral(
    "Zapíše hodnoty a ověří je zpětným čtením. Klíče: address, baud, ain-range a ain1-range "
    "až ain5-range (kód nebo jméno rozsahu), thermometer (celsius, counts, off), "
    "din-negation, dout-negation, dout-power-on (32bitové masky), voltage-gain, "
    "voltage-offset, current-gain, current-offset.");
// The three dots say that several pairs may follow in one command.
inline const QString kConfigSetArguments = QStringLiteral("KLÍČ=HODNOTA...");
inline const QString kConfigSave = QStringLiteral(
    "Uloží zálohu všech registrů modulu do souboru JSON. Kalibrační registry v ní označí.");
// Two groups of registers are treated apart: address and rate are restored unless --keep-address
// is given, while calibration constants stay as they are unless --with-calibration is given.
inline const QString kConfigLoad = QStringLiteral(
    "Obnoví zálohu ze souboru JSON a ověří ji zpětným čtením. Obnoví i adresu a rychlost, "
    "platné po příštím zapnutí modulu. Kalibrační konstanty modulu ponechá, pokud není dáno "
    "--with-calibration. Soubor se před zápisem zkontroluje; s chybnou hodnotou se nezapíše nic.");
inline const QString kFileArgument = QStringLiteral("SOUBOR");
// Code 1 here means a difference, although other commands use it for a failure of the module or
// the bus.
inline const QString kOptDryRun = QStringLiteral(
    "Jen vypíše rozdíly mezi zálohou a modulem podle klíčů; návratový kód 0 shoda, 1 rozdíl.");
inline const QString kOptKeepAddress = QStringLiteral("Ponechá modulu jeho adresu a rychlost.");
// Calibration constants belong to one individual module, not to its type, so a backup of another
// module would bring in constants measured on other hardware.
inline const QString kOptWithCalibration =
    QStringLiteral("Zapíše i kalibrační konstanty ze zálohy (jen záloha téhož modulu).");

// inventory.
inline const QString kInventory = QStringLiteral(
    "Prohledá sběrnici jako scan a u každého nalezeného modulu přečte konfigurační paměť: adresa, "
    "rychlost, modul, verze, otisk paměti (SHA-256 všech 64 registrů) a konfigurace ve zkratce.");
// The address is padded to three digits, as 12 becomes 012, which keeps the files in address order
// when sorted by name.
inline const QString kOptInventorySave = QStringLiteral(
    "Zálohu každého modulu zapíše do složky jako config save, soubor qr360-ADR.json "
    "(např. qr360-012.json).");
inline const QString kOptInventoryForce =
    QStringLiteral("Se --save přepíše zálohy, které ve složce už jsou.");
inline const QString kOptInventoryCsv = QStringLiteral("Moduly ve formátu CSV.");

// watch.
inline const QString kWatch = QStringLiteral(
    "Sleduje analogové vstupy, interní teplotu, digitální vstupy a status registr. Řádek "
    "nebo řádek CSV za každé čtení, hodnoty s jednotkou. Ctrl-C sledování ukončí a vypíše souhrn. "
    "--address se seznamem (1,5,12-14) čte při každém čtení moduly v pořadí seznamu, řádek za "
    "každý modul.");
inline const QString kOptInterval = QStringLiteral("Perioda čtení v ms (500).");
inline const QString kOptCount = QStringLiteral("Počet čtení.");
inline const QString kOptOnce = QStringLiteral("Jedno čtení.");
inline const QString kOptInputs =
    QStringLiteral("Čtené analogové vstupy 0 až 5, např. 0-5 nebo 0,2,4 (0).");
// The late creation is the work of DeferredCsvFile: until a row opens the file, rows are held in
// memory, at most the latest 10000, and an existing file keeps its content.
inline const QString kOptWatchCsv =
    QStringLiteral("Řádky CSV do souboru; soubor se vytvoří (nebo přepíše) až po prvním čtení.");
// The header line is added just when the file is new or empty, so appending to a file with rows
// does not repeat it.
inline const QString kOptAppend = QStringLiteral("Řádky CSV připojit na konec souboru.");
// The two names are those that CsvDialectNamed accepts, and machine is also what it returns for an
// empty name.
inline const QString kOptCsvDialect = QStringLiteral(
    "Formát CSV: machine (čárka, desetinná tečka, čas ISO 8601, anglické názvy sloupců; výchozí) "
    "nebo cs (středník, desetinná čárka, místní čas, české názvy sloupců, v souboru na začátku "
    "značka pořadí bajtů UTF-8).");

// outputs, status register.
inline const QString kDoutSet =
    QStringLiteral("Nastaví všech 32 digitálních výstupů, bit n je DOUTn.");
inline const QString kMaskArgument = QStringLiteral("MASKA");
inline const QString kStatusClear = QStringLiteral("Vynuluje status registr modulu.");

// calibrate.
inline const QString kCalibrate = QStringLiteral(
    "Dvoubodová kalibrace vstupu 0 jako v kalibračním okně. Zkrat, reference, výpočet a zápis "
    "konstant se zpětným čtením; vypíše původní a nové konstanty. Nepovedená kalibrace vrátí "
    "modulu původní rozsah a konstanty.");
inline const QString kCalibrateArguments = QStringLiteral("voltage|current");
// These limits are repeated in kOptCommissionReference and in the two messages for a bad reference
// in CtlTexts.h, so a change has to reach all four.
inline const QString kOptReference =
    QStringLiteral("Hodnota reference: napětí ve V (1 až 10) nebo proud v mA (1 až 25).");
inline const QString kOptBatch = QStringLiteral(
    "Každý krok potvrdí jeden řádek ze standardního vstupu místo klávesy Enter (pro skript, "
    "který řídí zdroj reference).");

// commission.
inline const QString kCommission = QStringLiteral(
    "Oživí modul podle plánu (JSON): identifikace, nastavení ze zálohy, kalibrace, měření s "
    "mezemi a ověření celé konfigurační paměti; každý krok a měření vypíše, jak proběhne. "
    "Výsledek PASS (0), FAIL (5), ERROR (1, bez připojení 3) nebo ABORTED (130, Ctrl-C); "
    "chybný plán nebo volba 2 (nic se neodešle), záznam nelze otevřít nebo zapsat 4.");
inline const QString kOptPlan = QStringLiteral("Soubor plánu (JSON, \"qr360-plan\": 1).");
inline const QString kOptSerial = QStringLiteral("Sériové číslo modulu ze štítku.");
inline const QString kOptOperator =
    QStringLiteral("Kdo oživení provádí (výchozí: přihlašovací jméno).");
inline const QString kOptStation = QStringLiteral("Pracoviště (výchozí: jméno počítače).");
inline const QString kOptCommissionReference = QStringLiteral(
    "Hodnota reference pro kalibraci, kterou plán neudává: napětí ve V (1 až 10) nebo proud v "
    "mA (1 až 25). Bez ní se na referenci zeptá.");
}  // namespace texts::ctl::help
