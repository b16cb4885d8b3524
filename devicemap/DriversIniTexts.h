// Why drivers.ini is not read: the reason after "<path>: " on standard error.
#pragma once

namespace texts::devicemap {
inline constexpr const char* kNotRegular =
    "není to obyčejný soubor — drivers.ini musí být textový soubor";
inline constexpr const char* kTooLarge = "soubor je větší než 1 MB — drivers.ini to není";
// printf formats: the line number.
inline constexpr const char* kLineTooLong = "řádek %zu je delší než 4 KiB — opravte drivers.ini";
inline constexpr const char* kNulInLine = "řádek %zu obsahuje znak NUL — opravte drivers.ini";
// printf format: the system's error number.
inline constexpr const char* kCannotRead = "soubor nelze přečíst (chyba systému %zu)";
inline constexpr const char* kNoPermission = "soubor nelze přečíst — chybí oprávnění";
}  // namespace texts::devicemap
