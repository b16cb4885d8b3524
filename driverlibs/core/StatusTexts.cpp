/*
 * Maps a status code to the Czech text shown for it. Codes 0 to 10 match the Status enum; 20 to 24
 * have no enumerator there and carry errors of the module itself.
 */
#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

std::string StatusText(int32_t code) {
  // The cases are plain numbers, so a change to Status has to be repeated here by hand.
  switch (code) {
    case 0:
      return "V pořádku";
    case 1:
      return "Modul neodpovídá";
    case 2:
      return "Chybný kontrolní součet odpovědi";
    case 3:
      return "Neočekávaná odpověď modulu";
    case 4:
      return "Rozhraní nelze otevřít";
    case 5:
      return "Neplatný handle připojení";
    case 6:
      return "Nepodporovaná rychlost nebo chybná konfigurace";
    case 7:
      return "Chyba čtení nebo zápisu na rozhraní";
    case 8:
      return "Neplatná adresa konvertoru";
    case 9:
      return "Požadavek nelze sestavit";
    case 10:
      return "Chybí knihovna ovladače nebo její funkce";
    case 20:
      return "Modul: neznámý příkaz";
    case 21:
      return "Modul: neplatný podkód příkazu";
    case 22:
      return "Modul: neplatné číslo registru nebo hodnota";
    case 23:
      return "Modul: kopie parametru se liší";
    case 24:
      return "Modul: kanál není k dispozici";
    // A code without a text, such as 11, keeps its number in the message.
    default:
      return "Neznámá chyba ovladače " + std::to_string(code);
  }
}

}  // namespace zdrv
