// Texts of the command-line tool qr360ctl: its messages and what it prints.
// The help texts are in CtlHelpTexts.h.
#pragma once

#include <QString>
#include <QStringList>

namespace texts::ctl {
// The command line.
// "%1": the word given where a command belongs.
inline const QString kUnknownCommand = QStringLiteral("Neznámý příkaz %1");
// The leading full stop lets this text follow kUnknownCommand directly: "Neznámý příkaz abc.
// Příkazy: ...".
inline const QString kCommandList = QStringLiteral(
    ". Příkazy: identify, ports, scan, config get|set|save|load, "
    "watch, dout set, status clear, calibrate, commission, trace, records list|show|export|sync. "
    "Nápověda: qr360ctl PŘÍKAZ --help");
// Texts that end in a colon and a space are beginnings, with the value appended to them; texts
// with %1 and higher numbers are filled in by QString::arg, which replaces the lowest number
// first. Keep the trailing space when rewording.
inline const QString kUnexpectedArgument = QStringLiteral("Nadbytečný argument: ");
inline const QString kBadRetries = QStringLiteral("Neplatný počet opakování %1; platný: 0 až %2");
// After a module that did not answer its identification.
inline const QString kCheckSerial = QStringLiteral(
    "Zkontroluj adresu a rychlost modulu (najde je qr360ctl scan --all-rates) a kabel.");
inline const QString kCheckLan = QStringLiteral(
    "Zkontroluj IP adresu a UDP port konvertoru, adresu modulu (najde ji qr360ctl scan) a "
    "kabel.");

// config set, load.
inline const QString kPowerOnNote =
    QStringLiteral("Nová adresa a rychlost platí po příštím zapnutí modulu.");
inline const QString kCalibrationNote =
    QStringLiteral("Kalibrační konstanty platí po příštím zapnutí modulu.");
inline const QString kBadKeyValue = QStringLiteral("Očekáváno KLÍČ=HODNOTA: ");
inline const QString kUnknownKey = QStringLiteral("Neznámý klíč: ");
inline const QString kBadValue = QStringLiteral("Neplatná hodnota pro ");
// What a key of config set takes, after "; platné: ".
inline const QString kAllowedPrefix = QStringLiteral("; platné: ");
// This and the following texts complete a message after kAllowedPrefix, as in "; platné: 0 až
// 255", so they have no capital letter and no full stop.
inline const QString kAllowedByte = QStringLiteral("0 až 255");
inline const QString kAllowedRange =
    QStringLiteral("0 až 31 nebo název rozsahu, jak jej vypíše config get");
// With bits 1 to 6 clear just bits 0 and 7 are free, which leaves the numbers 0, 1, 128 and 129.
inline const QString kAllowedThermometer =
    QStringLiteral("celsius, counts, off nebo číslo 0 až 255 bez bitů 1 až 6");
// The decimal form ends at 2^31 - 1, so a mask with bit 31 set has to be given in hexadecimal:
// 0x80000000 is accepted, 2147483648 is not. kBadMask states the same limits for dout set.
inline const QString kAllowedMask =
    QStringLiteral("maska 0 až 2147483647 desítkově nebo 0x0 až 0xFFFFFFFF");
// The full ranges of a 16-bit number, without and with a sign.
inline const QString kAllowedUnsigned16 = QStringLiteral("0 až 65535");
inline const QString kAllowedSigned16 = QStringLiteral("-32768 až 32767");
inline const QString kNothingToSet = QStringLiteral("Chybí KLÍČ=HODNOTA.");
inline const QString kWritten = QStringLiteral("Zapsáno a ověřeno: ");
// A write of several registers that failed part-way or was stopped: what
// was written ("Zapsáno a ověřeno: "), or nothing, and a register whose write
// may have been done although it could not be confirmed.
inline const QString kNothingWritten = QStringLiteral("Nic nebylo zapsáno.");
inline const QString kNotConfirmed = QStringLiteral("Zápis nepotvrzen, mohl být proveden: ");
// Address and rate count as one unit here: stopping between them would leave the module with a new
// address and the old rate after its next power-on.
inline const QString kWriteInterrupted = QStringLiteral(
    "Zápis přerušen signálem; rozepsaný registr (a dvojice adresa a rychlost) "
    "byl dokončen, zbytek se nezapsal.");
// Begins a report of the module's actual state; kUnreadable can stand in place of a value that
// could not be read back.
inline const QString kModuleNow = QStringLiteral("Modul nyní: ");
inline const QString kUnreadable = QStringLiteral("nelze přečíst");

// Files.
inline const QString kMissingFile = QStringLiteral("Chybí jméno souboru.");
inline const QString kCannotWrite = QStringLiteral("Soubor nelze zapsat: ");
inline const QString kNotRegularFile = QStringLiteral("Nejde o obyčejný soubor: ");
// The limit of 1 MB is written into the text, so it has to be changed together with the check that
// uses it.
inline const QString kFileTooLarge = QStringLiteral("Soubor je větší než 1 MB, záloha to není: ");

// Backups.
inline const QString kBadBackup = QStringLiteral("Soubor není platná záloha modulu: ");
// A backup of another module type is refused, and ExitCode.h counts it as kUsage. A different
// firmware version, in the next text, is just a warning. In both texts %1 comes from the backup
// and %2 from the connected module.
inline const QString kForeignModule =
    QStringLiteral("Záloha patří jinému typu modulu: záloha je z modulu %1, připojen je modul %2.");
inline const QString kOtherFirmware =
    QStringLiteral("Upozornění: záloha je z firmwaru verze %1, modul má verzi %2.");
inline const QString kSaved = QStringLiteral("Záloha uložena: ");
inline const QString kNoDifference = QStringLiteral("Modul se se zálohou shoduje.");
// Tells apart the case in which registers are left as they are by choice, so that a reported match
// is not read as a match of all 64 registers.
inline const QString kNoDifferenceButKept =
    QStringLiteral("Modul se se zálohou shoduje; ponechané registry se nezapisují.");
inline const QString kRestored = QStringLiteral("Záloha obnovena a ověřena, změněno registrů: ");
inline const QString kRestoreMismatch =
    QStringLiteral("Po obnovení se modul se zálohou neshoduje v registru ");
// "%1": the key with its register, "%2" the value.
inline const QString kIllegalValue =
    QStringLiteral("Záloha má nepřípustnou hodnotu v registru %1: %2");
// "%1": the register, "%2" the module's value, "%3" the backup's.
inline const QString kReservedDiffers =
    QStringLiteral("Záloha se od modulu liší v rezervovaném registru %1: modul %2, záloha %3");
// The config part repeats by name what the registers already hold, so the two can contradict each
// other, for instance after an edit by hand. This text names the place.
inline const QString kConfigDisagrees =
    QStringLiteral("Část config zálohy nesouhlasí s jejími registry: ");
inline const QString kConfigUnknownKey = QStringLiteral("Část config zálohy má neznámý klíč: ");
// "%1": the key with its registers, "%2" the module's value, "%3" the backup's.
inline const QString kDifference = QStringLiteral("%1: modul %2, záloha %3");
// This and kKeptAddress begin with a space and a bracket because they are added to the end of a
// kDifference line, marking a difference that the restore will leave alone.
inline const QString kKeptCalibration =
    QStringLiteral(" (ponechává se: kalibrace modulu, zapíše ji jen --with-calibration)");
inline const QString kKeptAddress = QStringLiteral(" (ponechává se: --keep-address)");
inline const QString kCalibrationKept =
    QStringLiteral("Kalibrační konstanty modulu ponechány (záloha má jiné): ");
// Registers 15 to 22 are eight registers of one byte each, which matches four constants of 16
// bits: gain and offset for voltage and for current.
inline const QString kCalibrationMark = QStringLiteral(
    "Registry 15 až 22 jsou kalibrační konstanty modulu, z něhož záloha pochází; config load je "
    "zapíše jen s --with-calibration.");

// Why a file is not a backup.
inline const QString kNoFormat = QStringLiteral("chybí formát qr360-backup verze 1");
inline const QString kNoModule = QStringLiteral("chybí jméno modulu");
inline const QString kNoRegisters = QStringLiteral("chybí 64 registrů");
inline const QString kBadRegisterValue = QStringLiteral("registr %1 nemá hodnotu 0 až 255");
inline const QString kBadConfigPart = QStringLiteral("část config není objekt");
// A JSON object in Qt holds one value for a key, so without a message of its own a repeated key
// would lose a value unnoticed.
inline const QString kDuplicateKey = QStringLiteral("klíč %1 je v souboru víckrát");
// The JSON reader's findings, by its error code, and where.
inline const QString kJsonAt = QStringLiteral("%1 na pozici %2");
inline const QString kJsonUnterminatedObject = QStringLiteral("neukončený objekt");
inline const QString kJsonMissingNameSeparator = QStringLiteral("chybí dvojtečka za jménem");
inline const QString kJsonUnterminatedArray = QStringLiteral("neukončené pole");
inline const QString kJsonMissingValueSeparator = QStringLiteral("chybí čárka mezi hodnotami");
inline const QString kJsonIllegalValue = QStringLiteral("neplatná hodnota");
inline const QString kJsonTerminationByNumber = QStringLiteral("text končí uprostřed čísla");
inline const QString kJsonIllegalNumber = QStringLiteral("neplatné číslo");
inline const QString kJsonIllegalEscape = QStringLiteral("neplatná sekvence se zpětným lomítkem");
inline const QString kJsonIllegalUtf8 = QStringLiteral("neplatný text UTF-8");
inline const QString kJsonUnterminatedString = QStringLiteral("neukončený řetězec");
inline const QString kJsonMissingObject = QStringLiteral("očekáván objekt");
inline const QString kJsonDeepNesting = QStringLiteral("příliš hluboké vnoření");
inline const QString kJsonTooLarge = QStringLiteral("dokument je příliš velký");
inline const QString kJsonGarbageAtEnd = QStringLiteral("nadbytečný text za koncem");

// dout set, status clear.
inline const QString kBadMask = QStringLiteral(
    "Neplatná maska výstupů %1; platná: 0 až 2147483647 desítkově nebo 0x0 až 0xFFFFFFFF");
inline const QString kMissingMask = QStringLiteral("Chybí maska výstupů.");
inline const QString kOutputsSet = QStringLiteral("Výstupy nastaveny: ");
inline const QString kStatusCleared = QStringLiteral("Status registr vynulován.");
// The request went out but no answer came: the module may have done it.
inline const QString kOutputsMaybeSet = QStringLiteral(
    "Výstupy mohly být nastaveny na %1: příkaz mohl modul přijmout, jen odpověď nedošla.");
inline const QString kStatusMaybeCleared = QStringLiteral(
    "Status registr mohl být vynulován: příkaz mohl modul přijmout, jen odpověď nedošla.");

// scan.
inline const QString kScanProgress = QStringLiteral("Hledání: ");
// The columns of scan --csv, in the machine form and in the cs form.
inline const QStringList kScanCsvColumns = {QStringLiteral("address"), QStringLiteral("baud"),
                                            QStringLiteral("module"), QStringLiteral("version")};
// The columns correspond to kScanCsvColumns by position, so both lists need the same length and
// order. CsvLine joins whatever it is given and would not notice a missing column.
inline const QStringList kScanCsvColumnsCzech = {QStringLiteral("adresa"),
                                                 QStringLiteral("rychlost"),
                                                 QStringLiteral("modul"), QStringLiteral("verze")};
inline const QString kScanAt = QStringLiteral("adresa %1, %2 Bd, ");
inline const QString kScanCount = QStringLiteral("%1/%2, ");
inline const QString kScanFound = QStringLiteral("nalezeno ");
// The time a scan still needs, in minutes and seconds ("1:05").
inline const QString kScanTimeLeft = QStringLiteral(", zbývá asi %1:%2");
inline const QString kScanFoundLine = QStringLiteral("adresa %1, %2 Bd, %3");
inline const QString kScanStopped = QStringLiteral("Hledání přerušeno.");
inline const QString kScanNothing = QStringLiteral("Žádný modul nenalezen.");
// Several rates can be searched when the computer itself sets the rate; behind a LAN converter a
// change of rate here would not reach the bus.
inline const QString kScanOneRateOnLan =
    QStringLiteral("Rychlost sběrnice nastavuje konvertor LAN; hledá se jen při jedné rychlosti.");
// The search still runs in this case but waits the normal reply window on each silent address, so
// it takes longer.
inline const QString kScanNoShortWindow =
    QStringLiteral("Ovladač nenastaví krátké čekání na odpověď; hledá se s běžným oknem odpovědi.");
// Equal bounds are valid and search a single address; --from 10 --to 9 is refused.
inline const QString kBadRange =
    QStringLiteral("Neplatný rozsah adres %1-%2; platný: 0 až 255, --from nejvýše --to");
inline const QString kBadWait = QStringLiteral("Neplatné čekání %1; platné: 0 až %2 ms");

// inventory.
inline const QString kInventoryHeader =
    QStringLiteral("adresa  rychlost  modul             otisk             konfigurace");
inline const QString kInventoryLine = QStringLiteral("   %1    %2  %3  ");
inline const QStringList kInventoryCsvColumns = {
    QStringLiteral("address"), QStringLiteral("baud"),          QStringLiteral("module"),
    QStringLiteral("version"), QStringLiteral("configuration"), QStringLiteral("sha256"),
    QStringLiteral("file"),    QStringLiteral("error")};
// Eight columns in the same order as kInventoryCsvColumns; sha256 keeps its name in both forms.
inline const QStringList kInventoryCsvColumnsCzech = {
    QStringLiteral("adresa"), QStringLiteral("rychlost"),    QStringLiteral("modul"),
    QStringLiteral("verze"),  QStringLiteral("konfigurace"), QStringLiteral("sha256"),
    QStringLiteral("soubor"), QStringLiteral("chyba")};
inline const QString kInventoryFileExists =
    QStringLiteral("soubor již existuje; přepíše se jen s --force");
inline const QString kInventoryNoFolder = QStringLiteral("složku nelze vytvořit");

// watch.
inline const QString kBadCount = QStringLiteral("Neplatný počet %1; platný: od 1");
// An empty name does not lead here, since CsvDialectNamed takes it as machine.
inline const QString kBadDialect = QStringLiteral("Neznámý formát CSV %1; platné: machine, cs");
inline const QString kAppendWithoutCsv = QStringLiteral("--append patří k --csv.");
// Matches the way DeferredCsvFile works: with no answered reading no row opens the file, so a file
// already there is unchanged.
inline const QString kCsvNotWritten =
    QStringLiteral("Soubor CSV nezapsán, modul na žádné čtení neodpověděl: ");
inline const QString kWatchTemperature = QStringLiteral("teplota");
inline const QString kWatchAddress = QStringLiteral("adresa %1");
inline const QString kSummaryModule = QStringLiteral("Modul na adrese %1:\n");
// One header serves the rows of all modules in an address list, so values in another unit would
// stand under the wrong heading.
inline const QString kUnitsDiffer = QStringLiteral(
    "Jednotky vstupů se liší od záhlaví souboru CSV (jiný rozsah než u prvního modulu)");
// The summary shows the totals of ExchangeStats, where repeats count as requests: 10 exchanges
// with 2 repeats are 12 sent.
inline const QString kSummarySent = QStringLiteral("Požadavků odesláno: %1\n");
inline const QString kSummaryAnswered = QStringLiteral("Odpovědí: %1\n");
// A refusal is one of the answers, and its status is not 0, so the same exchange also appears
// among the failures. These numbers therefore overlap and do not add up to the requests sent.
inline const QString kSummaryRefused = QStringLiteral("Z toho odmítnuto modulem: %1\n");
inline const QString kSummaryRetries = QStringLiteral("Opakování: %1\n");
inline const QString kSummaryFailures = QStringLiteral("Chyby (%1):%2: %3\n");
// With 12 requests and 9 answers the loss is 100 * 3 / 12 = 25 %. The last percent sign has no
// digit after it, so QString::arg leaves it in the text.
inline const QString kSummaryLoss = QStringLiteral("Ztráta: %1 %\n");
// ExchangeStats keeps this time in microseconds, so it has to be divided by 1000 for the text, and
// it includes the repeats.
inline const QString kSummarySlowest = QStringLiteral("Nejpomalejší výměna: %1 ms\n");

// calibrate.
inline const QString kBadKind = QStringLiteral("Očekáváno voltage nebo current: ");
inline const QString kMissingReference = QStringLiteral("Chybí --reference HODNOTA.");
inline const QString kBadVoltageReference =
    QStringLiteral("Referenční napětí musí být číslo 1 až 10 (V): ");
inline const QString kBadCurrentReference =
    QStringLiteral("Referenční proud musí být číslo 1 až 25 (mA): ");
inline const QString kNeedsTerminal = QStringLiteral(
    "Bez --batch čeká kalibrace na klávesu Enter v terminálu; ve skriptu použij --batch.");
// The four instructions below end without a full stop because kPressEnter or kSendLine completes
// the sentence, depending on whether the step is confirmed at a terminal or by a line in --batch
// mode.
inline const QString kShortVoltage = QStringLiteral("Zkratuj napěťový vstup (svorky 27 a 28)");
inline const QString kShortCurrent = QStringLiteral("Zkratuj proudový vstup (svorky 28 a 29)");
inline const QString kApplyVoltage =
    QStringLiteral("Odstraň zkrat a připoj na napěťový vstup referenční napětí %1 V");
inline const QString kApplyCurrent =
    QStringLiteral("Odstraň zkrat a připoj na proudový vstup referenční proud %1 mA");
inline const QString kPressEnter = QStringLiteral(", pak stiskni Enter.");
inline const QString kSendLine = QStringLiteral(", pak pošli řádek na standardní vstup.");
inline const QString kMeasuring = QStringLiteral("Měří se vstup 0...");
inline const QString kReading = QStringLiteral("Naměřeno: %1 %2");
inline const QString kOldConstants = QStringLiteral("Původní konstanty: gain %1, offset %2");
inline const QString kNewConstants = QStringLiteral("Nové konstanty: gain %1, offset %2");
inline const QString kRangeRestored = QStringLiteral("Vstup 0 má opět původní rozsah %1.");
inline const QString kRangeNotRestored =
    QStringLiteral("Původní rozsah vstupu 0 se nepodařilo vrátit: %1");
// %1 is the range the input has now, %2 the one it should have, and %3 the value for the command
// that the user can copy, so the third has to be in a form that config set accepts for ain-range.
inline const QString kRangeLeft = QStringLiteral(
    "Vstup 0 zůstal na rozsahu %1 místo %2; vrať jej: qr360ctl config set ain-range=%3");
inline const QString kCalibrationAborted =
    QStringLiteral("Kalibrace ukončena bez zápisu konstant.");
inline const QString kRestoredOld =
    QStringLiteral("Modul má opět původní rozsah vstupu 0 a kalibrační konstanty.");
// Neutral constants mean that input 0 is left without its calibration, which is why this case is
// told apart from kRestoredOld; the reason follows the colon.
inline const QString kNotRestored = QStringLiteral(
    "Původní rozsah a konstanty se nepodařilo vrátit; modul má neutrální konstanty: ");
inline const QString kNoLine = QStringLiteral("Standardní vstup skončil.");
inline const QString kInterrupted = QStringLiteral("Přerušeno.");
}  // namespace texts::ctl
