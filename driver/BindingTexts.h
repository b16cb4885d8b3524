// Texts of the status codes that the binding answers itself (UTF-8): a
// library that does not load, a library that lacks an entry, any other code
// from 100 up.
#pragma once

namespace texts::binding {
inline constexpr const char* kLoadFailed = "chyba inicializace knihovny ";  // + "ZCOM380.DLL"
inline constexpr const char* kBadLibrary = "chybná knihovna ";              // + "ZCOM380.DLL"
inline constexpr const char* kUnknownCode = "neznámý chybový kód";
}  // namespace texts::binding
