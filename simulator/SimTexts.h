// Texts of qr360-sim outside its console: usage, the lines it announces
// itself with, and its errors.
#pragma once

#include <string>

namespace qr360sim::texts {

// Has no final newline, so whoever prints it adds one. The defaults quoted here are repeated by
// hand: the state file name is set in main, the UDP address and port in ServerOptions, and a
// change there has to be made here too.
inline constexpr const char* kUsage =
    "použití: qr360-sim [--state SOUBOR] [--link CESTA] [--udp ADRESA:PORT | --no-udp]\n"
    "                   [--modules N | --module ADRESA[:RYCHLOST] ...]\n"
    "                   [--console ROURA] [--wire-time] [--echo]\n"
    "  --state SOUBOR     konfigurační paměť modulu (EEPROM); chybí-li, vznikne s\n"
    "                     hodnotami z výroby (výchozí qr360-sim.state)\n"
    "  --link CESTA       symbolický odkaz na pseudoterminál, např. pro drivers.ini\n"
    "  --udp ADRESA:PORT  kde naslouchá LAN konvertor (výchozí 127.0.0.1:5000)\n"
    "  --no-udp           bez LAN konvertoru\n"
    "  --modules N        N modulů na jednom vedení (1 až 256), každý se svou pamětí\n"
    "                     ve stavovém souboru; nový modul dostane adresu podle pořadí\n"
    "                     (1..N), jediný modul adresu z výroby 0\n"
    "  --module ADRESA[:RYCHLOST]\n"
    "                     modul na vedení s touto adresou (a rychlostí v Bd, jinak\n"
    "                     s rychlostí ze své paměti); pro každý další modul znovu,\n"
    "                     každý na jiné adrese\n"
    "  --console ROURA    pojmenovaná roura čtená jako druhá konzole\n"
    "  --wire-time        na pty přijde první bajt odpovědi po době přenosu dotazu\n"
    "                     a obratu modulu, zbytek tempem vedení; přes UDP přijde\n"
    "                     odpověď po době přenosu obou rámců\n"
    "  --echo             každý požadavek se vrátí před odpovědí (pty i UDP), jako\n"
    "                     u dvouvodičového převodníku RS-485 s ozvěnou\n"
    "Příkazy konzole se čtou ze standardního vstupu; napiš help.";

// The lines on standard output that a starting module announces itself with;
// whoever starts it waits for kReady.
inline constexpr const char* kPty = "pty ";
// Ends with a space, like its neighbours, so that the value can follow directly on the same line.
inline constexpr const char* kLink = "odkaz ";
inline constexpr const char* kUdp = "udp ";
// Carries no value, hence no trailing space. A program waiting for this word would wait in vain if
// the text changed on one side only.
inline constexpr const char* kReady = "připraven";
std::string ActiveLine(int address, unsigned baud);  // "adresa 12, 57600 Bd"

// "qr360-sim: WHAT: the reason" on standard error, the reason from errno.
void SayError(const std::string& what, int error);
// The texts ending in a colon and a space are prefixes: main prints the rejected argument right
// after them, as in "neznámá volba: --foo".
inline constexpr const char* kBadUdp = "--udp čeká ADRESA:PORT, například 127.0.0.1:5000: ";
inline constexpr const char* kBadOption = "neznámá volba: ";
inline constexpr const char* kBadModules = "--modules čeká počet modulů 1 až 256: ";
inline constexpr const char* kBadModule =
    "--module čeká ADRESA[:RYCHLOST], adresu 0 až 255 a rychlost 600 až 115200 Bd, "
    "například 12:57600: ";
// Complete as it stands, since main prints no argument after it.
inline constexpr const char* kModulesAndModule = "--modules a --module nelze použít spolu";
inline constexpr const char* kSameAddress = "dva moduly na stejné adrese: ";
// A std::string, as SayError takes its text, and built at program start, so unlike the constexpr
// pointers above it must not be used by static initializers in other source files. main joins it
// with the path and a failure, giving "stavový soubor qr360-sim.state nelze zapsat" before the
// reason.
inline const std::string kStateFile = "stavový soubor ";
inline const std::string kNoPty = "pseudoterminál nelze vytvořit";
inline const std::string kNoLink = "odkaz nelze vytvořit: ";
inline const std::string kNoUdp = "UDP port nelze otevřít: ";
inline const std::string kNoConsole = "konzoli nelze otevřít: ";
inline const std::string kPtyWrite = "zápis na pseudoterminál";

}  // namespace qr360sim::texts
