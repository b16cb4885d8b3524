/*
 * Builds the simulator's variable texts: the line with a module's address and rate, and error
 * messages on standard error, for which a private lookup turns an errno value into a Czech reason.
 */
#include "simulator/SimTexts.h"

#include <cerrno>
#include <cstdio>

namespace qr360sim::texts {
namespace {

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
      return "chybí oprávnění";
    case EISDIR:
      return "je to složka";
    case EROFS:
      return "systém souborů je jen pro čtení";
    case ENOSPC:
      return "disk je plný";
    case EADDRINUSE:
      return "adresu a port již používá jiný program";
    case EADDRNOTAVAIL:
      return "tato adresa nepatří tomuto počítači";
    case EINVAL:
      return "neplatná hodnota";
    // Zero means no system call failed: main clears errno before loading, so a state file with
    // malformed content gets this reason.
    case 0:
      return "neplatný obsah";
    default:
      return "chyba systému č. " + std::to_string(error);
  }
}

}  // namespace

std::string ActiveLine(int address, unsigned baud) {
  return "adresa " + std::to_string(address) + ", " + std::to_string(baud) + " Bd";
}

void SayError(const std::string& what, int error) {
  std::fprintf(stderr, "qr360-sim: %s: %s\n", what.c_str(), Reason(error).c_str());
}

}  // namespace qr360sim::texts
