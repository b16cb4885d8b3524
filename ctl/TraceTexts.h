// Texts of "qr360ctl trace": the commands by name, what else happened during
// an exchange, and the statistics.
#pragma once

#include <QString>

namespace texts::ctltrace {
// Holds the Czech wording for one command; the numbers are filled in where the texts are used.
// Fragments without a line end describe an exchange and can be joined on one line, while the
// statistics are whole lines that bring their own \n. Places such as %1 are in the form
// QString::arg expects: each call replaces the lowest number still present, so arguments are
// passed in the order of the numbers, not of their positions in the sentence.
inline const QString kSummary = QStringLiteral(
    "Záznam provozu sběrnice (QR360_TRACE): řádek za každou výměnu s modulem, dekódovaný. "
    "S --follow čte dál, jak soubor roste; Ctrl-C čtení ukončí.");
inline const QString kArguments = QStringLiteral("SOUBOR");
inline const QString kOptFollow = QStringLiteral("Číst dál, jak soubor roste (Ctrl-C ukončí).");
inline const QString kOptStats = QStringLiteral(
    "Souhrn: výměny, odpovědi, chyby, doba odezvy, pozdní odpovědi, ozvěna, šum a navržené "
    "okno odpovědi.");
// Has no place marker and ends in a blank: the count is appended to it, as arg would find nothing
// to replace.
inline const QString kBadLines = QStringLiteral("Nečitelných řádků: ");

// Commands.
inline const QString kIdentify = QStringLiteral("identifikace %1");
inline const QString kInput = QStringLiteral("vstup %1");
inline const QString kThermometer = QStringLiteral("teploměr");
inline const QString kDigitalInputs = QStringLiteral("digitální vstupy");
inline const QString kOutputs = QStringLiteral("výstupy");
inline const QString kChannelRead = QStringLiteral("čtení kanálu %1");
inline const QString kChannelWrite = QStringLiteral("zápis kanálu %1");
inline const QString kStatus = QStringLiteral("status");
inline const QString kClearStatus = QStringLiteral("nulování statusu");
inline const QString kRegisterRead = QStringLiteral("čtení registru %1");
inline const QString kRegisterWrite = QStringLiteral("zápis registru %1");
// For a command that has no wording of its own above; both numbers stay visible, so the line still
// tells which request it was.
inline const QString kOtherCommand = QStringLiteral("příkaz %1, podkód %2");
inline const QString kNoRequest = QStringLiteral("bez požadavku");
inline const QString kLowByte = QStringLiteral("dolní bajt");
inline const QString kHighByte = QStringLiteral("horní bajt");
inline const QString kAddress = QStringLiteral("adresa %1");

// What else happened during an exchange.
inline const QString kEcho = QStringLiteral("ozvěna");
inline const QString kNoise = QStringLiteral("šum %1 B");
inline const QString kDamaged = QStringLiteral("poškozený rámec %1×");
inline const QString kForeign = QStringLiteral("cizí rámec %1×");
// The wording depends on what is known of the delay: an exact time here, only an upper bound in
// kLateAtMost, and none in kLateUnknown, because the request is not in the record.
inline const QString kLate = QStringLiteral("pozdní odpověď po %1 ms");
inline const QString kLateAtMost = QStringLiteral("pozdní odpověď nejvýše po %1 ms");
inline const QString kLateUnknown = QStringLiteral("pozdní odpověď na požadavek mimo záznam");
inline const QString kDrained = QStringLiteral("zahozeno %1 B");
inline const QString kReopened = QStringLiteral("rozhraní znovu otevřeno");

// Statistics.
inline const QString kExchanges = QStringLiteral("Výměn: %1\n");
// The last percent sign is literal: no digit follows it, so arg leaves it alone, and 48 with 96
// gives "48 (96 %)".
inline const QString kAnswered = QStringLiteral("Zodpovězeno: %1 (%2 %)\n");
inline const QString kFailures = QStringLiteral("Chyby (%1) %2: %3\n");
// "95 %" and "99 %" are literal percentile labels; the blank after each sign keeps it from being
// read as a place marker.
inline const QString kRoundTrip =
    QStringLiteral("Doba odezvy [ms]: min %1, medián %2, 95 % %3, 99 % %4, max %5\n");
inline const QString kLateReplies = QStringLiteral("Pozdních odpovědí: %1\n");
inline const QString kEchoSeen = QStringLiteral("Ozvěna: %1\n");
inline const QString kYes = QStringLiteral("ano");
inline const QString kNo = QStringLiteral("ne");
inline const QString kNoiseBytes = QStringLiteral("Šum: %1 B\n");
inline const QString kDamagedFrames = QStringLiteral("Poškozených rámců: %1\n");
inline const QString kDrainedBytes = QStringLiteral("Zahozeno po chybách: %1 B\n");
inline const QString kReopens = QStringLiteral("Rozhraní znovu otevřeno: %1×\n");
// %1: the share of the replies covered, as a number in the locale's notation.
inline const QString kSerialWindow = QStringLiteral(
    "Okno odpovědi při %2 Bd: používá se časování %3 (%4 ms); %1 % z %5 odpovědí přišlo do "
    "%6 ms; navrženo časování %7 (%8 ms)\n");
// The share is %1 although %2 stands before it, so the arguments go in as share, timeout in use,
// number of replies, time covered, proposed timeout.
inline const QString kUdpWindow = QStringLiteral(
    "Okno odpovědi přes UDP: používá se timeout %2 ms; %1 % z %3 odpovědí přišlo do %4 ms; "
    "navržen timeout %5 ms\n");
// Makes one text of two bounds, 20 and 35 giving "20 až 35", so that a range can fill a single
// place of another text.
inline const QString kRange = QStringLiteral("%1 až %2");
inline const QString kUnknownArrival = QStringLiteral(
    "  Pozdní odpověď zahozená před dalším požadavkem přišla v neznámé chvíli mezi koncem svého "
    "okna a tímto požadavkem; vyšší hodnota pokryje i nejhorší případ.\n");
}  // namespace texts::ctltrace
