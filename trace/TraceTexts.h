// Texts of the bus traffic trace.
#pragma once

namespace texts::trace {
// printf format: the file, the reason.
inline constexpr const char* kCannotWrite =
    "Záznam provozu sběrnice nelze zapsat do souboru %s: %s. Spojení s modulem pracuje dál "
    "bez záznamu.\n";
// This and the following reasons stand after the colon inside kCannotWrite's sentence, hence the
// small first letter and no full stop; the format adds that itself.
inline constexpr const char* kNoPermission = "chybí oprávnění";
inline constexpr const char* kNoFolder = "složka neexistuje";
inline constexpr const char* kDiskFull = "disk je plný";
inline constexpr const char* kReadOnly = "systém souborů je jen pro čtení";
inline constexpr const char* kIsFolder = "je to složka";
inline constexpr const char* kSymlink = "je to symbolický odkaz";
inline constexpr const char* kNotRegular = "není to obyčejný soubor";
inline constexpr const char* kHardLinked = "soubor má více pevných odkazů";
inline constexpr const char* kOldNotRegular =
    "starší část záznamu (.1) není obyčejný soubor, nelze ji nahradit";
// Unlike the other reasons a printf format itself: the number must be filled in before the text
// can serve as a reason.
inline constexpr const char* kOtherError = "chyba systému č. %d";
}  // namespace texts::trace
